// Compositions on Mesa's llvmpipe (EGL surfaceless), at two sizes, 256 x 256 and 1024 x 1024, each
// frame a new frame number of the engine the composition is attached to:
// - UnchangedCache: a frame in which nothing of the composition changed (generate finds the change
//   count it rendered last and keeps its picture) against a frame that re-renders it (its
//   background changed). Target ratio (unchanged over re-render) at most 0.05.
// - OneLayer: a composition of one texture layer rendered for a frame (clear, camera, layer scene,
//   single texture renderer) against that texture drawn straight into a frame-buffer renderer
//   (clear and one texture draw). Target ratio at most 1.5.
// Each iteration times both sides, in turn first; "ratio" is the median of the first named over
// the median of the second. The composition's centre pixel is read after the timing: the program
// fails when it does not show the texture's colour.

#include "BenchmarkEngineCompo.h"
#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

bool compoRenderFailed = false;

/** The colour of the texture drawn, as stored bytes. */
constexpr std::array<int, 4> compoRenderTexel { 153, 77, 38, 255 };


class CompoRenderBenchLibrary : public zek::Library
{
public:
    CompoRenderBenchLibrary()                       { addClass<zek::benchmarks::BenchmarkTextureGeneratorClass> ("CompoRenderBenchGenerator"); }
    juce::String getLibraryName() const override    { return "CompoRenderBenchmark"; }
};

//==============================================================================
/** The renderer pass context of side × side with an opaque texture of side × side (an image of the
    texel, uploaded and sampled), and a composition of side × side holding one texture layer of the
    bench generator, attached to an engine of a rendering service of the calling thread, drawing on
    the pass context's card. */
struct CompoRenderBench : zek::benchmarks::RendererPassContext
{
    std::unique_ptr<zek::benchmarks::TexelTexture> texel;
    zek::benchmarks::BenchmarkEngineCompo engineCompo;
    palvo::Compo* compo = engineCompo.compo;
    int side;
    juce::int64 frame = 0;

    explicit CompoRenderBench (int sideToUse)
        : RendererPassContext ("CompoRenderBenchmark", sideToUse, sideToUse, "Benchmark straight pass"),
          engineCompo (sideToUse, sideToUse), side (sideToUse)
    {
        if (problem.isNotEmpty())
            return;

        texel = std::make_unique<zek::benchmarks::TexelTexture> (*gpu.context, side, compoRenderTexel);

        if (! texel->isMade())
        {
            problem = "the texture could not be made";
            return;
        }

        auto* layer = zek::benchmarks::makeObjectOfClass<palvo::TextureLayer> ("TextureLayer");
        auto* generator = zek::benchmarks::makeObjectOfClass<zek::benchmarks::BenchmarkTextureGenerator> ("CompoRenderBenchGenerator");

        if (compo == nullptr || layer == nullptr || generator == nullptr)
        {
            problem = "the composition, its layer or its generator could not be made";
            return;
        }

        generator->texture = texel->texture.get();
        generator->side = side;
        layer->generator.set (generator, true);
        compo->layers.append (layer, true);

        if (! engineCompo.attachPass (gpu.context.get(), resources))
            problem = "the composition's pass has no renderer";
    }

    /** The next frame of the engine, the composition changed first when asked (its background's red
        between two values), then its texture generated and the card finished. False without a texture. */
    bool generateFrame (bool change)       { return engineCompo.generateFrame (*gpu.context, change, 0.25); }

    /** One straight pass: cleared, the texture drawn once, finished on the card. */
    bool straightPass()
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 1.0f }, false);
        pass.getGraphicsRenderer()->renderTexture (texel->texture.get(), 1.0);
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    /** Whether the centre pixel of the composition's picture is the texel (one step of rounding allowed). */
    bool compoShowsTheTexel()
    {
        return zek::benchmarks::passPixelIs (gl(), compo->getFrameBufferRenderer(), side / 2, side / 2, compoRenderTexel);
    }
};

void failCompoRender (benchmark::State& state, const char* message)
{
    compoRenderFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
void unchangedFrameAgainstRerender (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<CompoRenderBenchLibrary>());
    CompoRenderBench bench ((int) state.range (0));

    if (bench.problem.isNotEmpty())
        return failCompoRender (state, bench.problem.toRawUTF8());

    if (! bench.generateFrame (true) || ! bench.compoShowsTheTexel())
        return failCompoRender (state, "the composition does not show its texture");

    std::vector<double> unchangedSeconds, rerenderSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.generateFrame (false); },
                                               [&] { return bench.generateFrame (true); }, unchangedSeconds, rerenderSeconds))
            return failCompoRender (state, "the composition gave no texture");

    zek::benchmarks::reportMedianRatio (state, "unchanged_frame", unchangedSeconds, "rerender", rerenderSeconds,
                                        zek::benchmarks::microseconds);

    if (! bench.compoShowsTheTexel())
        failCompoRender (state, "after the timing, the composition does not show its texture");
}

void oneLayerCompoAgainstStraightDraw (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<CompoRenderBenchLibrary>());
    CompoRenderBench bench ((int) state.range (0));

    if (bench.problem.isNotEmpty())
        return failCompoRender (state, bench.problem.toRawUTF8());

    if (! bench.generateFrame (true) || ! bench.compoShowsTheTexel() || ! bench.straightPass())
        return failCompoRender (state, "the composition does not show its texture");

    std::vector<double> compoSeconds, straightSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.generateFrame (true); },
                                               [&] { return bench.straightPass(); }, compoSeconds, straightSeconds))
            return failCompoRender (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "compo_of_one_layer", compoSeconds, "straight_draw", straightSeconds,
                                        zek::benchmarks::microseconds);

    if (! bench.compoShowsTheTexel())
        failCompoRender (state, "after the timing, the composition does not show its texture");
}

} // namespace

int main (int argc, char** argv)
{
    for (const int side : { 256, 1024 })
    {
        const auto shape = juce::String (side) + "x" + juce::String (side);
        benchmark::RegisterBenchmark (("CompoRender/UnchangedCache/" + shape).toRawUTF8(), unchangedFrameAgainstRerender)
            ->Arg (side)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
        benchmark::RegisterBenchmark (("CompoRender/OneLayer/" + shape).toRawUTF8(), oneLayerCompoAgainstStraightDraw)
            ->Arg (side)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    }

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (compoRenderFailed)
        std::fprintf (stderr, "a composition's benchmark could not draw, or drew the wrong colour\n");

    return ran && ! compoRenderFailed ? 0 : 1;
}
