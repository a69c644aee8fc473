#include "Zek/Core/native/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zek::native
{

namespace
{
    const char* path (const juce::File& file)
    {
        return file.getFullPathName().toRawUTF8();
    }
}

// rename(2) replaces an existing target in one step (JUCE's File::moveFileTo deletes the target first,
// which leaves a moment with no file at all).
bool replaceFile (const juce::File& source, const juce::File& target)
{
    return std::rename (path (source), path (target)) == 0;
}

bool createHardLink (const juce::File& existing, const juce::File& newName)
{
    return ::link (path (existing), path (newName)) == 0;
}

// A rename is durable only once the folder that holds the names has reached the disk.
bool syncFolder (const juce::File& folder)
{
    const int descriptor = ::open (path (folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    // Some file systems cannot sync a folder (EINVAL): nothing more can be done there.
    const bool synced = ::fsync (descriptor) == 0 || errno == EINVAL;
    ::close (descriptor);
    return synced;
}

bool areOnSameFileSystem (const juce::File& a, const juce::File& b)
{
    struct stat infoA {}, infoB {};
    return ::stat (path (a), &infoA) == 0 && ::stat (path (b), &infoB) == 0 && infoA.st_dev == infoB.st_dev;
}

bool copyPermissions (const juce::File& source, const juce::File& target)
{
    struct stat info {};
    return ::stat (path (source), &info) == 0 && ::chmod (path (target), info.st_mode & 07777) == 0;
}

bool standardOutputIsStandardError()
{
    struct stat out {}, err {};

    if (fstat (STDOUT_FILENO, &out) != 0 || fstat (STDERR_FILENO, &err) != 0)
        return false;

    return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

} // namespace zek::native
