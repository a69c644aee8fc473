#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Utilities": the classes of the user-interface module Utilities. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxUtilitiesLibrary : public zek::Library
{
public:
    FloxUtilitiesLibrary();
    ~FloxUtilitiesLibrary() override;

    juce::String getLibraryName() const override    { return "Utilities"; }
};

} // namespace flox
