// A project document (".project") of 200 content maps and 200 video outputs, opened as the engine
// opens the project of its session: ProjectDocument::load (the State file read under the document's
// name, the root element set loading, the content loaded into a Project with its pipeline and master
// scene, the errors of an untrusted file watched), against the reference, zek's plain import of the
// same file into an untyped object: zek::State::readFromFile followed by zek::loadObjectFromState of
// its "content" entry into a zek::StateObject (which keeps the value tree as it is, with no class of
// its own behind it). Each iteration times both, in turn first, and drops both results untimed.
// "ratio" is the median of the first over the median of the second (target: at most 2). Beside them,
// untimed in the iteration's figure, the same file read and its content loaded by zek's generic typed
// import into an owned pointer of the same data space ("ratio_to_typed_import": what the project
// document adds to building the same objects). The program fails when the project does not come back
// whole.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/VideoOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

constexpr int numContentMaps = 200;
constexpr int numOutputs = 200;
bool projectLost = false;

/** The data tree whose media directory holds "Show.project", written once from a project made here. */
class ProjectWorld : public BenchmarkDataWorld
{
public:
    ProjectWorld() : BenchmarkDataWorld ("ProjectLoadBenchmark", [] (const juce::File&) {})
    {
        auto& context = rendering->getExecutionContext();
        auto* project = dynamic_cast<palvo::Project*> (zek::findClass ("Project")->createObject());
        fill (*project);

        auto* made = palvo::Document::createForElement (*project, "Show", &root->unsavedDocuments);
        root->unsavedDocuments.append (made, true);
        file = media.getChildFile ("Show.project");
        const auto written = made->createDocumentState();
        written != nullptr && written->writeToFile (context, file);
        root->unsavedDocuments.remove (made, true);

        document = dynamic_cast<palvo::ProjectDocument*> (root->getFile (file, false));
    }

    static bool isWhole (const zek::Object* content)
    {
        auto* project = dynamic_cast<const palvo::Project*> (content);
        return project != nullptr && project->pipeline.contentMaps.getNumElements() == numContentMaps
                 && project->pipeline.outputs.getNumElements() == numOutputs;
    }

    juce::File file;
    palvo::ProjectDocument* document = nullptr;

private:
    static void fill (palvo::Project& project)
    {
        for (int i = 0; i < numContentMaps; ++i)
        {
            auto* map = dynamic_cast<palvo::ContentMap*> (zek::findClass ("ContentMap")->createObject());
            map->label.set ("Map " + juce::String (i));
            project.pipeline.contentMaps.append (map, false);
        }

        palvo::RemoteMachineSelector thisMachine;

        for (int i = 0; i < numOutputs; ++i)
            if (auto* output = project.pipeline.createVideoOutput (thisMachine, "Output " + juce::String (i)))
                output->label.set ("Output " + juce::String (i));
    }
};

void loadAgainstPlainImport (benchmark::State& state)
{
    ProjectWorld world;
    auto& context = world.rendering->getExecutionContext();
    std::vector<double> oursSeconds, referenceSeconds, typedSeconds;
    zek::ObjectOwnedPointer typedHolder;
    typedHolder.setParent (world.root);
    zek::benchmarks::AlternatingOrder turns;

    if (world.document == nullptr || ! world.file.existsAsFile())
    {
        projectLost = true;
        state.SkipWithError ("the project was not written");
        return;
    }

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            zek::SuccessStatus status;
            ours = zek::benchmarks::secondsOrFailure ([&] { return world.document->load (status); });

            if (ours >= 0.0 && ! ProjectWorld::isWhole (world.document->getContent()))
                ours = -1.0;

            world.document->content.set (nullptr, true);
        };

        const auto runReference = [&]
        {
            zek::StateObject untyped;
            reference = zek::benchmarks::secondsOrFailure ([&]
            {
                auto read = zek::State::readFromFile (context, world.file);
                auto entry = read != nullptr ? read->findVariableValue ("content") : zek::StatePtr();
                return entry != nullptr && zek::loadObjectFromState (untyped, context, entry, false);
            });

            if (reference >= 0.0 && untyped.getState() == nullptr)
                reference = -1.0;
        };

        turns.run (runOurs, runReference);

        const auto typed = zek::benchmarks::secondsOrFailure ([&]
        {
            auto read = zek::State::readFromFile (context, world.file);
            auto entry = read != nullptr ? read->findVariableValue ("content") : zek::StatePtr();
            return entry != nullptr && zek::loadObjectFromState (typedHolder, context, entry, false)
                     && ProjectWorld::isWhole (typedHolder.get());
        });
        typedHolder.set (nullptr, true);

        if (ours < 0.0 || reference < 0.0 || typed < 0.0)
        {
            projectLost = true;
            state.SkipWithError (ours < 0.0 ? "the project did not load whole" : "a reference did not import the file");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        typedSeconds.push_back (typed);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "project_load", oursSeconds, "plain_state_import", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    const auto typedMedian = zek::benchmarks::median (typedSeconds);
    state.counters["typed_import_median_ms"] = 1000.0 * typedMedian;
    state.counters["ratio_to_typed_import"] = typedMedian > 0.0 ? zek::benchmarks::median (oursSeconds) / typedMedian : 0.0;
    state.counters["file_kb"] = (double) world.file.getSize() / 1024.0;
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("ProjectLoad/200maps_200outputs", loadAgainstPlainImport)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (projectLost)
        std::fprintf (stderr, "the project did not come back whole\n");

    return ran && ! projectLost ? 0 : 1;
}
