// A project document (".project") of content maps and video outputs (200 and 200, and two lopsided
// shapes), opened as the engine opens the project of its session: ProjectDocument::load (the State
// file read under the document's name, the root element set loading, the content loaded into a
// Project with its pipeline and master scene, the errors of an untrusted file watched), against the
// reference, zek's plain import of the same file into an untyped object: zek::State::readFromFile
// followed by zek::loadObjectFromState of its "content" entry into an untyped owned pointer of the
// same data space, which builds the same objects by their classes and nothing more. Each iteration
// times both, in turn first, and drops both results untimed. "ratio" is the median of the first over
// the median of the second (target: at most 2). Beside them, untimed in the iteration's figure, the
// same entry copied as a bare value tree into a zek::StateObject ("state_tree_median_ms"): what
// reading the file costs before any object is built. The program fails when the project does not
// come back whole.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

bool projectLost = false;

/** The data tree whose media directory holds "Show.project", written once from a project made here. */
class ProjectWorld : public BenchmarkDataWorld
{
public:
    ProjectWorld (int maps, int outputs)
        : BenchmarkDataWorld ("ProjectLoadBenchmark", [] (const juce::File&) {}), numContentMaps (maps), numOutputs (outputs)
    {
        auto& context = rendering->getExecutionContext();
        auto* project = dynamic_cast<palvo::Project*> (zek::findClass ("Project")->createObject());
        fill (*project, numContentMaps, numOutputs);

        auto* made = palvo::Document::createForElement (*project, "Show", &root->unsavedDocuments);
        root->unsavedDocuments.append (made, true);
        file = media.getChildFile ("Show.project");
        const auto written = made->createDocumentState();
        written != nullptr && written->writeToFile (context, file);
        root->unsavedDocuments.remove (made, true);

        document = dynamic_cast<palvo::ProjectDocument*> (root->getFile (file, false));
    }

    bool isWhole (const zek::Object* content) const
    {
        auto* project = dynamic_cast<const palvo::Project*> (content);
        return project != nullptr && project->pipeline.contentMaps.getNumElements() == numContentMaps
                 && project->pipeline.outputs.getNumElements() == numOutputs;
    }

    const int numContentMaps, numOutputs;
    juce::File file;
    palvo::ProjectDocument* document = nullptr;

private:
    static void fill (palvo::Project& project, int numContentMaps, int numOutputs)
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
    ProjectWorld world ((int) state.range (0), (int) state.range (1));
    auto& context = world.rendering->getExecutionContext();
    std::vector<double> oursSeconds, referenceSeconds, treeSeconds;
    zek::ObjectOwnedPointer untypedHolder;
    untypedHolder.setParent (world.root);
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

            if (ours >= 0.0 && ! world.isWhole (world.document->getContent()))
                ours = -1.0;

            world.document->content.set (nullptr, true);
        };

        const auto runReference = [&]
        {
            reference = zek::benchmarks::secondsOrFailure ([&]
            {
                auto read = zek::State::readFromFile (context, world.file);
                auto entry = read != nullptr ? read->findVariableValue ("content") : zek::StatePtr();
                return entry != nullptr && zek::loadObjectFromState (untypedHolder, context, entry, false)
                         && world.isWhole (untypedHolder.get());
            });
            untypedHolder.set (nullptr, true);
        };

        turns.run (runOurs, runReference);

        zek::StateObject tree;
        const auto treeCopy = zek::benchmarks::secondsOrFailure ([&]
        {
            auto read = zek::State::readFromFile (context, world.file);
            auto entry = read != nullptr ? read->findVariableValue ("content") : zek::StatePtr();
            return entry != nullptr && zek::loadObjectFromState (tree, context, entry, false) && tree.getState() != nullptr;
        });

        if (ours < 0.0 || reference < 0.0 || treeCopy < 0.0)
        {
            projectLost = true;
            state.SkipWithError (ours < 0.0 ? "the project did not load whole" : "a reference did not import the file");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        treeSeconds.push_back (treeCopy);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "project_load", oursSeconds, "plain_state_import", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    state.counters["state_tree_median_ms"] = 1000.0 * zek::benchmarks::median (treeSeconds);
    state.counters["file_kb"] = (double) world.file.getSize() / 1024.0;
}

} // namespace

int main (int argc, char** argv)
{
    // Content maps and outputs: balanced, then mostly maps, then mostly outputs.
    benchmark::RegisterBenchmark ("ProjectLoad", loadAgainstPlainImport)
        ->Args ({ 200, 200 })->Args ({ 600, 10 })->Args ({ 10, 600 })
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (projectLost)
        std::fprintf (stderr, "the project did not come back whole\n");

    return ran && ! projectLost ? 0 : 1;
}
