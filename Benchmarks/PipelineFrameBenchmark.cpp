// One pipeline frame on Mesa's llvmpipe (EGL surfaceless): a scene of one texture layer aimed at the
// root area of one 1920 x 1080 content map, through the scene's pipeline renderer, each frame a new
// frame number of the engine the scene works for (processFrame, then the map's texture asked for and
// the card finished):
// - UnchangedCache: a frame in which nothing of the scene or the map changed (the renderer finds the
//   version it rendered last and keeps the texture) against a frame that must render (the map's
//   record reset first). Target ratio (unchanged over render) at most 0.05.
// - TwoSources: two sources asking for the map's texture in the same frame that renders it, against
//   one. Target ratio at most 1.05.
// Each iteration times both sides, in turn first; "ratio" is the median of the first named over the
// median of the second. After the timing the map's centre pixel is read: the program fails when it
// does not show the texture's colour.

#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int pipelineFrameWidth = 1920;
constexpr int pipelineFrameHeight = 1080;
constexpr int pipelineFrameTextureSide = 64;
bool pipelineFrameFailed = false;

constexpr std::array<int, 4> pipelineFrameTexel { 153, 77, 38, 255 };

class PipelineFrameBenchLibrary : public zek::Library
{
public:
    PipelineFrameBenchLibrary()                     { addClass<zek::benchmarks::BenchmarkTextureGeneratorClass> ("PipelineFrameBenchGenerator"); }
    juce::String getLibraryName() const override    { return "PipelineFrameBenchmark"; }
};

template <class T>
T* makePipelineFrameObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

/** A rendering service current on the thread with an engine, whose frames the benchmark steps. */
struct PipelineFrameBenchEngine
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    palvo::Engine* engine = new palvo::Engine();

    PipelineFrameBenchEngine()     { service.engineSpace.setRootObject (engine, true); }
    ~PipelineFrameBenchEngine()    { service.engineSpace.clear(); }
};

/** The context, the texture, the content map and the scene of one layer aimed at the map, with the
    scene's pipeline renderer. */
struct PipelineFrameBench : PipelineFrameBenchEngine, zek::benchmarks::RendererPassContext
{
    std::unique_ptr<zek::benchmarks::TexelTexture> texel;
    std::unique_ptr<palvo::ContentMap> map;
    std::unique_ptr<palvo::Scene> scene;
    std::unique_ptr<palvo::PipelineRenderer> renderer;
    juce::int64 frame = 0;

    PipelineFrameBench()
        : RendererPassContext ("PipelineFrameBenchmark", pipelineFrameTextureSide, pipelineFrameTextureSide, "Benchmark pass")
    {
        if (problem.isNotEmpty())
            return;

        service.standardResources.set (&resources, false);
        texel = std::make_unique<zek::benchmarks::TexelTexture> (*gpu.context, pipelineFrameTextureSide, pipelineFrameTexel);
        map.reset (makePipelineFrameObject<palvo::ContentMap> ("ContentMap"));
        scene.reset (makePipelineFrameObject<palvo::Scene> ("Scene"));
        auto* layer = makePipelineFrameObject<palvo::TextureLayer> ("TextureLayer");
        auto* generator = makePipelineFrameObject<zek::benchmarks::BenchmarkTextureGenerator> ("PipelineFrameBenchGenerator");
        auto* textureRenderer = makePipelineFrameObject<palvo::SingleTextureRenderer> ("SingleTextureRenderer");

        if (! texel->isMade() || map == nullptr || scene == nullptr || layer == nullptr || generator == nullptr || textureRenderer == nullptr)
        {
            delete layer;
            delete generator;
            delete textureRenderer;
            problem = "the texture, the map, the scene or its layer could not be made";
            return;
        }

        map->rasterizer.resolution.setSize (pipelineFrameWidth, pipelineFrameHeight);
        generator->texture = texel->texture.get();
        generator->side = pipelineFrameTextureSide;
        layer->generator.set (generator, true);
        textureRenderer->target.setSceneTarget (&map->rootArea);
        layer->renderer.set (textureRenderer, true);
        scene->layers.append (layer, true);
        renderer = std::make_unique<palvo::PipelineRenderer> (gpu.context.get(), scene.get());
    }

    ~PipelineFrameBench()
    {
        if (gpu.context == nullptr)
            return;

        renderer.reset();
        scene.reset();
        map.reset();
        texel.reset();
        service.standardResources.release();
    }

    /** The next frame: the engine's frame number moved, the renderer's frame step, the map's record
        reset first when the frame must render, then asks sources for the map's texture, and the
        card finished. False when a source got no texture. */
    bool runFrame (bool mustRender, int asks)
    {
        auto& information = engine->renderingContext.frameInformation;
        information.number.setValue (information.number.getValue() + 1);
        renderer->processFrame (++frame, false);

        if (mustRender)
            renderer->resetRasterizerInfo (map->rasterizer);

        auto ok = true;

        for (int i = 0; i < asks; ++i)
            ok = renderer->getRasterizerTexture (map->rasterizer) != nullptr && ok;

        gpu.context->finish();
        return ok;
    }

    bool mapShowsTheTexel()
    {
        return zek::benchmarks::passPixelIs (gl(), renderer->getRasterizerInfo (map->rasterizer).frameBufferRenderer,
                                             pipelineFrameWidth / 2, pipelineFrameHeight / 2, pipelineFrameTexel);
    }
};

void failPipelineFrame (benchmark::State& state, const char* message)
{
    pipelineFrameFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
/** What one side of a comparison does each frame: whether the map must render, and how many sources ask. */
struct PipelineFrameSide
{
    const char* name;
    bool mustRender;
    int asks;
};

/** Times the two sides' frames on the same bench, in turn first, and reports their median ratio. */
void compareFrames (benchmark::State& state, PipelineFrameSide first, PipelineFrameSide second)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<PipelineFrameBenchLibrary>());
    PipelineFrameBench bench;

    if (bench.problem.isNotEmpty())
        return failPipelineFrame (state, bench.problem.toRawUTF8());

    if (! bench.runFrame (true, 1) || ! bench.mapShowsTheTexel())
        return failPipelineFrame (state, "the map's first frame does not show the texture");

    std::vector<double> firstSeconds, secondSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.runFrame (first.mustRender, first.asks); },
                                               [&] { return bench.runFrame (second.mustRender, second.asks); }, firstSeconds, secondSeconds))
            return failPipelineFrame (state, "a frame gave no texture");

    zek::benchmarks::reportMedianRatio (state, first.name, firstSeconds, second.name, secondSeconds, zek::benchmarks::microseconds);

    if (! bench.mapShowsTheTexel())
        failPipelineFrame (state, "after the timing, the map does not show the texture");
}

void unchangedFrameAgainstRender (benchmark::State& state)
{
    compareFrames (state, { "unchanged_frame", false, 1 }, { "rendered_frame", true, 1 });
}

void twoSourcesAgainstOne (benchmark::State& state)
{
    compareFrames (state, { "two_sources", true, 2 }, { "one_source", true, 1 });
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("PipelineFrame/UnchangedCache", unchangedFrameAgainstRender)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (100));
    benchmark::RegisterBenchmark ("PipelineFrame/TwoSources", twoSourcesAgainstOne)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (100));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (pipelineFrameFailed)
        std::fprintf (stderr, "a pipeline frame gave no texture, or the map does not show the texture\n");

    return ran && ! pipelineFrameFailed ? 0 : 1;
}
