// The engine's two long tasks on the data tree, each run to its end the way the engine runs it, one
// update per unpaced frame:
// - consolidate/100x1MB: a ConsolidateDocumentTask gathering an open document that uses 100 files of
//   1 MB into a new folder (its content copied, references rewritten, ".content" written, one file
//   copied per update), against the reference, a loop of juce::File::copyFileTo over the same 100
//   files into a folder of the same volume (target: at most 1.2);
// - computeCache/5000: a ComputeCacheTask over a media directory of 5,000 files in 50 folders (the
//   folder listed, then one file found or made and brought up to date per update), against the
//   reference, DataRootDirectory::getFile (create) plus File::ensureIsUpToDate in a loop over the same
//   files (target: at most 1.3). Each side starts from a data tree made anew and no folder cache.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of
// the second. The program fails when a task does not end with "Done" or a copy is not whole.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/File/ComputeCacheTask.h"
#include "PalvoSDK/File/ConsolidateDocumentTask.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

bool consolidationFailed = false;

constexpr int consolidatedFiles = 100;
constexpr size_t consolidatedFileBytes = 1024 * 1024;
constexpr int cachedFolders = 50, cachedFilesPerFolder = 100;

/** The content of the benchmark's document: a texture generator with a file reference and elements
    below it. */
class ConsolidationBenchmarkGenerator : public palvo::TextureGenerator
{
public:
    ConsolidationBenchmarkGenerator()
    {
        file.setParent (this);
        children.setParent (this);
    }

    // Only stored and opened here, never drawn.
    glm::vec2 getSize() const override                                  { return {}; }
    glm::vec2 getResolution() const override                            { return {}; }
    bool produceTexture (palvo::TextureGenerationResult&) override     { return false; }

    palvo::FileReference file;
    zek::OwnedVector<palvo::Element> children;
};

class ConsolidationBenchmarkGeneratorClass : public zek::CppClassOf<ConsolidationBenchmarkGenerator, ConsolidationBenchmarkGeneratorClass>
{
public:
    ConsolidationBenchmarkGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {},
                        { ZEK_VARIABLE (ConsolidationBenchmarkGenerator, file, "FileReference", false),
                          ZEK_VARIABLE (ConsolidationBenchmarkGenerator, children, "OwnedVector(Element)", false) } }) {}
};

const zek::LibraryRegistration consolidationBenchmarkRows[] =
{
    zek::registerClass<ConsolidationBenchmarkGeneratorClass> ("ConsolidationBenchmarkGenerator"),
};

class ConsolidationBenchmarkLibrary : public zek::Library
{
public:
    ConsolidationBenchmarkLibrary()             { addRegistrations (consolidationBenchmarkRows); }
    ~ConsolidationBenchmarkLibrary() override   { undeclare(); removeRegistrations (consolidationBenchmarkRows); }
    juce::String getLibraryName() const override    { return "ConsolidationBenchmark"; }
};

/** The name of the i-th file a document uses. */
juce::String consolidatedFileName (int i)
{
    return "clip_" + juce::String (i).paddedLeft ('0', 3) + ".dat";
}

/** Updates task until it ends; its last text. */
juce::String runTaskToEnd (zek::Task& task)
{
    while (task.state.getValue() != zek::TaskState::terminated)
        task.update();

    return task.progressionString.get();
}

//==============================================================================
/** A media directory holding 100 files of 1 MB and the open document "Show.compo" that uses them all. */
class ConsolidationWorld : public BenchmarkDataWorld
{
public:
    ConsolidationWorld()
        : BenchmarkDataWorld ("ConsolidationBenchmark", &fill, std::make_unique<ConsolidationBenchmarkLibrary>())
    {
        document = dynamic_cast<palvo::Document*> (root->getFile (media.getChildFile ("Show.compo"), false));

        if (document != nullptr)
            document->addUser (nullptr);

        if (document == nullptr || ! document->hasContent())
            document = nullptr;
    }

    ~ConsolidationWorld()
    {
        if (document != nullptr)
            document->removeUser (nullptr);
    }

    static void fill (const juce::File& folder)
    {
        juce::MemoryBlock bytes (consolidatedFileBytes);
        juce::Random random (7);
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        juce::StringArray children;
        folder.getChildFile ("Clips").createDirectory();

        for (int i = 0; i < consolidatedFiles; ++i)
        {
            folder.getChildFile ("Clips").getChildFile (consolidatedFileName (i)).replaceWithData (bytes.getData(), bytes.getSize());
            children.add ("=> 'ConsolidationBenchmarkGenerator {file = \"Media/Clips/" + consolidatedFileName (i) + "\"}");
        }

        folder.getChildFile ("Show.compo").replaceWithText ("{content = => 'ConsolidationBenchmarkGenerator {children = {"
                                                            + children.joinIntoString (", ") + "}}}");
    }

    palvo::Document* document = nullptr;
};

void consolidate_againstCopyFileTo (benchmark::State& state)
{
    ConsolidationWorld world;

    if (world.document == nullptr)
    {
        consolidationFailed = true;
        state.SkipWithError ("the document did not open");
        return;
    }

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    int run = 0;

    for (auto _ : state)
    {
        const auto ours = world.home.getChildFile ("Gathered " + juce::String (run));
        const auto reference = world.home.getChildFile ("Copied " + juce::String (run++));
        double oursTime = 0.0, referenceTime = 0.0;

        const auto runOurs = [&]
        {
            auto* task = new palvo::ConsolidateDocumentTask (*world.document, ours);
            const std::unique_ptr<zek::Object, void (*) (zek::Object*)> held (task, [] (zek::Object* o) { o->destroy(); });
            oursTime = zek::benchmarks::secondsOrFailure ([&] { return runTaskToEnd (*task) == "Done (100 data files copied)"; });
        };

        const auto runReference = [&]
        {
            referenceTime = zek::benchmarks::secondsOrFailure ([&]
            {
                if (! reference.createDirectory().wasOk())
                    return false;

                bool copied = true;

                for (int i = 0; i < consolidatedFiles; ++i)
                    copied = world.media.getChildFile ("Clips").getChildFile (consolidatedFileName (i))
                                 .copyFileTo (reference.getChildFile (consolidatedFileName (i))) && copied;

                return copied;
            });
        };

        turns.run (runOurs, runReference);

        const auto whole = ours.getChildFile (consolidatedFileName (consolidatedFiles - 1)).getSize() == (juce::int64) consolidatedFileBytes
                           && ours.getChildFile (".content").existsAsFile();
        ours.deleteRecursively();
        reference.deleteRecursively();

        if (oursTime < 0.0 || referenceTime < 0.0 || ! whole)
        {
            consolidationFailed = true;
            state.SkipWithError (referenceTime < 0.0 ? "the reference did not copy" : "the consolidation did not end whole");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, "consolidate", oursSeconds, "copyFileTo", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

//==============================================================================
/** A media directory of 5,000 small files in 50 folders, its data tree made anew on demand. */
class CacheWorld : public BenchmarkDataWorld
{
public:
    CacheWorld() : BenchmarkDataWorld ("ComputeCacheBenchmark", &fill) {}

    static void fill (const juce::File& folder)
    {
        for (int f = 0; f < cachedFolders; ++f)
        {
            const auto sub = folder.getChildFile ("Folder " + juce::String (f));
            sub.createDirectory();

            for (int i = 0; i < cachedFilesPerFolder; ++i)
                sub.getChildFile ("file " + juce::String (i) + ".dat").replaceWithText ("x");
        }
    }

    /** A new data root over the media folder, with no folder cache left from a previous run. */
    void renew()
    {
        rendering->dataSpace.clear();
        palvo::File::getCentralCacheFolder().deleteRecursively();

        for (const auto& hidden : media.findChildFiles (juce::File::findDirectories, true, ".palvo"))
            hidden.deleteRecursively();

        root = new palvo::DataRootDirectory();
        rendering->dataSpace.setRootObject (root, true);
        root->configuration.addMediaDirectory ("Media", media, false);
        root->applyMediaDirectoriesConfiguration();
    }

    /** Every file and folder below the media folder, as the task lists them. */
    std::vector<juce::File> listAll() const
    {
        std::vector<juce::File> files;

        for (const auto& entry : juce::RangedDirectoryIterator (media, true, "*", juce::File::findFilesAndDirectories))
            files.push_back (entry.getFile());

        return files;
    }
};

void computeCache_againstGetFileLoop (benchmark::State& state)
{
    CacheWorld world;
    const auto files = world.listAll();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;

        const auto runOurs = [&]
        {
            world.renew();
            palvo::ComputeCacheTask task (dynamic_cast<palvo::MediaDirectory&> (world.mediaDirectory()));
            oursTime = zek::benchmarks::secondsOrFailure ([&] { return runTaskToEnd (task) == "Done"; });
        };

        const auto runReference = [&]
        {
            world.renew();
            referenceTime = zek::benchmarks::secondsOrFailure ([&]
            {
                bool found = true;

                for (const auto& path : files)
                {
                    auto* file = world.root->getFile (path, true);
                    found = found && file != nullptr;

                    if (file != nullptr)
                        file->ensureIsUpToDate();
                }

                return found;
            });
        };

        turns.run (runOurs, runReference);

        if (oursTime < 0.0 || referenceTime < 0.0)
        {
            consolidationFailed = true;
            state.SkipWithError (oursTime < 0.0 ? "the cache task did not end with Done" : "the reference did not find every file");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    state.counters["files"] = (double) files.size();
    zek::benchmarks::reportMedianRatio (state, "computeCache", oursSeconds, "getFile_ensureIsUpToDate", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("consolidate/100x1MB", consolidate_againstCopyFileTo)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (15));
    benchmark::RegisterBenchmark ("computeCache/5000", computeCache_againstGetFileLoop)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (15));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (consolidationFailed)
        std::fprintf (stderr, "a task did not end as it should\n");

    return ran && ! consolidationFailed ? 0 : 1;
}
