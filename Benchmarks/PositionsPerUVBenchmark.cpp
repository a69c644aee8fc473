// A stage on Mesa's llvmpipe (EGL surfaceless), two cases.
//
// StageRender: a stage of 5, then 50 test displays drawn 64 x 64, renderStage in simulation (the lights
// gathered from the stage, here the default light, pushed and popped around the drawing) against the
// same stage in preview (no light). Target ratio at most 1.5. Each display fills its quad, placed in a
// row across the view, with one colour; each iteration times both sides, in turn first. The case
// fails when a drawing's centre pixel does not show the displays' colour.
//
// PositionsPerUV: getPositionsPerUV of a display of a 2 x 1 m plane whose source is 256 x 256, then
// 1024 x 1024, asked again with nothing changed (the cached image answers), against the first call after a
// geometry change (the UV pass rendered into the float target and read back, 16 MiB at 1024). Target ratio
// at most 0.01. Each iteration times the first call, then the unchanged one that follows it. The case
// fails when the positions are not the plane's.
//
// "ratio" is the median of the first side named over the median of the second.

#include "BenchmarkEngineCompo.h"
#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Type/PrimitiveType.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Network/Service.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

bool stageFailed = false;

void failStage (benchmark::State& state, const char* message)
{
    stageFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================

constexpr int stageRenderSide = 64;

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

/** A rendering service current on the thread with an engine, as the stage's elements expect. */
struct StageRenderBenchEngine
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };

    StageRenderBenchEngine()     { service.engineSpace.setRootObject (new palvo::Engine(), true); }
    ~StageRenderBenchEngine()    { service.engineSpace.clear(); }
};

/** The pass, the stage of the case's displays and the options of both modes. */
struct StageRenderBench : StageRenderBenchEngine, zek::benchmarks::RendererPassContext
{
    std::unique_ptr<palvo::GroupStageElement> stage;
    palvo::StageRenderingOptions simulation, preview;
    juce::int64 frame = 0;

    explicit StageRenderBench (int displays)
        : RendererPassContext ("PositionsPerUVBenchmark", stageRenderSide, stageRenderSide, "Benchmark stage pass")
    {
        if (problem.isNotEmpty())
            return;

        service.standardResources.set (&resources, false);
        stage.reset (zek::benchmarks::makeObjectOfClass<palvo::GroupStageElement> ("GroupStageElement"));

        if (stage == nullptr)
        {
            problem = "no stage group";
            return;
        }

        // The unit quads, shifted a little further right one after the other, all over the centre.
        for (int i = 0; i < displays; ++i)
        {
            auto* display = zek::benchmarks::makeObjectOfClass<StageRenderBenchDisplay> ("StageRenderBenchDisplay");

            if (display == nullptr)
            {
                problem = "no test display";
                return;
            }

            if (auto* placement = dynamic_cast<palvo::PositionOrientation3dPlacement*> (display->placement.get()))
                placement->position.setComponents (-0.5 + 1.0 * i / displays, -0.25, 0.0);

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

//==============================================================================


/** A display of a plane of 2 x 1 m at z = 0, its UV square over the whole plane, whose geometry
    version the benchmark steps. */
class PositionsBenchDisplay : public palvo::StageDisplay
{
public:
    PositionsBenchDisplay()
    {
        plane.addPrimitive ("Triangles", graphics::PrimitiveType::triangles, 6);

        for (auto uv : { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (1, 1), glm::vec2 (0, 1) })
            plane.addVertex ({ uv.x * 2.0f - 1.0f, uv.y - 0.5f, 0.0f }, { 0.0f, 0.0f, 1.0f }, uv);

        for (juce::uint32 index : { 0u, 1u, 2u, 0u, 2u, 3u })
            plane.addIndex (index);
    }

    palvo::Geometry* getGeometry() override         { return &plane; }
    int getSide() override                          { return palvo::SurfaceSide::both; }
    juce::int64 getGeometryVersion() override       { return version; }

    palvo::OwnedBufferArrayGeometry plane;
    juce::int64 version = 1;
};

class PositionsBenchDisplayClass : public zek::CppClassOf<PositionsBenchDisplay, PositionsBenchDisplayClass>
{ public: PositionsBenchDisplayClass() : CppClassOf ({ "StageDisplay", false, {}, {} }) {} };

/** The display's source: a square canvas of the case's side. */
class PositionsBenchSource : public palvo::Element, public palvo::Canvas
{
public:
    glm::vec2 getResolution() const override        { return { (float) side, (float) side }; }
    glm::vec2 getSize() const override              { return getResolution(); }
    zek::Object& asObject() override                { return *this; }

    int side = 1024;
};

//==============================================================================
/** The context and its resources, a rendering service with an engine, and the display at the root
    of its data space, updated at frame 30 (so that it gives positions), its positions pass on the
    benchmark's context. */
struct PositionsBench : zek::benchmarks::RendererPassContext
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    palvo::Engine* engine = nullptr;
    PositionsBenchDisplay* display = nullptr;
    PositionsBenchSource source;

    explicit PositionsBench (int sideToUse) : RendererPassContext ("PositionsPerUVBenchmark", 16, 16, "Benchmark unused pass")
    {
        source.side = sideToUse;

        if (problem.isNotEmpty())
            return;

        engine = new palvo::Engine();
        service.engineSpace.setRootObject (engine, true);
        display = zek::benchmarks::makeObjectOfClass<PositionsBenchDisplay> ("PositionsBenchDisplay");

        if (display == nullptr)
        {
            problem = "the display could not be made";
            return;
        }

        display->source.set (&source, false);
        display->positions.initialize (gpu.context.get(), *display);
        service.dataSpace.setRootObject (display, true);
        display->attachToEngine (engine, true);

        auto* renderer = display->positions.renderer.getGraphicsRenderer();

        if (renderer == nullptr)
        {
            problem = "the positions pass has no renderer";
            return;
        }

        renderer->setStandardResources (&resources);
        renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
        engine->renderingContext.frameInformation.number.setValue (palvo::StageDisplay::framesBeforePositions);
        engine->renderingContext.updateElements();
    }

    ~PositionsBench()
    {
        if (display != nullptr)
            display->positions.release();

        service.dataSpace.clear();
        service.engineSpace.clear();
    }

    /** getPositionsPerUV after a change of geometry when asked, the card finished; false without
        positions. */
    bool askPositions (bool change)
    {
        if (change)
            ++display->version;

        const auto* cache = display->getPositionsPerUV();

        // A pass that renders is finished on the card within its time; an answer from the cache
        // gives the card nothing to do, and waiting on it would time the driver's round trip.
        if (change)
            gpu.context->finish();

        return cache != nullptr;
    }

    /** Whether the positions are the plane's at the centre and at the right edge's middle. */
    bool positionsAreThePlanes()
    {
        const auto* cache = display->getPositionsPerUV();
        const int side = source.side;

        if (cache == nullptr || cache->image.getWidth() != side || cache->image.getHeight() != side)
            return false;

        // Within a texel and a half of the plane's 2 m width: a texel holds the position at its centre.
        const float tolerance = 1.5f * 2.0f / (float) side;
        const auto centre = cache->getInterpolated (side / 2.0f, side / 2.0f);
        const auto right = cache->getInterpolated (side - 1.0f, side / 2.0f);
        return centre.w == 1.0f && std::abs (centre.x) < tolerance && std::abs (centre.y) < tolerance
            && right.w == 1.0f && std::abs (right.x - 1.0f) < tolerance;
    }
};

//==============================================================================
class StageBenchLibrary : public zek::Library
{
public:
    StageBenchLibrary()
    {
        addClass<StageRenderBenchDisplayClass> ("StageRenderBenchDisplay");
        addClass<PositionsBenchDisplayClass> ("PositionsBenchDisplay");
    }

    juce::String getLibraryName() const override    { return "PositionsPerUVBenchmark"; }
};

void simulationAgainstPreview (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<StageBenchLibrary>());
    StageRenderBench bench ((int) state.range (0));

    if (bench.problem.isNotEmpty())
        return failStage (state, bench.problem.toRawUTF8());

    if (! bench.runPass (bench.simulation) || ! bench.centreShowsTheDisplays())
        return failStage (state, "the simulation's drawing does not show the displays");

    if (! bench.runPass (bench.preview) || ! bench.centreShowsTheDisplays())
        return failStage (state, "the preview's drawing does not show the displays");

    std::vector<double> simulationSeconds, previewSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.runPass (bench.simulation); },
                                               [&] { return bench.runPass (bench.preview); }, simulationSeconds, previewSeconds))
            return failStage (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "simulation", simulationSeconds, "preview", previewSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["displays"] = (double) state.range (0);
}

void unchangedCacheAgainstFirstCall (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<StageBenchLibrary>());
    PositionsBench bench ((int) state.range (0));

    if (bench.problem.isNotEmpty())
        return failStage (state, bench.problem.toRawUTF8());

    // Once before timing (programs compiled, frame buffer made), then the plane's positions.
    if (! bench.askPositions (true) || ! bench.askPositions (false))
        return failStage (state, "the display gives no positions");

    if (! bench.positionsAreThePlanes())
        return failStage (state, "the positions are not those of the plane");

    std::vector<double> unchangedSeconds, firstSeconds;

    // The first call of a pair renders and downloads; the unchanged one follows it, so each timed
    // unchanged call finds the cache the other side just filled.
    for (auto _ : state)
    {
        const auto first = zek::benchmarks::secondsOrFailure ([&] { return bench.askPositions (true); });
        const auto unchanged = zek::benchmarks::secondsOrFailure ([&] { return bench.askPositions (false); });

        if (first < 0.0 || unchanged < 0.0)
            return failStage (state, "the display gave no positions");

        unchangedSeconds.push_back (unchanged);
        firstSeconds.push_back (first);
        state.SetIterationTime (unchanged);
    }

    zek::benchmarks::reportMedianRatio (state, "unchanged_cache", unchangedSeconds, "first_call_render_and_download", firstSeconds,
                                        zek::benchmarks::microseconds);

    if (! bench.positionsAreThePlanes())
        failStage (state, "after the timing, the positions are not those of the plane");
}


} // namespace

int main (int argc, char** argv)
{
    // A few displays and a crowd of them; a small source and a large one.
    benchmark::RegisterBenchmark ("StageRender/RenderStage/SimulationAgainstPreview", simulationAgainstPreview)
        ->ArgName ("displays")->Arg (5)->Arg (50)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));
    benchmark::RegisterBenchmark ("PositionsPerUV/UnchangedCache", unchangedCacheAgainstFirstCall)
        ->ArgName ("side")->Arg (256)->Arg (1024)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (stageFailed)
        std::fprintf (stderr, "the stage could not be drawn or did not show its displays, or its positions per UV were not the plane's\n");

    return ran && ! stageFailed ? 0 : 1;
}
