#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "File": files, directories and documents, file references, sessions and
    the data root. Its destructor removes the classes and generators in the reverse order. */
class PalvoSDKFileLibrary : public zek::Library
{
public:
    PalvoSDKFileLibrary();
    ~PalvoSDKFileLibrary() override;

    juce::String getLibraryName() const override    { return "File"; }
};

} // namespace palvo
