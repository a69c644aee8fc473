// Texture renderers on Mesa's llvmpipe (EGL surfaceless), at two sizes, 256 x 256 and 1024 x 1024:
// - SingleRenderer: one pass of 4 draws of a texture layer inside a composition, each through its
//   SingleTextureRenderer (the generation, the renderer's checks, its placement's cached transform,
//   the interpreter and the leaf's 2D draw), against the same pass with the texture drawn straight
//   with renderTransformedTexture through an identity transform, 4 times, in the same blending
//   mode. Target ratio at most 1.3.
// - ModifierCache: a texture modifier that renders its input into a frame buffer of its own, asked
//   twice in a frame for the same input: the second call, served from the frame's cache, against
//   the first, which renders. Target ratio (second over first) at most 0.05.
// Each iteration times both sides, in turn first; "ratio" is the median of the first named over
// the median of the second. Each pass's centre pixel is read after the timing: the program fails
// when a side did not draw the texture's colour.

#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int textureRendererDraws = 4;
bool textureRendererFailed = false;

/** The colour of the texture drawn, as stored bytes. */
constexpr std::array<int, 4> textureRendererTexel { 153, 77, 38, 255 };

/** A generator of the texture it is given, at the size it is given. */
class BenchTextureGenerator : public palvo::TextureGenerator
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

/** A modifier that renders its input into a frame buffer of its own and gives that out: real work
    on the card, finished before it answers. */
class BenchRenderingModifier : public palvo::TextureModifier
{
public:
    bool modifyTexture (palvo::TextureGenerationResult& result) override
    {
        if (context == nullptr || ! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        pass.getGraphicsRenderer()->renderTexture (result.texture, 1.0);
        result.texture = pass.endRenderingAndGetTextures (++frame);
        context->finish();
        return result.texture != nullptr;
    }

    palvo::FrameBufferRenderer pass;
    graphics::GraphicsContext* context = nullptr;
    juce::int64 frame = 0;
};

class BenchTextureGeneratorClass : public zek::CppClassOf<BenchTextureGenerator, BenchTextureGeneratorClass>
{ public: BenchTextureGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };
class BenchRenderingModifierClass : public zek::CppClassOf<BenchRenderingModifier, BenchRenderingModifierClass>
{ public: BenchRenderingModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };

class TextureRendererBenchLibrary : public zek::Library
{
public:
    TextureRendererBenchLibrary()
    {
        addClass<BenchTextureGeneratorClass> ("TextureRendererBenchGenerator");
        addClass<BenchRenderingModifierClass> ("TextureRendererBenchModifier");
    }

    juce::String getLibraryName() const override    { return "TextureRendererBenchmark"; }
};

graphics::PixelFormat textureRendererImageFormat()
{
    return graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
}

template <class T>
T* makeBenchObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

//==============================================================================
/** The renderer pass context of side × side, an opaque texture of side × side (an image of the
    texel, uploaded and sampled) and a composition holding one texture layer of the bench generator.
    Made while the object model with the bench's classes lives; its context is current while it
    lives. */
struct TextureRendererBench : zek::benchmarks::RendererPassContext
{
    std::unique_ptr<graphics::OwnedColor2dBuffer> image;
    std::shared_ptr<graphics::ColorGLPixel2dBuffer> upload;
    std::unique_ptr<palvo::Sampler2dTexture> texture;
    std::unique_ptr<palvo::Compo> compo;
    palvo::TextureLayer* layer = nullptr;
    int side;
    juce::int64 frame = 0;

    explicit TextureRendererBench (int sideToUse)
        : RendererPassContext ("TextureRendererBenchmark", sideToUse, sideToUse, "Benchmark texture renderer pass"),
          side (sideToUse)
    {
        if (problem.isNotEmpty())
            return;

        image = std::make_unique<graphics::OwnedColor2dBuffer> (textureRendererImageFormat(), side, side);
        auto* bytes = image->lockForWriting();

        for (size_t i = 0; i < (size_t) side * (size_t) side; ++i)
            for (size_t c = 0; c < 4; ++c)
                bytes[i * 4 + c] = (juce::uint8) textureRendererTexel[c];

        image->unlockWriting (bytes);
        upload = gpu.context->createPixel2dBuffer ({ image.get() }, 0);
        texture.reset (makeBenchObject<palvo::Sampler2dTexture> ("Sampler2dTexture"));

        if (upload == nullptr || texture == nullptr)
        {
            problem = "the texture could not be made";
            return;
        }

        texture->setPixelBuffer (upload.get());

        compo.reset (makeBenchObject<palvo::Compo> ("Compo"));
        layer = makeBenchObject<palvo::TextureLayer> ("TextureLayer");
        auto* generator = makeBenchObject<BenchTextureGenerator> ("TextureRendererBenchGenerator");

        if (compo == nullptr || layer == nullptr || generator == nullptr)
        {
            problem = "the composition, its layer or its generator could not be made";
            return;
        }

        compo->rasterizer.resolution.setSize (side, side);
        generator->texture = texture.get();
        generator->side = side;
        layer->generator.set (generator, true);
        compo->layers.append (layer, true);
    }

    ~TextureRendererBench()
    {
        if (gpu.context == nullptr)
            return;

        compo.reset();

        if (texture != nullptr)
            texture->setPixelBuffer (nullptr);

        texture.reset();
        upload.reset();
    }

    /** One pass cleared to transparent black, draw run inside it, finished on the card. False when the
        pass could not begin. */
    template <typename Draw>
    bool runPass (Draw&& draw)
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        draw (*pass.getGraphicsRenderer());
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    /** Whether the centre pixel of the pass's target is the texel (one step of rounding allowed). */
    bool centreShowsTheTexel()
    {
        auto* frameBuffer = pass.getFrameBuffer();

        if (frameBuffer == nullptr || ! frameBuffer->bind())
            return false;

        // Read from the frame buffer the pass drew into, through the context's own binding of it.
        GLint drawn = 0;
        gl().GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        gl().BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
        std::array<GLubyte, 4> centre {};
        gl().ReadPixels (side / 2, side / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
        frameBuffer->unbind();

        for (size_t i = 0; i < 4; ++i)
        {
            if (std::abs ((int) centre[i] - textureRendererTexel[i]) > 1)
            {
                std::fprintf (stderr, "centre pixel %d %d %d %d\n", centre[0], centre[1], centre[2], centre[3]);
                return false;
            }
        }

        return true;
    }
};

void failTextureRenderer (benchmark::State& state, const char* message)
{
    textureRendererFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
void singleRendererAgainstStraightDraw (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<TextureRendererBenchLibrary>());
    TextureRendererBench bench ((int) state.range (0));

    if (bench.problem.isNotEmpty())
        return failTextureRenderer (state, bench.problem.toRawUTF8());

    palvo::Homogeneous2dTransform identity (glm::mat3 (1.0f));
    palvo::CompoLayerInterpreter interpreter (nullptr, nullptr, true);

    const auto throughTheRenderer = [&] (palvo::GraphicsRenderer& renderer)
    {
        for (int i = 0; i < textureRendererDraws; ++i)
            bench.layer->render (renderer, interpreter);
    };

    const auto straight = [&] (palvo::GraphicsRenderer& renderer)
    {
        renderer.pushBlendingMode (palvo::BlendingMode::normal);

        for (int i = 0; i < textureRendererDraws; ++i)
            renderer.renderTransformedTexture (bench.texture.get(), &identity, 1.0);

        renderer.popBlendingMode();
    };

    // Both once before timing (the programs are compiled), each showing the texture.
    if (! bench.runPass (throughTheRenderer) || ! bench.centreShowsTheTexel())
        return failTextureRenderer (state, "the texture layer does not show its texture");

    if (! bench.runPass (straight) || ! bench.centreShowsTheTexel())
        return failTextureRenderer (state, "the straight draw does not show the texture");

    std::vector<double> rendererSeconds, straightSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.runPass (throughTheRenderer); },
                                               [&] { return bench.runPass (straight); }, rendererSeconds, straightSeconds))
            return failTextureRenderer (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "single_renderer", rendererSeconds, "straight_draw", straightSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["draws"] = textureRendererDraws;

    if (! bench.runPass (throughTheRenderer) || ! bench.centreShowsTheTexel())
        failTextureRenderer (state, "after the timing, the texture layer does not show its texture");
}

void modifierCachedAgainstComputed (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<TextureRendererBenchLibrary>());
    TextureRendererBench bench ((int) state.range (0));

    if (bench.problem.isNotEmpty())
        return failTextureRenderer (state, bench.problem.toRawUTF8());

    zek::OwnedVector<palvo::TextureModifier> modifiers;
    auto* modifier = makeBenchObject<BenchRenderingModifier> ("TextureRendererBenchModifier");

    if (modifier == nullptr)
        return failTextureRenderer (state, "the modifier could not be made");

    modifiers.append (modifier, false);
    modifier->context = bench.gpu.context.get();

    if (! zek::benchmarks::initialiseRendererPass (modifier->pass, bench.gpu.context.get(), modifier, "Benchmark modifier pass",
                                                   bench.side, bench.side, bench.resources))
        return failTextureRenderer (state, "the modifier's pass has no renderer");

    // Two inputs taken in turn (two textures of the same pixels): each iteration's first request is
    // for another input than the one cached, so it renders; its second request, for the same input
    // in the same frame, does not.
    std::unique_ptr<palvo::Sampler2dTexture> other (makeBenchObject<palvo::Sampler2dTexture> ("Sampler2dTexture"));

    if (other == nullptr)
        return failTextureRenderer (state, "the second input could not be made");

    other->setPixelBuffer (bench.upload.get());
    const std::array<palvo::Texture*, 2> inputs { bench.texture.get(), other.get() };

    palvo::Texture* firstOutput = nullptr;
    palvo::Texture* secondOutput = nullptr;
    size_t turn = 0;

    const auto request = [&] (palvo::Texture*& output)
    {
        palvo::TextureGenerationResult result;
        result.texture = inputs[turn % inputs.size()];
        const auto applied = palvo::TextureModifier::applyTextureModifiers (modifiers, result);
        output = result.texture;
        return applied && output != nullptr;
    };

    std::vector<double> firstSeconds, secondSeconds;
    const auto callsBefore = modifier->frame;

    for (auto _ : state)
    {
        ++turn;
        const auto first = zek::benchmarks::secondsOrFailure ([&] { return request (firstOutput); });
        const auto second = zek::benchmarks::secondsOrFailure ([&] { return request (secondOutput); });

        if (first < 0.0 || second < 0.0)
            return failTextureRenderer (state, "the modifier gave no texture");

        if (secondOutput != firstOutput)
            return failTextureRenderer (state, "the second request did not get the first one's texture");

        firstSeconds.push_back (first);
        secondSeconds.push_back (second);
        state.SetIterationTime (second);
    }

    if (modifier->frame - callsBefore != (juce::int64) firstSeconds.size())
        return failTextureRenderer (state, "the modifier rendered other than once per first request");

    zek::benchmarks::reportMedianRatio (state, "second_request", secondSeconds, "first_request", firstSeconds,
                                        zek::benchmarks::microseconds);

    modifier->pass.releaseFrameBuffer();
    other->setPixelBuffer (nullptr);
}

} // namespace

int main (int argc, char** argv)
{
    for (const int side : { 256, 1024 })
    {
        const auto shape = juce::String (side) + "x" + juce::String (side);
        benchmark::RegisterBenchmark (("TextureRenderer/SingleRenderer/" + shape).toRawUTF8(), singleRendererAgainstStraightDraw)
            ->Arg (side)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
        benchmark::RegisterBenchmark (("TextureRenderer/ModifierCache/" + shape).toRawUTF8(), modifierCachedAgainstComputed)
            ->Arg (side)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    }

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (textureRendererFailed)
        std::fprintf (stderr, "a texture renderer's benchmark could not draw, or drew the wrong colour\n");

    return ran && ! textureRendererFailed ? 0 : 1;
}
