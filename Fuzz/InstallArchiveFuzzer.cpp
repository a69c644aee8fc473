// Feeds arbitrary bytes to the extraction of an install archive, as a console (or anyone reaching
// the launcher) could send them. Whatever the archive names, nothing may be written outside the
// destination folder: the fuzzer traps when anything appears beside it, when a symbolic link left
// in the destination leads out of it, and when the destination holds more bytes than the archive
// was allowed to write. The archive's central directory is read a second time for the checksums.

#include "FuzzInput.h"

#include "Launcher/ZipEntryExtraction.h"

#include <cstdlib>
#include <filesystem>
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
    constexpr juce::int64 maxTotalSize = 4 << 20;

    /** Every link in folder (links are not followed) resolves, as far as it exists, inside it;
        the bytes of its files add up to at most maxBytes. */
    bool isContained (const juce::File& folder, juce::int64 maxBytes)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const auto root = fs::canonical (folder.getFullPathName().toStdString(), error);

        if (error)
            return false;

        juce::int64 bytes = 0;

        for (fs::recursive_directory_iterator it (root, error), end; ! error && it != end; it.increment (error))
        {
            std::error_code entryError;

            if (it->is_symlink (entryError))
            {
                const auto resolved = fs::weakly_canonical (it->path(), entryError);

                // A loop of links cannot be followed at all: it leads nowhere.
                if (entryError)
                    continue;

                const auto relative = resolved.lexically_relative (root);

                if (relative.empty() || *relative.begin() == ".." || relative == ".")
                    return false;
            }
            else if (it->is_regular_file (entryError))
            {
                bytes += (juce::int64) it->file_size (entryError);
            }
        }

        return bytes <= maxBytes;
    }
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
    launcher::ZipEntryExtraction extraction (zip, destination, (size & 1) != 0);
    juce::MemoryInputStream bytes (data, size, false);

    // A small archive may announce huge entries: the size check keeps what is inflated small. An
    // archive whose central directory does not give every entry's checksum is never extracted.
    if (extraction.checkTotalSize (maxTotalSize).wasOk() && extraction.readChecksums (bytes).wasOk())
    {
        (void) extraction.extractAll ([&] (int, const juce::File& extracted)
        {
            if (extracted != juce::File() && ! extracted.isAChildOf (destination))
                std::abort();
        });

        if (! isContained (destination, maxTotalSize))
            std::abort();
    }

    // Beside the destination there must be nothing at all.
    const auto children = root.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);

    for (auto& child : children)
        if (child != destination)
            std::abort();

    destination.deleteRecursively();
    return 0;
}
