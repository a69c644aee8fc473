#include "Zek/Core/native/FileSystem.h"

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

namespace zek::native
{

namespace
{
    juce::String volumeOf (const juce::File& file)
    {
        wchar_t volume[MAX_PATH + 1] = {};

        if (! GetVolumePathNameW (file.getFullPathName().toWideCharPointer(), volume, MAX_PATH))
            return {};

        return juce::String (volume).toLowerCase();
    }
}

// MoveFileEx with MOVEFILE_REPLACE_EXISTING replaces the target in one step on one volume.
bool replaceFile (const juce::File& source, const juce::File& target)
{
    return MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool createHardLink (const juce::File& existing, const juce::File& newName)
{
    return CreateHardLinkW (newName.getFullPathName().toWideCharPointer(),
                            existing.getFullPathName().toWideCharPointer(), nullptr) != 0;
}

// MOVEFILE_WRITE_THROUGH already waits for the move to reach the disk.
bool syncFolder (const juce::File&)
{
    return true;
}

bool areOnSameFileSystem (const juce::File& a, const juce::File& b)
{
    if (! a.exists() || ! b.exists())
        return false;

    const auto volume = volumeOf (a);
    return volume.isNotEmpty() && volume == volumeOf (b);
}

// New files inherit the access rights of their folder, as the replaced file did; a read-only flag is
// not carried over, since it would make the next replacement fail.
bool copyPermissions (const juce::File&, const juce::File&)
{
    return true;
}

bool standardOutputIsStandardError()
{
    // Debug output goes to the debugger there, never to the console.
    return false;
}

} // namespace zek::native
