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

#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "Zek/Network/Service.h"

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

/** A generator of the texture it is given, at the size it is given. */
class CompoBenchGenerator : public palvo::TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return { (float) side, (float) side }; }

    bool produceTexture (palvo::TextureGenerationResult& result) override
    {
        result.texture = texture;
        return texture != nullptr;
    }

    palvo::Texture* texture = nullptr;
    int side = 256;
};

class CompoBenchGeneratorClass : public zek::CppClassOf<CompoBenchGenerator, CompoBenchGeneratorClass>
{ public: CompoBenchGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

class CompoRenderBenchLibrary : public zek::Library
{
public:
    CompoRenderBenchLibrary()                       { addClass<CompoBenchGeneratorClass> ("CompoRenderBenchGenerator"); }
    juce::String getLibraryName() const override    { return "CompoRenderBenchmark"; }
};

template <class T>
T* makeCompoBenchObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

//==============================================================================
/** The renderer pass context of side × side with an opaque texture of side × side (an image of the
    texel, uploaded and sampled), and a composition of side × side holding one texture layer of the
    bench generator, attached to an engine of a rendering service of the calling thread, drawing on
    the pass context's card. */
struct CompoRenderBench : zek::benchmarks::RendererPassContext
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    palvo::Engine* engine = nullptr;
    std::unique_ptr<graphics::OwnedColor2dBuffer> image;
    std::shared_ptr<graphics::ColorGLPixel2dBuffer> upload;
    std::unique_ptr<palvo::Sampler2dTexture> texture;
    palvo::Compo* compo = nullptr;
    int side;
    juce::int64 frame = 0;

    explicit CompoRenderBench (int sideToUse)
        : RendererPassContext ("CompoRenderBenchmark", sideToUse, sideToUse, "Benchmark straight pass"),
          side (sideToUse)
    {
        if (problem.isNotEmpty())
            return;

        image = std::make_unique<graphics::OwnedColor2dBuffer> (
            graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8),
            side, side);
        auto* bytes = image->lockForWriting();

        for (size_t i = 0; i < (size_t) side * (size_t) side; ++i)
            for (size_t c = 0; c < 4; ++c)
                bytes[i * 4 + c] = (juce::uint8) compoRenderTexel[c];

        image->unlockWriting (bytes);
        upload = gpu.context->createPixel2dBuffer ({ image.get() }, 0);
        texture.reset (makeCompoBenchObject<palvo::Sampler2dTexture> ("Sampler2dTexture"));

        if (upload == nullptr || texture == nullptr)
        {
            problem = "the texture could not be made";
            return;
        }

        texture->setPixelBuffer (upload.get());

        engine = new palvo::Engine();
        service.engineSpace.setRootObject (engine, true);
        compo = makeCompoBenchObject<palvo::Compo> ("Compo");
        auto* layer = makeCompoBenchObject<palvo::TextureLayer> ("TextureLayer");
        auto* generator = makeCompoBenchObject<CompoBenchGenerator> ("CompoRenderBenchGenerator");

        if (compo == nullptr || layer == nullptr || generator == nullptr)
        {
            problem = "the composition, its layer or its generator could not be made";
            return;
        }

        service.dataSpace.setRootObject (compo, true);
        compo->attachToEngine (engine, false);
        compo->rasterizer.resolution.setSize (side, side);
        compo->background.alpha.setValue (1.0);
        generator->texture = texture.get();
        generator->side = side;
        layer->generator.set (generator, true);
        compo->layers.append (layer, true);

        auto& compoPass = compo->getFrameBufferRenderer();
        compoPass.initialize (gpu.context.get(), compo, "Benchmark composition", false);

        if (auto* renderer = compoPass.getGraphicsRenderer())
        {
            renderer->setStandardResources (&resources);
            renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
        }
        else
        {
            problem = "the composition's pass has no renderer";
        }
    }

    ~CompoRenderBench()
    {
        if (gpu.context == nullptr)
            return;

        if (compo != nullptr)
            compo->getFrameBufferRenderer().releaseFrameBuffer();

        service.dataSpace.clear();
        service.engineSpace.clear();

        if (texture != nullptr)
            texture->setPixelBuffer (nullptr);

        texture.reset();
        upload.reset();
    }

    /** The next frame of the engine, the composition changed first when asked (its background's red
        between two values), then its texture generated and the card finished. False without a texture. */
    bool generateFrame (bool change)
    {
        auto& information = engine->renderingContext.frameInformation;
        information.number.setValue (information.number.getValue() + 1);

        if (change)
            compo->background.red.setValue (compo->background.red.getValue() == 0.0 ? 0.25 : 0.0);

        palvo::TextureGenerationResult result;
        const auto generated = compo->generate (result) && result.texture != nullptr;
        gpu.context->finish();
        return generated;
    }

    /** One straight pass: cleared, the texture drawn once, finished on the card. */
    bool straightPass()
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 1.0f }, false);
        pass.getGraphicsRenderer()->renderTexture (texture.get(), 1.0);
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    /** Whether the centre pixel of the composition's picture is the texel (one step of rounding allowed). */
    bool compoShowsTheTexel()
    {
        auto* frameBuffer = compo->getFrameBufferRenderer().getFrameBuffer();

        if (frameBuffer == nullptr || ! frameBuffer->bind())
            return false;

        GLint drawn = 0;
        gl().GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        gl().BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
        std::array<GLubyte, 4> centre {};
        gl().ReadPixels (side / 2, side / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
        frameBuffer->unbind();

        for (size_t i = 0; i < 4; ++i)
        {
            if (std::abs ((int) centre[i] - compoRenderTexel[i]) > 1)
            {
                std::fprintf (stderr, "centre pixel %d %d %d %d\n", centre[0], centre[1], centre[2], centre[3]);
                return false;
            }
        }

        return true;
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
    {
        double unchanged = -1.0, rerender = -1.0;
        turns.run ([&] { rerender = zek::benchmarks::secondsOrFailure ([&] { return bench.generateFrame (true); }); },
                   [&] { unchanged = zek::benchmarks::secondsOrFailure ([&] { return bench.generateFrame (false); }); });

        if (unchanged < 0.0 || rerender < 0.0)
            return failCompoRender (state, "the composition gave no texture");

        unchangedSeconds.push_back (unchanged);
        rerenderSeconds.push_back (rerender);
        state.SetIterationTime (unchanged);
    }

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
    {
        double compoTime = -1.0, straightTime = -1.0;
        turns.run ([&] { compoTime = zek::benchmarks::secondsOrFailure ([&] { return bench.generateFrame (true); }); },
                   [&] { straightTime = zek::benchmarks::secondsOrFailure ([&] { return bench.straightPass(); }); });

        if (compoTime < 0.0 || straightTime < 0.0)
            return failCompoRender (state, "a pass could not begin");

        compoSeconds.push_back (compoTime);
        straightSeconds.push_back (straightTime);
        state.SetIterationTime (compoTime);
    }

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
