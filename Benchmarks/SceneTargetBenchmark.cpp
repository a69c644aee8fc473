// The content-map pass of one scene target on Mesa's llvmpipe (EGL surfaceless), 64 x 64: a content
// map's rasterizer walks a scene of 100 texture layers, each aimed by its renderer at one of 10
// content maps, and draws only those aimed at its own map; against the same pass over a scene of only
// the layers aimed at that map. Target ratio at most 2. Three shapes of input:
// - Even: 10 layers a target; the pass of the first target (10 layers drawn, 90 passed over).
// - FewOnTarget: 91 layers on the last target, one on each other; the pass of the first (1 drawn).
// - ManyOnTarget: the same scene; the pass of the last target (91 drawn, 9 passed over).
// The layers work for an engine, as they always do (an element finds its engine once and keeps it).
// Each iteration times both sides, in turn first; "ratio" is the median of the whole scene's pass
// over the median of the reference's. The layers aimed at the measured map show one colour and the
// others another, drawn after them: the program fails when a pass's centre pixel is not the measured
// map's colour (a layer of another target drew, or none drew).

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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int sceneTargetSide = 64;
constexpr int sceneTargetMaps = 10;
constexpr int sceneTargetLayers = 100;
bool sceneTargetFailed = false;

/** The colour of the layers aimed at the measured map, and of all others. */
constexpr std::array<int, 4> aimedTexel { 153, 77, 38, 255 };
constexpr std::array<int, 4> otherTexel { 20, 200, 90, 255 };

/** How the layers are shared among the maps, and which map's pass is measured. */
enum class SceneShape { even, fewOnTarget, manyOnTarget };

class SceneTargetBenchLibrary : public zek::Library
{
public:
    SceneTargetBenchLibrary()
    {
        addClass<zek::benchmarks::BenchmarkTextureGeneratorClass> ("SceneTargetBenchGenerator");
    }

    juce::String getLibraryName() const override    { return "SceneTargetBenchmark"; }
};

template <class T>
T* makeSceneTargetObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

//==============================================================================
/** A rendering service current on the thread with an engine, as every layer works for one: an
    element finds its engine once and keeps it. */
struct SceneTargetBenchEngine
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };

    SceneTargetBenchEngine()     { service.engineSpace.setRootObject (new palvo::Engine(), true); }
    ~SceneTargetBenchEngine()    { service.engineSpace.clear(); }
};

/** The pass context, the two textures, the 10 content maps, the scene of 100 layers and the
    reference scene of the measured map's layers alone, each with a pipeline renderer rooted at it. */
struct SceneTargetBench : SceneTargetBenchEngine, zek::benchmarks::RendererPassContext
{
    std::unique_ptr<zek::benchmarks::TexelTexture> aimed, other;
    std::vector<std::unique_ptr<palvo::ContentMap>> maps;
    std::unique_ptr<palvo::Scene> whole, reference;
    std::unique_ptr<palvo::PipelineRenderer> wholeRenderer, referenceRenderer;
    palvo::ContentMap* measured = nullptr;
    int drawnLayers = 0;
    juce::int64 frame = 0;

    explicit SceneTargetBench (SceneShape shape)
        : RendererPassContext ("SceneTargetBenchmark", sceneTargetSide, sceneTargetSide, "Benchmark content map pass")
    {
        if (problem.isNotEmpty())
            return;

        // An area without its own mask draws through the white texture of the service's resources.
        service.standardResources.set (&resources, false);

        aimed = std::make_unique<zek::benchmarks::TexelTexture> (*gpu.context, sceneTargetSide, aimedTexel);
        other = std::make_unique<zek::benchmarks::TexelTexture> (*gpu.context, sceneTargetSide, otherTexel);

        if (! aimed->isMade() || ! other->isMade())
        {
            problem = "the textures could not be made";
            return;
        }

        for (int i = 0; i < sceneTargetMaps; ++i)
        {
            maps.emplace_back (makeSceneTargetObject<palvo::ContentMap> ("ContentMap"));

            if (maps.back() == nullptr)
            {
                problem = "a content map could not be made";
                return;
            }

            maps.back()->rasterizer.resolution.setSize (sceneTargetSide, sceneTargetSide);
        }

        measured = maps[shape == SceneShape::manyOnTarget ? sceneTargetMaps - 1 : 0].get();
        whole.reset (makeSceneTargetObject<palvo::Scene> ("Scene"));
        reference.reset (makeSceneTargetObject<palvo::Scene> ("Scene"));

        if (whole == nullptr || reference == nullptr)
        {
            problem = "the scenes could not be made";
            return;
        }

        // The measured map's layers come first, so that any other layer drawn into it would cover them.
        std::vector<int> targets;

        for (int i = 0; i < sceneTargetLayers; ++i)
            targets.push_back (shape == SceneShape::even ? i % sceneTargetMaps
                                                         : (i < sceneTargetMaps - 1 ? i : sceneTargetMaps - 1));

        std::stable_partition (targets.begin(), targets.end(), [this] (int t) { return maps[(size_t) t].get() == measured; });

        for (const auto target : targets)
        {
            auto& map = *maps[(size_t) target];

            if (! addLayer (*whole, map))
                return;

            if (&map == measured)
            {
                ++drawnLayers;

                if (! addLayer (*reference, map))
                    return;
            }
        }

        wholeRenderer = std::make_unique<palvo::PipelineRenderer> (gpu.context.get(), whole.get());
        referenceRenderer = std::make_unique<palvo::PipelineRenderer> (gpu.context.get(), reference.get());
    }

    ~SceneTargetBench()
    {
        if (gpu.context == nullptr)
            return;

        wholeRenderer.reset();
        referenceRenderer.reset();
        whole.reset();
        reference.reset();
        maps.clear();
        aimed.reset();
        other.reset();
        service.standardResources.release();
    }

    /** A texture layer of scene aimed at map's root area, showing the measured map's colour or the
        other. False (with the problem said) when it could not be made. */
    bool addLayer (palvo::Scene& scene, palvo::ContentMap& map)
    {
        auto* layer = makeSceneTargetObject<palvo::TextureLayer> ("TextureLayer");
        auto* generator = makeSceneTargetObject<zek::benchmarks::BenchmarkTextureGenerator> ("SceneTargetBenchGenerator");
        auto* renderer = makeSceneTargetObject<palvo::SingleTextureRenderer> ("SingleTextureRenderer");

        if (layer == nullptr || generator == nullptr || renderer == nullptr)
        {
            delete layer;
            delete generator;
            delete renderer;
            problem = "a texture layer, its generator or its renderer could not be made";
            return false;
        }

        generator->texture = (&map == measured ? aimed : other)->texture.get();
        generator->side = sceneTargetSide;
        layer->generator.set (generator, true);
        renderer->target.setSceneTarget (&map.rootArea);
        layer->renderer.set (renderer, true);
        scene.layers.append (layer, true);
        return true;
    }

    /** The measured map's content pass over the scene that renderer is rooted at, into the pass
        cleared to transparent black, finished on the card. False when the pass could not begin or
        the rasterizer drew nothing. */
    bool runPass (palvo::PipelineRenderer& renderer)
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        const auto drawn = measured->rasterizer.renderContent (&renderer, *pass.getGraphicsRenderer());
        pass.endRendering (++frame);
        gpu.context->finish();
        return drawn;
    }

    /** Whether the centre pixel of the pass shows the measured map's colour. */
    bool centreShowsTheMeasuredMap()
    {
        return zek::benchmarks::passPixelIs (gl(), pass, sceneTargetSide / 2, sceneTargetSide / 2, aimedTexel);
    }
};

void failSceneTarget (benchmark::State& state, const char* message)
{
    sceneTargetFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
void wholeSceneAgainstTheTargetsLayers (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<SceneTargetBenchLibrary>());
    SceneTargetBench bench ((SceneShape) state.range (0));

    if (bench.problem.isNotEmpty())
        return failSceneTarget (state, bench.problem.toRawUTF8());

    // Both once before timing (the programs are compiled), each showing only the measured map's layers.
    if (! bench.runPass (*bench.wholeRenderer) || ! bench.centreShowsTheMeasuredMap())
        return failSceneTarget (state, "the whole scene's pass does not show the measured map's layers alone");

    if (! bench.runPass (*bench.referenceRenderer) || ! bench.centreShowsTheMeasuredMap())
        return failSceneTarget (state, "the reference scene's pass does not show its layers");

    std::vector<double> wholeSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.runPass (*bench.wholeRenderer); },
                                               [&] { return bench.runPass (*bench.referenceRenderer); }, wholeSeconds, referenceSeconds))
            return failSceneTarget (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "whole_scene", wholeSeconds, "target_layers_only", referenceSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["layers_drawn"] = bench.drawnLayers;
    state.counters["layers_in_scene"] = sceneTargetLayers;

    if (! bench.runPass (*bench.wholeRenderer) || ! bench.centreShowsTheMeasuredMap())
        failSceneTarget (state, "after the timing, the whole scene's pass does not show the measured map's layers alone");
}

} // namespace

int main (int argc, char** argv)
{
    const std::pair<const char*, SceneShape> shapes[] = {
        { "Even", SceneShape::even }, { "FewOnTarget", SceneShape::fewOnTarget }, { "ManyOnTarget", SceneShape::manyOnTarget },
    };

    for (const auto& [name, shape] : shapes)
        benchmark::RegisterBenchmark ((std::string ("SceneTarget/ContentMapPass/") + name).c_str(), wholeSceneAgainstTheTargetsLayers)
            ->Arg ((int) shape)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (sceneTargetFailed)
        std::fprintf (stderr, "a content map's pass could not draw, or drew another target's layers\n");

    return ran && ! sceneTargetFailed ? 0 : 1;
}
