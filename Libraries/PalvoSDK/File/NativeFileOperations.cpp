/*
 * Wraps file system work on native paths: building and checking names, copying, deleting and
 * judging writability. The copy and delete functions open a named section in the execution
 * context, report a failure there as an error and return false, so callers need only the result.
 * Nothing is rolled back: a folder copy stops at the first failure and leaves what it had already
 * copied.
 */
#include "PalvoSDK/File/NativeFileOperations.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/FileFunctions.h"
#include "Zek/Standard/NativeFile.h"

namespace palvo
{

namespace
{
    /** Levels of folders a copy goes down at most. */
    constexpr int maxCopyDepth = 64;

    /** Copies the folder source to target with everything in it: a symbolic link is copied as the
        link it is, never followed (a folder linked into itself would copy without end). False when
        anything could not be copied or the folders go deeper than depthLeft. */
    bool copyNativeFolder (const juce::File& source, const juce::File& target, int depthLeft)
    {
        // The top folder gets 64 and each level below one less, so a folder 64 levels down is
        // still copied and the next one fails before it is created. A target folder that already
        // exists is accepted, and the copy merges into it.
        if (depthLeft < 0 || ! target.createDirectory())
            return false;

        for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();
            const auto destination = target.getChildFile (file.getFileName());

            // Links are tested first because a link to a folder can also count as a directory and
            // would then be descended into.
            if (file.isSymbolicLink())
            {
                if (! juce::File::createSymbolicLink (destination, file.getNativeLinkedTarget(), true))
                    return false;
            }
            else if (entry.isDirectory())
            {
                if (! copyNativeFolder (file, destination, depthLeft - 1))
                    return false;
            }
            else if (! file.copyFileTo (destination))
            {
                return false;
            }
        }

        return true;
    }
}

juce::File NativeFileOperations::getChildPath (const juce::File& folder, const juce::String& name)
{
    // Outside Windows, JUCE takes a leading tilde as an absolute path, so getChildFile would leave
    // the folder. Joining the text keeps "~a" in "/data" as "/data/~a".
    if (! name.startsWithChar ('~'))
        return folder.getChildFile (name);

    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

bool NativeFileOperations::isPlainFileName (const juce::String& name)
{
    constexpr size_t maxNameBytes = 255;

    // The limit counts UTF-8 bytes, not characters: 128 two-byte letters make 256 bytes and are
    // refused. Both separators are refused on every platform.
    return name.isNotEmpty() && name != "." && name != ".."
        && ! name.containsChar ('/') && ! name.containsChar ('\\')
        && name.getNumBytesAsUTF8() <= maxNameBytes;
}

bool NativeFileOperations::copyNativeFileOrDirectory (zek::ExecutionContext& context, const juce::File& source, const juce::File& target)
{
    const zek::ScopedExecutionSection section (context, "Copy " + source.getFullPathName() + " to " + target.getFullPathName());

    if (! source.exists())
    {
        context.error ("Source file does not exists");
        return false;
    }

    if (source.isDirectory())
    {
        if (! copyNativeFolder (source, target, maxCopyDepth))
        {
            context.error ("Could not copy directory");
            return false;
        }

        return true;
    }

    // The result isn't checked here, since a parent that couldn't be made shows up as a failed
    // copy below.
    target.getParentDirectory().createDirectory();

    if (! source.copyFileTo (target))
    {
        context.error ("Could not copy file");
        return false;
    }

    return true;
}

bool NativeFileOperations::deleteNativeDirectory (zek::ExecutionContext& context, const juce::File& folder)
{
    const zek::ScopedExecutionSection section (context, "Delete directory " + folder.getFullPathName());

    // The false keeps deleteRecursively from following symbolic links, so folders they point to
    // keep their content.
    if (! folder.exists())
        context.error ("Directory does not exists");
    else if (! folder.isDirectory())
        context.error (folder.getFileName() + " is not a directory");
    else if (! folder.deleteRecursively (false))
        context.error ("Could not delete directory");
    else
        return true;

    return false;
}

bool NativeFileOperations::deleteNativeFile (zek::ExecutionContext& context, const juce::File& path)
{
    const zek::ScopedExecutionSection section (context, "Delete file " + path.getFullPathName());

    // JUCE's deleteFile succeeds on a missing path and can remove an empty folder, so both cases
    // are turned into errors first.
    if (! path.exists())
        context.error ("Files does not exists");
    else if (path.isDirectory())
        context.error (path.getFileName() + " is a directory");
    else if (! path.deleteFile())
        context.error ("Could not delete file");
    else
        return true;

    return false;
}

bool NativeFileOperations::isWritablePath (const juce::File& path)
{
    if (! path.isDirectory())
        return zek::isFileWritable (path);

    // For a folder, its ".content" file decides when there is one. Otherwise only the folder's
    // location counts.
    const auto content = path.getChildFile (".content");

    if (content.existsAsFile())
        return zek::isFileWritable (content);

    return isWritableLocation (path);
}

bool NativeFileOperations::isWritableLocation (const juce::File& folder)
{
    // Judged from the path's location alone, with no trial write.
    return ! zek::isInProgramFilesDirectory (folder);
}

bool NativeFileOperations::isOnLocalOrOpticalDrive (const juce::File& folder)
{
    return folder.isOnHardDisk() || folder.isOnCDRomDrive();
}

} // namespace palvo
