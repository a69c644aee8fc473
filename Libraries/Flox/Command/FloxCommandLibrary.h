#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Command": the classes of the user-interface module Command. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxCommandLibrary : public zek::Library
{
public:
    FloxCommandLibrary();
    ~FloxCommandLibrary() override;

    juce::String getLibraryName() const override    { return "Command"; }
};

} // namespace flox
