/*
 * Reads a path's modification time through stat, cutting nanoseconds down to whole milliseconds: 5
 * s and 1999999 ns give 5001.
 */
#include "PalvoSDK/File/native/FileTimes.h"

#include <sys/stat.h>

namespace palvo::native
{

juce::Time getModificationTimeOf (const juce::File& path)
{
    struct stat info {};

    if (path == juce::File() || stat (path.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    return juce::Time ((juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) info.st_mtim.tv_nsec / 1000000);
}

} // namespace palvo::native
