// A folder of 5,000 media files in the data tree (of a kind of data file that a file format makes
// from their extension, as images and clips are), opened again:
// - "reopen": from its folder cache (the per-user ".dat" file read and its entries made into the
//   children they name, with their cached variables, their modification times among them), against
//   the reference, rebuilding the same folder from the disk listing (every entry looked at and made
//   by the file factory, then checked for its modification time, so that both sides end with the
//   same children knowing the same), in one run; "ratio" is the median of the first over the median
//   of the second (target: at most 0.5). "listing_alone" is the rebuild without the checks.
// - "listing": CompositeFile::listFolderEntries of that folder (companions and temporary files left
//   out, ordered by priority and name) against juce::File::findChildFiles with a plain sort of the
//   files found (target: at most 1.5).
// Each iteration times both, in turn first. The program fails when either side does not come back
// with every file.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/FileFormatInput.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace
{

constexpr int numFolderFiles = 5000;

bool folderLost = false;

/** The kind of the folder's media files: a data file that a file format makes from its extension, as
    the images and clips of a media folder are. */
class FolderCacheBenchmarkClip : public palvo::DataFile {};

/** What a clip holds: nothing, since the benchmark never opens one. */
class FolderCacheBenchmarkClipContent : public zek::Object {};

/** The format that makes ".mov" and ".png" files clips: the kind of a path follows the content
    classes of the formats that take its extension. */
class FolderCacheBenchmarkClipFormat : public palvo::FileFormat
{
public:
    bool canLoad (palvo::FileFormatInput&) override   { return true; }
    std::unique_ptr<zek::Object> load (palvo::FileFormatInput&) override  { return std::make_unique<FolderCacheBenchmarkClipContent>(); }
};

class FolderCacheBenchmarkClipClass : public zek::CppClassOf<FolderCacheBenchmarkClip, FolderCacheBenchmarkClipClass>
{ public: FolderCacheBenchmarkClipClass() : CppClassOf ({ "DataFile", false, { { "fileContent", "FolderCacheBenchmarkClipContent" } }, {} }) {} };
class FolderCacheBenchmarkClipContentClass : public zek::CppClassOf<FolderCacheBenchmarkClipContent, FolderCacheBenchmarkClipContentClass>
{ public: FolderCacheBenchmarkClipContentClass() : CppClassOf ({ "Object", false, {}, {} }) {} };
class FolderCacheBenchmarkClipFormatClass : public zek::CppClassOf<FolderCacheBenchmarkClipFormat, FolderCacheBenchmarkClipFormatClass>
{
public:
    FolderCacheBenchmarkClipFormatClass()
        : CppClassOf ({ "FileFormat(FolderCacheBenchmarkClipContent)", false, { { "fileExtensions", "\"mov;png\"" } }, {} }) {}
};

const zek::LibraryRegistration folderCacheBenchmarkRows[] =
{
    zek::registerClass<FolderCacheBenchmarkClipContentClass> ("FolderCacheBenchmarkClipContent"),
    zek::registerClass<FolderCacheBenchmarkClipClass> ("FolderCacheBenchmarkClip"),
    zek::registerClass<FolderCacheBenchmarkClipFormatClass> ("FolderCacheBenchmarkClipFormat"),
};

/** The library of the benchmark's kind of file and its format. */
class FolderCacheBenchmarkLibrary : public zek::Library
{
public:
    FolderCacheBenchmarkLibrary()           { addRegistrations (folderCacheBenchmarkRows); }
    ~FolderCacheBenchmarkLibrary() override { undeclare(); removeRegistrations (folderCacheBenchmarkRows); }
    juce::String getLibraryName() const override    { return "FolderCacheBenchmark"; }
};

//==============================================================================
/** The data tree whose media directory holds the folder "Clips" of numFolderFiles files (every tenth
    with a ".bin" companion), whose cache is written. */
class FolderWorld : public BenchmarkDataWorld
{
public:
    FolderWorld()
        : BenchmarkDataWorld ("FolderCacheBenchmark", [] (const juce::File& media)
          {
              const auto clips = media.getChildFile ("Clips");
              clips.createDirectory();

              for (int i = 0; i < numFolderFiles; ++i)
              {
                  const auto name = "Clip " + juce::String (i).paddedLeft ('0', 4) + (i % 3 == 0 ? ".mov" : ".png");
                  clips.getChildFile (name).replaceWithText (name);

                  if (i % 10 == 0)
                      clips.getChildFile (name + ".bin").replaceWithText ("bytes");
              }
          }, std::make_unique<FolderCacheBenchmarkLibrary>()),
          folder (media.getChildFile ("Clips"))
    {
        // Opened once, every file checked: the cache keeps what a folder in use has learnt.
        auto& first = open();
        first.checkModificationTime();

        for (int i = 0; i < first.getNumSubFiles(); ++i)
        {
            auto* file = first.getSubFile (i);
            file->checkModificationTime();

            // Every media file is a clip, made by its format: else the benchmark measures another tree.
            if (dynamic_cast<FolderCacheBenchmarkClip*> (file) == nullptr)
                folderLost = true;
        }

        close (first);
    }

    ~FolderWorld()
    {
        rendering->dataSpace.clear();
    }

    /** A new directory of the folder, in the tree. */
    palvo::Directory& open()
    {
        auto* directory = new palvo::Directory (folder);
        mediaDirectory().files.append (directory, true);
        return *directory;
    }

    /** Takes it out of the tree (which destroys it), with nothing left for its cache to write. */
    void close (palvo::Directory& directory)
    {
        directory.cache.saveIfChanged (rendering->getExecutionContext(), false);
        mediaDirectory().files.remove (&directory, true);
    }

    const juce::File folder;
};

/** The children whose modification time is known. */
int countKnownTimes (const palvo::CompositeFile& directory)
{
    int known = 0;

    for (int i = 0; i < directory.getNumSubFiles(); ++i)
        if (auto* child = directory.getSubFile (i); child != nullptr && child->lastModificationTime.getValue() != juce::Time())
            ++known;

    return known;
}

/** What a folder rebuilt from its listing learns again of each file: its modification time. */
bool checkEveryChild (palvo::CompositeFile& directory)
{
    for (int i = 0; i < directory.getNumSubFiles(); ++i)
        if (auto* child = directory.getSubFile (i))
            child->checkModificationTime();

    return countKnownTimes (directory) == numFolderFiles;
}

void reopenFromCacheAgainstRebuildingFromTheListing (benchmark::State& state)
{
    FolderWorld world;
    auto& context = world.rendering->getExecutionContext();
    std::vector<double> oursSeconds, referenceSeconds, listingOnlySeconds;
    zek::benchmarks::AlternatingOrder turns;

    if (! palvo::File::getCacheFile (world.folder, true).existsAsFile())
    {
        folderLost = true;
        state.SkipWithError ("no cache was written");
        return;
    }

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            auto& directory = world.open();
            ours = zek::benchmarks::secondsOrFailure ([&] { directory.cache.loadOnce (context); return directory.getNumSubFiles() == numFolderFiles; });

            // Both sides end with every file and what was known of it.
            if (ours >= 0.0 && countKnownTimes (directory) != numFolderFiles)
                ours = -1.0;

            world.close (directory);
        };

        const auto runReference = [&]
        {
            auto& directory = world.open();
            double listed = 0.0;

            reference = zek::benchmarks::secondsOrFailure ([&]
            {
                listed = zek::benchmarks::secondsOrFailure ([&] { directory.updateContent (context); return directory.getNumSubFiles() == numFolderFiles; });
                return listed >= 0.0 && checkEveryChild (directory);
            });

            listingOnlySeconds.push_back (listed);
            world.close (directory);
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            folderLost = true;
            state.SkipWithError (ours < 0.0 ? "the cache did not bring every file back" : "the listing did not find every file");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "reopen_from_cache", oursSeconds, "rebuild_from_listing", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    state.counters["listing_alone_median_ms"] = 1.0e3 * zek::benchmarks::median (listingOnlySeconds);
}

void listFolderEntriesAgainstFindChildFiles (benchmark::State& state)
{
    FolderWorld world;
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOrFailure ([&] { return (int) palvo::CompositeFile::listFolderEntries (world.folder).size() == numFolderFiles; });
        };

        const auto runReference = [&]
        {
            reference = zek::benchmarks::secondsOrFailure ([&]
            {
                auto found = world.folder.findChildFiles (juce::File::findFilesAndDirectories, false);
                found.sort();
                return found.size() >= numFolderFiles;
            });
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            folderLost = true;
            state.SkipWithError ("a listing did not find every file");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "listFolderEntries", oursSeconds, "findChildFiles_sort", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("reopen_from_cache/5000_files", reopenFromCacheAgainstRebuildingFromTheListing)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    benchmark::RegisterBenchmark ("listFolderEntries/5000_files", listFolderEntriesAgainstFindChildFiles)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (60));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (folderLost)
        std::fprintf (stderr, "a folder did not come back whole\n");

    return ran && ! folderLost ? 0 : 1;
}
