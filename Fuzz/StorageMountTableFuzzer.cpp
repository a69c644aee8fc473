// Reads arbitrary bytes as a mount table (the syntax of /proc/self/mountinfo) and finds the mounts
// of a few paths in it, as a storage device finds its volume. It traps when:
// - the mount found for a path is not one of the path's leading folders;
// - the server of a network mount's source is not "//" and a name without a slash.

#include "PalvoSDK/Engine/Device/native/StorageVolume.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    constexpr size_t maxStorageMountTableFuzzInput = 1u << 16;

    void checkStorageMount (bool condition)
    {
        if (! condition)
            std::abort();
    }

    bool leadsStorageMountPath (juce::String mountPoint, const juce::String& path)
    {
        while (mountPoint.length() > 1 && mountPoint.endsWithChar ('/'))
            mountPoint = mountPoint.dropLastCharacters (1);

        return mountPoint == "/" || path == mountPoint || path.startsWith (mountPoint + "/");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxStorageMountTableFuzzInput)
        return 0;

    const std::string table (reinterpret_cast<const char*> (data), size);

    for (const auto* path : { "/", "/media/show/clip.mov", "/mnt/share/a b/c", "/proc/self" })
    {
        const auto mount = palvo::native::findStorageMount (table, path);

        if (mount.mountPoint.isEmpty())
            continue;

        checkStorageMount (leadsStorageMountPath (mount.mountPoint, path));

        const auto server = palvo::native::getNetworkVolumeName (mount.source);
        checkStorageMount (server.isEmpty() || (server.startsWith ("//") && server.length() > 2
                                                 && ! server.substring (2).containsChar ('/')));
    }

    return 0;
}
