// A rebuild of a pipeline of 100 content maps, 100 processor compos and 100 video outputs (one per
// configured output device of the engine, each showing a map), against a plain visitor walk of the
// same elements: the pipeline with its maps, compos and stage, then each output. The rebuild forgets
// what the invalidator observed, declares everything it reads again, matches every output with the
// configured devices, walks the compos for their incoming connections and sets the per-server flags;
// nothing is created or deleted after the first. Each iteration times one rebuild and one walk, in
// turn first; "ratio" is the median of the rebuild over the median of the walk. Target at most 4.
// The program fails when the rebuild does not keep exactly the 100 outputs.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

constexpr int pipelineBuildCount = 100;
bool pipelineBuildFailed = false;

template <class T>
T* makePipelineBuildObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

/** Counts the elements it meets, walking inactive ones too (as the build does). */
class PipelineBuildCountingVisitor : public palvo::AllElementVisitor
{
public:
    bool visitsInactiveElements() override          { return true; }
    void onElement (palvo::Element&) override       { ++count; }
    int count = 0;
};

/** A rendering service current on the thread, its engine with the configured outputs, and a data
    root holding the pipeline. */
struct PipelineBuildBench
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    palvo::Engine* engine = new palvo::Engine();
    palvo::DataRootDirectory* root = new palvo::DataRootDirectory();
    palvo::Pipeline* pipeline = nullptr;
    juce::String problem;

    PipelineBuildBench()
    {
        service.engineSpace.setRootObject (engine, true);
        service.dataSpace.setRootObject (root, true);
        pipeline = makePipelineBuildObject<palvo::Pipeline> ("Pipeline");

        if (pipeline == nullptr)
        {
            problem = "no pipeline could be made";
            return;
        }

        pipeline->setParent (root);

        for (int i = 0; i < pipelineBuildCount; ++i)
        {
            auto* configuration = new palvo::VideoOutputDeviceConfiguration();
            configuration->name.set ("Output " + juce::String (i).paddedLeft ('0', 3));
            engine->configuration.additionalVideoOutputs.append (configuration, false);

            pipeline->addContentMap (320, 180);

            if (auto* compo = makePipelineBuildObject<palvo::ProcessorCompo> ("ProcessorCompo"))
                pipeline->processors.append (compo, false);
        }

        pipeline->rebuild();

        if (pipeline->outputs.getNumElements() != pipelineBuildCount || pipeline->processors.getNumElements() != pipelineBuildCount)
        {
            problem = "the first build did not make one output per configured device";
            return;
        }

        for (int i = 0; i < pipelineBuildCount; ++i)
            if (auto* output = dynamic_cast<palvo::VideoOutput*> (pipeline->outputs.getElement (i)))
                if (auto* map = dynamic_cast<palvo::ContentMap*> (pipeline->contentMaps.getElement (i)))
                    output->source.set (&map->rasterizer, false);
    }

    ~PipelineBuildBench()
    {
        if (pipeline != nullptr)
        {
            pipeline->setParent (nullptr);
            delete pipeline;
        }

        service.dataSpace.clear();
        service.engineSpace.clear();
    }

    bool rebuild()
    {
        pipeline->rebuild();
        return pipeline->outputs.getNumElements() == pipelineBuildCount;
    }

    bool walk()
    {
        PipelineBuildCountingVisitor visitor;
        palvo::acceptElement (*pipeline, visitor);

        for (auto* output : pipeline->outputs.getElements())
            palvo::acceptElement (*dynamic_cast<palvo::Element*> (output), visitor);

        benchmark::DoNotOptimize (visitor.count);
        return visitor.count > 3 * pipelineBuildCount;
    }
};

void failPipelineBuild (benchmark::State& state, const char* message)
{
    pipelineBuildFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

void rebuildAgainstWalk (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel;
    PipelineBuildBench bench;

    if (bench.problem.isNotEmpty())
        return failPipelineBuild (state, bench.problem.toRawUTF8());

    std::vector<double> rebuildSeconds, walkSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.rebuild(); }, [&] { return bench.walk(); },
                                               rebuildSeconds, walkSeconds))
            return failPipelineBuild (state, "a rebuild did not keep the outputs, or the walk met too few elements");

    zek::benchmarks::reportMedianRatio (state, "rebuild", rebuildSeconds, "walk", walkSeconds, zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("PipelineBuild/RebuildAgainstWalk", rebuildAgainstWalk)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (pipelineBuildFailed)
        std::fprintf (stderr, "the pipeline build did not keep its outputs\n");

    return ran && ! pipelineBuildFailed ? 0 : 1;
}
