// Feeds arbitrary bytes to the extraction of an install archive, as a console (or anyone reaching
// the launcher) could send them. Whatever the archive names, nothing may be written outside the
// destination folder: the fuzzer traps when anything appears beside it.

#include "FuzzInput.h"

#include "Launcher/ZipEntryExtraction.h"

#include <unistd.h>

namespace
{
    const juce::File& getRoot()
    {
        // One folder per process: the destination lies inside, and nothing else may appear there.
        static const juce::File root = []
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("InstallArchiveFuzzer_" + juce::String (getpid()));
            folder.deleteRecursively();
            folder.createDirectory();
            return folder;
        }();

        return root;
    }

    constexpr size_t maxInputSize = 1 << 20;
    constexpr int maxEntries = 64;
    constexpr juce::int64 maxEntrySize = 1 << 20;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    if (size > maxInputSize)
        return 0;

    const auto& root = getRoot();
    const auto destination = root.getChildFile ("destination");
    destination.createDirectory();

    juce::ZipFile zip (new juce::MemoryInputStream (data, size, false), true);

    for (int i = 0; i < juce::jmin (zip.getNumEntries(), maxEntries); ++i)
    {
        // A small archive may announce a huge entry: only small ones are inflated here.
        if (auto* entry = zip.getEntry (i); entry == nullptr || entry->uncompressedSize > maxEntrySize)
            continue;

        juce::File extracted;
        (void) launcher::extractZipEntry (zip, i, destination, (i & 1) != 0, extracted);

        if (extracted != juce::File() && ! extracted.isAChildOf (destination))
            __builtin_trap();
    }

    // Beside the destination there must be nothing at all.
    const auto children = root.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);

    for (auto& child : children)
        if (child != destination)
            __builtin_trap();

    destination.deleteRecursively();
    return 0;
}
