// Reads arbitrary bytes as a folder cache file (".palvo/cache.dat" beside the media, or one of the
// per-user cache, which a copy from elsewhere may have put there) and restores a directory's children
// from it, as the first check of a folder does. It traps when:
// - a child is made that is not a file, or whose path lies anywhere but directly inside the folder;
// - more children are made than the cache's bound, or two of one name;
// - a stream file keeps more records of its audio or video streams than a stream file keeps;
// - the directory's cache, written again, does not read back with as many children.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/StreamFile.h"

#include <set>
#include <unistd.h>

namespace
{
    constexpr size_t maxFolderCacheFuzzInput = 1 << 20;

    void checkFolderCache (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** A folder of the fuzzer's own, made once, holding a file, a sub-folder and a document, and
        deleted at the end of the run. */
    struct FolderCacheFuzzFolder
    {
        FolderCacheFuzzFolder()
        {
            folder.getChildFile ("Sub").createDirectory();
            folder.getChildFile ("a.txt").replaceWithText ("a");
            folder.getChildFile ("Show.compo").replaceWithText ("{}");
        }

        ~FolderCacheFuzzFolder()    { folder.deleteRecursively(); }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("FolderCacheFuzzer_" + juce::String (getpid())) };
    };

    const juce::File& getFolderCacheFuzzFolder()
    {
        static const FolderCacheFuzzFolder made;
        return made.folder;
    }

    int restoreInto (palvo::Directory& directory, zek::ExecutionContext& context, const zek::State& state)
    {
        directory.cache.restoreFromState (context, state);
        const auto& folder = getFolderCacheFuzzFolder();
        std::set<juce::String> names;

        checkFolderCache (directory.getNumSubFiles() <= palvo::CompositeFileCache::maxCacheEntries);

        for (int i = 0; i < directory.getNumSubFiles(); ++i)
        {
            auto* child = directory.getSubFile (i);
            checkFolderCache (child != nullptr && child->getClass() != nullptr
                              && child->getClass()->inheritsFrom (palvo::File::getStaticClass()));

            const auto path = child->nativeFile.getFile();
            checkFolderCache (path.getParentDirectory() == folder);
            checkFolderCache (names.insert (path.getFileName()).second);

            if (auto* streams = dynamic_cast<palvo::StreamFile*> (child))
            {
                checkFolderCache (streams->videoStreams.getNumElements() <= palvo::maxStreamInformations);
                checkFolderCache (streams->audioStreams.getNumElements() <= palvo::maxStreamInformations);
            }
        }

        return directory.getNumSubFiles();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, maxFolderCacheFuzzInput);

    if (! text.has_value())
        return 0;

    zek::ToStringExecutionContext context;
    const auto state = zek::State::readFromText (context, *text, "cache.dat");

    if (state == nullptr)
        return 0;

    palvo::Directory directory (getFolderCacheFuzzFolder());
    const auto restored = restoreInto (directory, context, *state);

    // What it made is what it writes, and reads back the same.
    const auto written = directory.cache.createCacheState();
    palvo::Directory again (getFolderCacheFuzzFolder());
    checkFolderCache (restoreInto (again, context, *written) == restored);

    // Nothing to write back when they go.
    directory.cache.lastChangeTime = 0;
    again.cache.lastChangeTime = 0;
    return 0;
}
