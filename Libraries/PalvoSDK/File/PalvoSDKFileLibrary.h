#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "File": files, directories and documents, file references, sessions,
    the data service's configuration and the data root, then its sub-library "Message" of the file
    messages. Its destructor removes the sub-library first, then the classes and generators in the
    reverse order. */
class PalvoSDKFileLibrary : public zek::Library
{
public:
    PalvoSDKFileLibrary();
    ~PalvoSDKFileLibrary() override;

    juce::String getLibraryName() const override    { return "File"; }
};

} // namespace palvo
