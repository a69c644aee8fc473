#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Window": the classes of the user-interface module Window. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxWindowLibrary : public zek::Library
{
public:
    FloxWindowLibrary();
    ~FloxWindowLibrary() override;

    juce::String getLibraryName() const override    { return "Window"; }
};

} // namespace flox
