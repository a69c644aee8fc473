#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The library "Message" of the file and document messages, a sub-library of the module library
    "File", which adds it last and removes it first. Its destructor removes the classes in the
    reverse order. */
class PalvoSDKFileMessageLibrary : public zek::Library
{
public:
    PalvoSDKFileMessageLibrary();
    ~PalvoSDKFileMessageLibrary() override;

    juce::String getLibraryName() const override    { return "Message"; }
};

} // namespace palvo
