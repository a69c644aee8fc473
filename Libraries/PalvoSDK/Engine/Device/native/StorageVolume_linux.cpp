#include "PalvoSDK/Engine/Device/native/StorageVolume.h"

#include "Zek/Core/Utf8Validation.h"

#include <blkid.h>
#include <libmount.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace palvo::native
{

namespace
{
    /** The lines of a mount table that the limits let through, each ended by a newline. */
    std::string boundMountTableText (const std::string& text)
    {
        using Limits = StorageMountTableLimits;
        std::string kept;
        kept.reserve (std::min (text.size(), Limits::maxBytes));

        size_t start = 0;
        int lines = 0;

        while (start < text.size() && start < Limits::maxBytes && lines < Limits::maxLines)
        {
            auto end = text.find ('\n', start);

            if (end == std::string::npos)
                end = text.size();

            // A line cut by the byte limit is not read at all.
            if (end > Limits::maxBytes)
                break;

            const auto length = end - start;
            ++lines;

            // libmount reads C strings: a line holding a zero byte would be read as two.
            if (length <= Limits::maxLineLength && text.find ('\0', start) >= end)
                kept.append (text, start, length).push_back ('\n');

            start = end + 1;
        }

        return kept;
    }

    /** Reads at most the bytes a mount table may hold (/proc files tell no size). */
    std::string readMountTable (const juce::File& file)
    {
        juce::FileInputStream stream (file);
        std::string text;

        if (! stream.openedOk())
            return text;

        char buffer[16384];

        while (text.size() < StorageMountTableLimits::maxBytes)
        {
            const auto wanted = (int) std::min (sizeof (buffer), StorageMountTableLimits::maxBytes - text.size());
            const auto got = stream.read (buffer, wanted);

            if (got <= 0)
                break;

            text.append (buffer, (size_t) got);
        }

        return text;
    }

    /** The text of a C string from the mount table or a device; empty unless it is well-formed UTF-8
        (JUCE's own check lets overlong forms through, which its decoding then misreads). */
    juce::String textOf (const char* bytes)
    {
        if (bytes == nullptr)
            return {};

        const auto size = std::strlen (bytes);

        if (size > (size_t) std::numeric_limits<int>::max() || ! zek::utf8::isWellFormed (bytes, size))
            return {};

        return juce::String::fromUTF8 (bytes, (int) size);
    }

    /** A mount point as a folder's path: libmount matches "//mnt//" with "/mnt", so it reads so too. */
    juce::String normaliseMountPoint (const juce::String& mountPoint)
    {
        juce::String folder;

        for (auto c : mountPoint)
            if (c != '/' || ! folder.endsWithChar ('/'))
                folder += juce::String::charToString (c);

        return folder.length() > 1 && folder.endsWithChar ('/') ? folder.dropLastCharacters (1) : folder;
    }

    /** The labels kept at most (one per block device is the usual need). */
    constexpr size_t maxCachedVolumeLabels = 256;

    struct MountTableDeleter { void operator() (libmnt_table* table) const noexcept { mnt_unref_table (table); } };
    struct FileDeleter { void operator() (FILE* file) const noexcept { std::fclose (file); } };
    struct ProbeDeleter { void operator() (blkid_probe probe) const noexcept { blkid_free_probe (probe); } };

    /** The label libblkid finds in the superblock of device. */
    juce::String probeVolumeLabel (const juce::String& device)
    {
        std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe (blkid_new_probe_from_filename (device.toRawUTF8()));

        if (probe == nullptr)
            return {};

        blkid_probe_enable_superblocks (probe.get(), 1);
        blkid_probe_set_superblocks_flags (probe.get(), BLKID_SUBLKS_LABEL);

        const char* label = nullptr;

        if (blkid_do_safeprobe (probe.get()) != 0 || blkid_probe_lookup_value (probe.get(), "LABEL", &label, nullptr) != 0)
            return {};

        return textOf (label);
    }

    /** The nearest existing folder or file on the way up from an absolute path. */
    juce::String findExistingAncestor (const juce::String& absolutePath, juce::String& missingTail)
    {
        auto existing = absolutePath;
        struct stat info {};

        while (::stat (existing.toRawUTF8(), &info) != 0)
        {
            const auto slash = existing.lastIndexOfChar ('/');

            if (slash <= 0)
            {
                missingTail = absolutePath.substring (1);
                return "/";
            }

            existing = existing.substring (0, slash);
        }

        missingTail = absolutePath.substring (existing.length()).trimCharactersAtStart ("/");
        return existing;
    }

    /** The path with its existing part resolved (links, "..") and the rest appended as it is. */
    juce::String canonicalise (const juce::String& absolutePath, juce::String& existing)
    {
        juce::String missingTail;
        existing = findExistingAncestor (absolutePath, missingTail);

        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (existing.toRawUTF8(), nullptr), &std::free);
        auto result = resolved != nullptr ? textOf (resolved.get()) : existing;

        if (result.isEmpty())
            result = existing;

        if (missingTail.isNotEmpty())
            result = (result.endsWithChar ('/') ? result : result + "/") + missingTail;

        return result;
    }

    bool readDevice (const juce::String& path, dev_t& device)
    {
        struct stat info {};

        if (::stat (path.toRawUTF8(), &info) != 0)
            return false;

        device = info.st_dev;
        return true;
    }

    /** Without a mount table: the last folder on the way to "/" still on the device of existing. */
    juce::String findMountPointByDevice (const juce::String& existing)
    {
        dev_t device {};

        if (! readDevice (existing, device))
            return existing;

        auto mountPoint = juce::File (existing);

        for (auto parent = mountPoint.getParentDirectory(); parent != mountPoint; parent = mountPoint.getParentDirectory())
        {
            dev_t parentDevice {};

            if (! readDevice (parent.getFullPathName(), parentDevice) || parentDevice != device)
                break;

            mountPoint = parent;
        }

        return mountPoint.getFullPathName();
    }

    juce::int32 readFileSystemIdentifier (const juce::String& existing)
    {
        struct statvfs info {};

        if (::statvfs (existing.toRawUTF8(), &info) != 0)
            return 0;

        const auto number = (juce::uint64) info.f_fsid;
        return (juce::int32) (juce::uint32) (number ^ (number >> 32));
    }
}

//==============================================================================
juce::File getSystemMountTable()
{
    return juce::File ("/proc/self/mountinfo");
}

StorageMount findStorageMount (const std::string& mountInfoText, const juce::String& absolutePath)
{
    if (! absolutePath.startsWithChar ('/'))
        return {};

    auto bounded = boundMountTableText (mountInfoText);

    if (bounded.empty())
        return {};

    std::unique_ptr<libmnt_table, MountTableDeleter> table (mnt_new_table());
    std::unique_ptr<FILE, FileDeleter> stream (::fmemopen (bounded.data(), bounded.size(), "r"));

    if (table == nullptr || stream == nullptr)
        return {};

    // A line libmount cannot read is skipped rather than failing the whole table.
    mnt_table_set_parser_errcb (table.get(), [] (libmnt_table*, const char*, int) { return 1; });

    if (mnt_table_parse_stream (table.get(), stream.get(), "mountinfo") != 0)
        return {};

    // Compared as text, folder by folder upwards: libmount's own search looks at the disk, and a
    // path about to be written does not exist yet.
    auto folder = absolutePath.toStdString();

    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();

    for (;;)
    {
        if (auto* fs = mnt_table_find_target (table.get(), folder.c_str(), MNT_ITER_BACKWARD))
            return { normaliseMountPoint (textOf (mnt_fs_get_target (fs))), textOf (mnt_fs_get_fstype (fs)), textOf (mnt_fs_get_source (fs)) };

        if (folder == "/")
            return {};

        const auto slash = folder.find_last_of ('/');
        folder.resize (slash == 0 ? 1 : slash);
    }
}

bool isNetworkFileSystem (const juce::String& fileSystemType)
{
    for (const auto* network : { "cifs", "smb3", "nfs", "nfs4", "fuse.sshfs" })
        if (fileSystemType == network)
            return true;

    return false;
}

juce::String getNetworkVolumeName (const juce::String& source)
{
    juce::String server;

    if (source.startsWith ("//"))
    {
        server = source.substring (2).upToFirstOccurrenceOf ("/", false, false);
    }
    else if (source.contains (":"))
    {
        // [user@]host:/path, the host in brackets when it is an IPv6 address.
        auto host = source.fromFirstOccurrenceOf ("@", false, false);

        if (! source.substring (0, source.indexOfChar (':')).contains ("@"))
            host = source;

        server = host.startsWithChar ('[') ? host.upToFirstOccurrenceOf ("]", true, false)
                                           : host.upToFirstOccurrenceOf (":", false, false);
    }

    // A server name holds no folder: "[a:/b]" is a path that merely begins with a bracket.
    if (server.isEmpty() || server.containsAnyOf ("/ \t") || (server.startsWithChar ('[') && ! server.endsWithChar (']')))
        return {};

    return "//" + server;
}

StorageVolume findStorageVolume (const juce::String& path, const juce::File& mountTable)
{
    if (path.isEmpty())
        return {};

    if (! path.startsWithChar ('/'))
        return { path, {}, 0 };

    juce::String existing;
    const auto canonical = canonicalise (path, existing);
    const auto serial = readFileSystemIdentifier (existing);
    const auto mount = findStorageMount (readMountTable (mountTable), canonical);

    if (mount.mountPoint.isEmpty())
        return { findMountPointByDevice (existing), {}, serial };

    if (isNetworkFileSystem (mount.fileSystemType))
    {
        const auto server = getNetworkVolumeName (mount.source);
        return { server.isNotEmpty() ? server : mount.mountPoint, {}, serial };
    }

    return { mount.mountPoint, mount.source.startsWithChar ('/') ? readVolumeLabel (mount.source) : juce::String(), serial };
}

juce::String readVolumeLabel (const juce::String& device)
{
    struct stat info {};

    if (::stat (device.toRawUTF8(), &info) != 0 || ! (S_ISBLK (info.st_mode) || S_ISREG (info.st_mode)))
        return {};

    // Volumes are looked up whenever a file is saved: a device's superblock is read once, and again
    // only when the device (or image) changed.
    static std::mutex cacheLock;
    static std::map<std::string, std::pair<std::string, juce::String>> cache;
    const auto key = device.toStdString();
    const auto version = std::to_string (info.st_rdev) + ":" + std::to_string (info.st_ino) + ":"
                       + std::to_string (info.st_mtim.tv_sec) + "." + std::to_string (info.st_mtim.tv_nsec);

    {
        const std::lock_guard<std::mutex> sl (cacheLock);

        if (const auto found = cache.find (key); found != cache.end() && found->second.first == version)
            return found->second.second;
    }

    const auto label = probeVolumeLabel (device);
    const std::lock_guard<std::mutex> sl (cacheLock);

    if (cache.size() >= maxCachedVolumeLabels)
        cache.clear();

    cache[key] = { version, label };
    return label;
}

StorageVolumeSpace findStorageVolumeSpace (const juce::String& folder)
{
    struct statvfs info {};

    // "//server" is a network root, which the system would read as the folder "/server".
    if (! folder.startsWithChar ('/') || folder.startsWith ("//") || ::statvfs (folder.toRawUTF8(), &info) != 0)
        return {};

    const auto blockSize = (juce::uint64) (info.f_frsize != 0 ? info.f_frsize : info.f_bsize);
    return { (juce::uint64) info.f_blocks * blockSize, (juce::uint64) info.f_bfree * blockSize };
}

} // namespace palvo::native
