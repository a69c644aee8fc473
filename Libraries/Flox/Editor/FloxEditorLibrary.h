#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "Editor": the classes of the user-interface module Editor. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxEditorLibrary : public zek::Library
{
public:
    FloxEditorLibrary();
    ~FloxEditorLibrary() override;

    juce::String getLibraryName() const override    { return "Editor"; }
};

} // namespace flox
