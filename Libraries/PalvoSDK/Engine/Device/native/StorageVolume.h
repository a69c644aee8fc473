#pragma once

#include <juce_core/juce_core.h>

namespace palvo::native
{

/** The volume that holds a path, as the platform tells it. */
struct StorageVolume
{
    /** Where the volume begins: the folder it is mounted on ("/", "/media/show"). Empty for an empty
        path. */
    juce::String name;
    /** The volume's label; empty when none is known (Linux keeps labels with the block devices). */
    juce::String label;
    /** A number that tells the volume apart (Linux: the device number, folded to 32 bits); 0 when
        none is known. */
    juce::int32 serialNumber = 0;
};

/** The volume of path. A path that does not exist yet belongs to the volume of its nearest existing
    folder. Any thread. */
StorageVolume findStorageVolume (const juce::File& path);

} // namespace palvo::native
