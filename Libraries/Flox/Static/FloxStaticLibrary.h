#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Static": the classes of the user-interface module Static. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxStaticLibrary : public zek::Library
{
public:
    FloxStaticLibrary();
    ~FloxStaticLibrary() override;

    juce::String getLibraryName() const override    { return "Static"; }
};

} // namespace flox
