#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Layout": the classes of the user-interface module Layout. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxLayoutLibrary : public zek::Library
{
public:
    FloxLayoutLibrary();
    ~FloxLayoutLibrary() override;

    juce::String getLibraryName() const override    { return "Layout"; }
};

} // namespace flox
