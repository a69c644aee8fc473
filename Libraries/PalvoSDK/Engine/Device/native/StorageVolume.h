#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace palvo::native
{

/** The volume that holds a path, as the platform tells it. */
struct StorageVolume
{
    /** Where the volume begins: the folder a local volume is mounted on ("/", "/media/show"), "//"
        and the server's name for a network share, the path itself for a relative path. Empty for
        an empty path. */
    juce::String name;
    /** The volume's label (of its block device); empty when none is known, and always empty for a
        network share (StorageDeviceIdentifier calls those "Network"). */
    juce::String label;
    /** The identifier of the file system that holds the path (statvfs's f_fsid, folded to 32 bits);
        0 when none is known. */
    juce::int32 serialNumber = 0;
};

/** What the mount table says of the mount that holds a path. All empty when none does. */
struct StorageMount
{
    juce::String mountPoint, fileSystemType, source;
};

/** The size of a volume in bytes; both 0 when it cannot be asked. */
struct StorageVolumeSpace
{
    juce::uint64 total = 0, free = 0;
};

/** What a mount table may hold before the rest of it is ignored: its text is outside input. Lines
    longer than maxLineLength are skipped, those after maxLines and the bytes after maxBytes are not
    read. */
struct StorageMountTableLimits
{
    static constexpr size_t maxBytes = 4u << 20;
    static constexpr int maxLines = 65536;
    static constexpr size_t maxLineLength = 16384;
};

/** The system's mount table of the calling process (/proc/self/mountinfo). */
juce::File getSystemMountTable();

/** The mount of mountInfoText (the syntax of /proc/self/mountinfo, read through libmount within
    StorageMountTableLimits) whose mount point is the longest leading folder of absolutePath, the
    last one mounted winning; compared as text (absolutePath should be canonical). Empty when the
    table holds no usable line, when no mount point leads the path or absolutePath is not absolute.
    Any thread. */
StorageMount findStorageMount (const std::string& mountInfoText, const juce::String& absolutePath);

/** Whether a file system type is a network one: cifs, smb3, nfs, nfs4, fuse.sshfs. */
bool isNetworkFileSystem (const juce::String& fileSystemType);

/** The "//server" root of a network mount's source ("//srv/share", "srv:/export",
    "user@srv:/path", "[::1]:/export"); empty when the source names no server. */
juce::String getNetworkVolumeName (const juce::String& source);

/** The volume of path. A path that does not exist yet belongs to the volume of its nearest existing
    folder. A relative path is its own volume (name only). The mount comes from mountTable (read
    within StorageMountTableLimits); without a usable table, the mount point is the last folder on
    the way up that is still on the path's device. Any thread. */
StorageVolume findStorageVolume (const juce::String& path, const juce::File& mountTable = getSystemMountTable());

/** The label that libblkid finds on the block device (or file system image) device; empty when it
    finds none or device is neither a block device nor a regular file. Any thread. */
juce::String readVolumeLabel (const juce::String& device);

/** The total and free bytes (free blocks, those kept for the superuser included) of the file system mounted at (or holding) folder; 0 and 0 when it
    cannot be asked (a network root "//server" is no folder). Any thread. */
StorageVolumeSpace findStorageVolumeSpace (const juce::String& folder);

} // namespace palvo::native
