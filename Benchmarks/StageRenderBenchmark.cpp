// A stage of 50 test displays drawn on Mesa's llvmpipe (EGL surfaceless), 64 x 64: renderStage in
// simulation (the lights gathered from the stage, here the default light, pushed and popped around
// the drawing) against the same stage in preview (no light). Target ratio at most 1.5. Each display
// fills its quad, placed in a row across the view, with one colour; each iteration times both sides,
// in turn first; "ratio" is the median of the simulation's drawing over the median of the preview's.
// The program fails when a drawing's centre pixel does not show the displays' colour.

#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int stageRenderSide = 64;
constexpr int stageRenderDisplays = 50;
bool stageRenderFailed = false;

constexpr std::array<int, 4> displayTexel { 255, 128, 0, 255 };

/** A display that fills the standard quad through its world matrix in one colour. */
class StageRenderBenchDisplay : public palvo::StageDisplay
{
public:
    palvo::Geometry* getGeometry() override            { return nullptr; }
    int getSide() override                              { return 2; }
    juce::int64 getGeometryVersion() override           { return 0; }

    int renderOnStage (palvo::GraphicsRenderer& renderer, palvo::StageRenderingContext&) override
    {
        renderer.pushModelMatrix (worldMatrix.getMatrix());

        if (renderer.beginDrawWithColor ({ displayTexel[0] / 255.0f, displayTexel[1] / 255.0f, displayTexel[2] / 255.0f, 1.0f }))
        {
            renderer.drawQuad();
            renderer.endDraw();
        }

        renderer.popModelMatrix();
        return 1;
    }
};

class StageRenderBenchDisplayClass : public zek::CppClassOf<StageRenderBenchDisplay, StageRenderBenchDisplayClass>
{ public: StageRenderBenchDisplayClass() : CppClassOf ({ "StageDisplay", false, {}, {} }) {} };

class StageRenderBenchLibrary : public zek::Library
{
public:
    StageRenderBenchLibrary()                       { addClass<StageRenderBenchDisplayClass> ("StageRenderBenchDisplay"); }
    juce::String getLibraryName() const override    { return "StageRenderBenchmark"; }
};

template <class T>
T* makeStageRenderObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

/** A rendering service current on the thread with an engine, as the stage's elements expect. */
struct StageRenderBenchEngine
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };

    StageRenderBenchEngine()     { service.engineSpace.setRootObject (new palvo::Engine(), true); }
    ~StageRenderBenchEngine()    { service.engineSpace.clear(); }
};

/** The pass, the stage of 50 displays and the options of both modes. */
struct StageRenderBench : StageRenderBenchEngine, zek::benchmarks::RendererPassContext
{
    std::unique_ptr<palvo::GroupStageElement> stage;
    palvo::StageRenderingOptions simulation, preview;
    juce::int64 frame = 0;

    StageRenderBench()
        : RendererPassContext ("StageRenderBenchmark", stageRenderSide, stageRenderSide, "Benchmark stage pass")
    {
        if (problem.isNotEmpty())
            return;

        service.standardResources.set (&resources, false);
        stage.reset (makeStageRenderObject<palvo::GroupStageElement> ("GroupStageElement"));

        if (stage == nullptr)
        {
            problem = "no stage group";
            return;
        }

        // The unit quads, shifted a little further right one after the other, all over the centre.
        for (int i = 0; i < stageRenderDisplays; ++i)
        {
            auto* display = makeStageRenderObject<StageRenderBenchDisplay> ("StageRenderBenchDisplay");

            if (display == nullptr)
            {
                problem = "no test display";
                return;
            }

            if (auto* placement = dynamic_cast<palvo::PositionOrientation3dPlacement*> (display->placement.get()))
                placement->position.setComponents (-0.5 + 1.0 * i / stageRenderDisplays, -0.25, 0.0);

            stage->elements.append (display, false);
        }

        stage->updateWorldMatrices();
        simulation.renderingMode.setValue (palvo::StageRenderingMode::simulation);
        preview.renderingMode.setValue (palvo::StageRenderingMode::preview);
    }

    ~StageRenderBench()
    {
        stage.reset();
        // The resources are the pass context's: the service only borrowed them.
        service.standardResources.release();
    }

    /** The stage drawn with options into the pass cleared to transparent black, finished on the
        card. False when the pass could not begin. */
    bool runPass (palvo::StageRenderingOptions& options)
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        palvo::renderStage (*stage, *pass.getGraphicsRenderer(), options, nullptr, false, false);
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    bool centreShowsTheDisplays()
    {
        return zek::benchmarks::passPixelIs (gl(), pass, stageRenderSide / 2, stageRenderSide / 2, displayTexel);
    }
};

void failStageRender (benchmark::State& state, const char* message)
{
    stageRenderFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

void simulationAgainstPreview (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<StageRenderBenchLibrary>());
    StageRenderBench bench;

    if (bench.problem.isNotEmpty())
        return failStageRender (state, bench.problem.toRawUTF8());

    if (! bench.runPass (bench.simulation) || ! bench.centreShowsTheDisplays())
        return failStageRender (state, "the simulation's drawing does not show the displays");

    if (! bench.runPass (bench.preview) || ! bench.centreShowsTheDisplays())
        return failStageRender (state, "the preview's drawing does not show the displays");

    std::vector<double> simulationSeconds, previewSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.runPass (bench.simulation); },
                                               [&] { return bench.runPass (bench.preview); }, simulationSeconds, previewSeconds))
            return failStageRender (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "simulation", simulationSeconds, "preview", previewSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["displays"] = stageRenderDisplays;
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("StageRender/RenderStage/SimulationAgainstPreview", simulationAgainstPreview)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (stageRenderFailed)
        std::fprintf (stderr, "the stage could not be drawn, or did not show its displays\n");

    return ran && ! stageRenderFailed ? 0 : 1;
}
