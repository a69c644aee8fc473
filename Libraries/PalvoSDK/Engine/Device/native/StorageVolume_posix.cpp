#include "PalvoSDK/Engine/Device/native/StorageVolume.h"

#include <sys/stat.h>

namespace palvo::native
{

namespace
{
    bool readStorageVolumeDevice (const juce::File& path, dev_t& device)
    {
        struct stat info {};

        if (::stat (path.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        device = info.st_dev;
        return true;
    }
}

StorageVolume findStorageVolume (const juce::File& path)
{
    const auto text = path.getFullPathName();

    if (text.isEmpty())
        return {};

    // The nearest folder that exists: a file about to be written lies on its folder's volume.
    auto existing = path;
    dev_t device {};

    while (! readStorageVolumeDevice (existing, device))
    {
        const auto parent = existing.getParentDirectory();

        if (parent == existing)
            return { text, {}, 0 };

        existing = parent;
    }

    // Up to the mount point: the last folder on the way to "/" still on that device.
    for (auto parent = existing.getParentDirectory(); parent != existing; parent = existing.getParentDirectory())
    {
        dev_t parentDevice {};

        if (! readStorageVolumeDevice (parent, parentDevice) || parentDevice != device)
            break;

        existing = parent;
    }

    const auto number = (juce::uint64) device;
    return { existing.getFullPathName(), {}, (juce::int32) (juce::uint32) (number ^ (number >> 32)) };
}

} // namespace palvo::native
