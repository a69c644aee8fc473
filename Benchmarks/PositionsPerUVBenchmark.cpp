// Stage displays' positions per UV on Mesa's llvmpipe (EGL surfaceless): getPositionsPerUV of a
// display of a 2 x 1 m plane whose source is 1024 x 1024, asked again with nothing changed
// (UnchangedCache: the cached image answers), against the first call after a geometry change (the
// UV pass rendered into the float target and read back, 16 MiB). Target ratio (unchanged over
// first) at most 0.01. Each iteration times the first call, then the unchanged one that follows it; "ratio" is the median of the
// first named over the median of the second. The program fails when the positions are not the
// plane's.
//
// The stage's own drawing (renderStage in simulation against preview) is a second case of this
// program, registered in main beside UnchangedCache.

#include "BenchmarkEngineCompo.h"
#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Network/Service.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{

constexpr int positionsSide = 1024;
bool positionsFailed = false;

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

class PositionsBenchLibrary : public zek::Library
{
public:
    PositionsBenchLibrary()                         { addClass<PositionsBenchDisplayClass> ("PositionsBenchDisplay"); }
    juce::String getLibraryName() const override    { return "PositionsPerUVBenchmark"; }
};

/** The display's source: a canvas of the benchmark's resolution. */
class PositionsBenchSource : public palvo::Element, public palvo::Canvas
{
public:
    glm::vec2 getResolution() const override        { return { (float) positionsSide, (float) positionsSide }; }
    glm::vec2 getSize() const override              { return getResolution(); }
    zek::Object& asObject() override                { return *this; }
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

    PositionsBench() : RendererPassContext ("PositionsPerUVBenchmark", 16, 16, "Benchmark unused pass")
    {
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
        gpu.context->finish();
        return cache != nullptr;
    }

    /** Whether the positions are the plane's at the centre and at the right edge's middle. */
    bool positionsAreThePlanes()
    {
        const auto* cache = display->getPositionsPerUV();

        if (cache == nullptr || cache->image.getWidth() != positionsSide || cache->image.getHeight() != positionsSide)
            return false;

        const auto centre = cache->getInterpolated (positionsSide / 2.0f, positionsSide / 2.0f);
        const auto right = cache->getInterpolated (positionsSide - 1.0f, positionsSide / 2.0f);
        return centre.w == 1.0f && std::abs (centre.x) < 0.005f && std::abs (centre.y) < 0.005f
            && right.w == 1.0f && std::abs (right.x - 1.0f) < 0.005f;
    }
};

void failPositions (benchmark::State& state, const char* message)
{
    positionsFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
void unchangedCacheAgainstFirstCall (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<PositionsBenchLibrary>());
    PositionsBench bench;

    if (bench.problem.isNotEmpty())
        return failPositions (state, bench.problem.toRawUTF8());

    // Once before timing (programs compiled, frame buffer made), then the plane's positions.
    if (! bench.askPositions (true) || ! bench.askPositions (false))
        return failPositions (state, "the display gives no positions");

    if (! bench.positionsAreThePlanes())
        return failPositions (state, "the positions are not those of the plane");

    std::vector<double> unchangedSeconds, firstSeconds;

    // The first call of a pair renders and downloads; the unchanged one follows it, so each timed
    // unchanged call finds the cache the other side just filled.
    for (auto _ : state)
    {
        const auto first = zek::benchmarks::secondsOrFailure ([&] { return bench.askPositions (true); });
        const auto unchanged = zek::benchmarks::secondsOrFailure ([&] { return bench.askPositions (false); });

        if (first < 0.0 || unchanged < 0.0)
            return failPositions (state, "the display gave no positions");

        unchangedSeconds.push_back (unchanged);
        firstSeconds.push_back (first);
        state.SetIterationTime (unchanged);
    }

    zek::benchmarks::reportMedianRatio (state, "unchanged_cache", unchangedSeconds, "first_call_render_and_download", firstSeconds,
                                        zek::benchmarks::microseconds);

    if (! bench.positionsAreThePlanes())
        failPositions (state, "after the timing, the positions are not those of the plane");
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("PositionsPerUV/UnchangedCache/1024x1024", unchangedCacheAgainstFirstCall)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (positionsFailed)
        std::fprintf (stderr, "the positions-per-UV benchmark could not render, or rendered other positions than the plane's\n");

    return ran && ! positionsFailed ? 0 : 1;
}
