#pragma once

#include <juce_core/juce_core.h>

namespace zek
{
class ExecutionContext;
}

namespace palvo
{

//==============================================================================
/**
    The plain operations and questions of the data tree on native paths: they change no file object
    and read or change only the disk. Any thread.
*/
class NativeFileOperations
{
public:
    NativeFileOperations() = delete;

    //==============================================================================
    // Names and places.

    /** Whether name names an entry of a folder: one path component, not "." or "..", at most 255
        bytes. Names that messages and cache files bring are checked with it. */
    static bool isPlainFileName (const juce::String& name);
    /** The entry called name of folder, taken literally: JUCE's getChildFile would read a name that
        starts with "~" as a home folder elsewhere ("~root" as /root). */
    static juce::File getChildPath (const juce::File& folder, const juce::String& name);

    /** A plain file: it exists, may be written and can be opened for writing now. A folder: the same
        of its ".content" file when it has one, else true unless it lies where installed software
        lives (isWritableLocation). */
    static bool isWritablePath (const juce::File& path);
    /** False for a folder where the platform keeps installed software (Program Files; /usr, /opt
        and /snap on Linux), where nothing may be written. */
    static bool isWritableLocation (const juce::File& folder);
    /** Whether folder lies on a local disk or an optical drive, as the volume's kind tells (JUCE's
        isOnHardDisk and isOnCDRomDrive, read with statfs on Linux): false on a network share (NFS,
        SMB) or a FAT volume; true when the kind cannot be read. A media directory that may not be
        written (isWritableLocation) and lies on such a drive is read-only. Any thread. */
    static bool isOnLocalOrOpticalDrive (const juce::File& folder);

    //==============================================================================
    // Operations; each reports into context in a section of its own and answers whether it succeeded.

    /** Copies source (a file, or a folder with everything in it) to target, replacing a file there
        (section "Copy " + source + " to " + target): "Source file does not exists", "Could not copy
        directory", "Could not copy file". */
    static bool copyNativeFileOrDirectory (zek::ExecutionContext& context, const juce::File& source, const juce::File& target);
    /** Deletes a folder with everything in it, following no symbolic link (section "Delete
        directory " + folder): "Directory does not exists", name + " is not a directory", "Could not
        delete directory". */
    static bool deleteNativeDirectory (zek::ExecutionContext& context, const juce::File& folder);
    /** Deletes a file (section "Delete file " + path): "Files does not exists", name + " is a
        directory", "Could not delete file". */
    static bool deleteNativeFile (zek::ExecutionContext& context, const juce::File& path);
};

} // namespace palvo
