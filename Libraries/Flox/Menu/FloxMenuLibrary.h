#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Menu": the classes of the user-interface module Menu. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxMenuLibrary : public zek::Library
{
public:
    FloxMenuLibrary();
    ~FloxMenuLibrary() override;

    juce::String getLibraryName() const override    { return "Menu"; }
};

} // namespace flox
