#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Table": the classes of the user-interface module Table. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxTableLibrary : public zek::Library
{
public:
    FloxTableLibrary();
    ~FloxTableLibrary() override;

    juce::String getLibraryName() const override    { return "Table"; }
};

} // namespace flox
