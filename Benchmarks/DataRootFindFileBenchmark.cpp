#include "PalvoSDK/File/Directory.h"
// 10,000 lookups of data-tree paths three levels below a media directory ("Media/Show 03/Scene 07/
// clip 012.png", 2,000 files in 100 folders of 10 parents), through DataRootDirectory::findFile as a
// file reference resolves them (from the media directories, bringing each composite on the way up to
// date, no placeholder), against the reference, a std::unordered_map from the same path texts to the
// same files, in one run; "ratio" is the median of the first over the median of the second (target:
// at most 20). Each iteration times both, in turn first. The program fails when a lookup misses.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace
{

constexpr int numShows = 10, numScenesPerShow = 10, numClipsPerScene = 20, numLookups = 10000;

bool lookupMissed = false;

/** The clips' paths inside the media directory: "Show ss/Scene nn/clip ccc.png". */
std::vector<juce::String> makeClipPaths()
{
    std::vector<juce::String> relative;

    for (int show = 0; show < numShows; ++show)
        for (int scene = 0; scene < numScenesPerShow; ++scene)
            for (int clip = 0; clip < numClipsPerScene; ++clip)
                relative.push_back ("Show " + juce::String (show).paddedLeft ('0', 2) + "/Scene " + juce::String (scene).paddedLeft ('0', 2)
                                    + "/clip " + juce::String (clip).paddedLeft ('0', 3) + ".png");

    return relative;
}

/** The data tree whose media directory "Media" holds the tree of clips, listed in full; paths holds
    the data-tree path of every clip, files its file object. */
class DataTreeWorld : public BenchmarkDataWorld
{
public:
    DataTreeWorld()
        : BenchmarkDataWorld ("DataRootFindFileBenchmark", [] (const juce::File& media)
          {
              for (const auto& relative : makeClipPaths())
              {
                  const auto path = media.getChildFile (relative);
                  path.getParentDirectory().createDirectory();
                  path.replaceWithText ("x");
              }
          })
    {
        for (const auto& relative : makeClipPaths())
            paths.push_back ("Media/" + relative);

        if (auto* directory = dynamic_cast<palvo::Directory*> (root->mediaDirectories.getSubFile (0)))
            directory->loadInFull();

        for (const auto& path : paths)
            files.push_back (root->findFile (path, nullptr, true, false));
    }

    std::vector<juce::String> paths;
    std::vector<palvo::File*> files;
};

void findFileAgainstUnorderedMap (benchmark::State& state)
{
    DataTreeWorld world;
    const auto numPaths = world.paths.size();

    for (size_t i = 0; i < numPaths; ++i)
        if (world.files[i] == nullptr || world.files[i]->getRelativePath() != world.paths[i])
        {
            lookupMissed = true;
            state.SkipWithError ("a clip is not in the data tree");
            return;
        }

    std::unordered_map<juce::String, palvo::File*> reference;

    for (size_t i = 0; i < numPaths; ++i)
        reference.emplace (world.paths[i], world.files[i]);

    // The same paths, spread over the tree, in the same order for both.
    std::vector<size_t> order;

    for (int i = 0; i < numLookups; ++i)
        order.push_back (((size_t) i * 7919u) % numPaths);

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, theirs = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOrFailure ([&]
            {
                for (auto index : order)
                    if (world.root->findFile (world.paths[index], nullptr, true, false) != world.files[index])
                        return false;

                return true;
            });
        };

        const auto runReference = [&]
        {
            theirs = zek::benchmarks::secondsOrFailure ([&]
            {
                for (auto index : order)
                {
                    const auto found = reference.find (world.paths[index]);

                    if (found == reference.end() || found->second != world.files[index])
                        return false;
                }

                return true;
            });
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || theirs < 0.0)
        {
            lookupMissed = true;
            state.SkipWithError ("a lookup missed its file");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (theirs);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "findFile", oursSeconds, "unordered_map", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("findFile/10000_paths_3_levels_deep", findFileAgainstUnorderedMap)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (40));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (lookupMissed)
        std::fprintf (stderr, "a data-tree path did not find its file\n");

    return ran && ! lookupMissed ? 0 : 1;
}
