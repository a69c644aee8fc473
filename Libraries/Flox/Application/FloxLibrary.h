#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Flox": the user-interface library's core classes, and the libraries of its other
    modules as sub-libraries. */
class FloxLibrary : public zek::Library
{
public:
    FloxLibrary();
    ~FloxLibrary() override;
    juce::String getLibraryName() const override    { return "Flox"; }
};

} // namespace flox
