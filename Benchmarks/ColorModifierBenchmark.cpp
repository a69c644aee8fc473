// A colour texture modifier on Mesa's llvmpipe (EGL surfaceless): a pass that applies
// ColorTextureModifier(ExposureColorModifier) to a texture and draws what it hands on over the whole
// target, against the same pass drawing the same texture through a hand-written exposure snippet
// (the same formula inline, no modifier, no mask), on the same context. Shapes: 256 x 256,
// 512 x 512 and 1024 x 1024, each at exposure 0 and at exposure 2 with an offset. Target ratio
// (modifier over hand-written) at most 1.5. Each iteration times both sides, in turn first; "ratio"
// is the median of the first named over the median of the second. Both sides' centre pixels are
// compared after the timing: the program fails when they differ by more than a step of rounding.

#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Layer/Texture/ColorTextureModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureColorModifier.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace
{

bool colorModifierFailed = false;

constexpr std::array<int, 4> colorModifierTexel { 153, 77, 38, 255 };

// The exposure written out by hand over the texture it reads.
const char* const handWrittenExposureSource = R"(#include "FragmentColorShader.pglsl"
#include "Texture.pglsl"
struct HandWrittenExposure : FragmentColorShader
{
  Texture texture;
  float exposure;
  float offset;

  vec4 compute(const in FragmentAttributes attributes)
  {
    vec4 c = texture.compute(attributes.coordinates);
    vec4 s = c * ((exposure + 20.0) / 16.0 - 0.75);
    float a = s.a * 2.0;
    vec3 v = max(vec3(0.0), s.rgb * (a * a + 1.0) + vec3(offset));
    return vec4(min(vec3(1e7), v), c.a);
  }
};
)";

class HandWrittenExposure : public palvo::FragmentColorShader
{
public:
    HandWrittenExposure()
    {
        texture.setParent (this);
        exposure.setParent (this);
        offset.setParent (this);
    }

    zek::WeakPointer<palvo::Texture> texture;
    zek::Real exposure, offset;
};

class HandWrittenExposureClass : public palvo::test::PglslTestClassOf<HandWrittenExposure, HandWrittenExposureClass>
{
public:
    HandWrittenExposureClass()
        : PglslTestClassOf ({ "FragmentColorShader", false, {},
                              { ZEK_VARIABLE (HandWrittenExposure, texture, "WeakPointer(Texture)", false),
                                ZEK_VARIABLE (HandWrittenExposure, exposure, "Real", false),
                                ZEK_VARIABLE (HandWrittenExposure, offset, "Real", false) } },
                            "shaderSourceCode", handWrittenExposureSource) {}
};

class ColorModifierBenchLibrary : public zek::Library
{
public:
    ColorModifierBenchLibrary()     { addClass<HandWrittenExposureClass> ("HandWrittenExposure"); }

    juce::String getLibraryName() const override    { return "ColorModifierBenchmark"; }
};

template <class T>
std::unique_ptr<T> makeBenchObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
}

void failColorModifier (benchmark::State& state, const char* message)
{
    colorModifierFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

/** One full-target quad drawn with shader, in a pass cleared to transparent black, finished on the card. */
bool drawPass (zek::benchmarks::RendererPassContext& bench, palvo::FragmentColorShader& shader, juce::int64 frame)
{
    if (! bench.pass.beginRendering())
        return false;

    bench.pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
    auto& renderer = *bench.pass.getGraphicsRenderer();

    if (renderer.beginDraw (&shader, nullptr))
    {
        renderer.drawQuad();
        renderer.endDraw();
    }

    bench.pass.endRendering (frame);
    bench.gpu.context->finish();
    return true;
}

std::array<juce::uint8, 4> centrePixel (zek::benchmarks::RendererPassContext& bench, int side)
{
    std::array<juce::uint8, 4> pixel {};
    auto* frameBuffer = bench.pass.getFrameBuffer();

    if (frameBuffer == nullptr || ! frameBuffer->bind())
        return pixel;

    auto& gl = bench.gl();
    GLint drawn = 0;
    gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
    gl.ReadPixels (side / 2, side / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    frameBuffer->unbind();
    return pixel;
}

void modifierAgainstHandWritten (benchmark::State& state)
{
    const auto side = (int) state.range (0);
    const auto exposureValue = (double) state.range (1);
    const auto offsetValue = exposureValue != 0.0 ? 0.05 : 0.0;

    BenchmarkSdkObjectModel objectModel (std::make_unique<ColorModifierBenchLibrary>());
    zek::benchmarks::RendererPassContext bench ("ColorModifierBenchmark", side, side, "Benchmark colour modifier pass");

    if (bench.problem.isNotEmpty())
        return failColorModifier (state, bench.problem.toRawUTF8());

    // The modifier's mask comes from the rendering service's standard resources.
    palvo::RenderingService service;
    service.standardResources.set (&bench.resources, false);
    std::optional<zek::Service::ScopedCurrent> onRendering (&service);

    zek::benchmarks::TexelTexture texel (*bench.gpu.context, side, colorModifierTexel);
    auto modifier = makeBenchObject<palvo::ColorTextureModifier> ("ColorTextureModifier(ExposureColorModifier)");
    auto straight = makeBenchObject<palvo::TextureFragmentColorShader> ("TextureFragmentColorShader");
    auto handWritten = makeBenchObject<HandWrittenExposure> ("HandWrittenExposure");
    auto* exposure = modifier != nullptr ? dynamic_cast<palvo::ExposureColorModifier*> (modifier->getShader()) : nullptr;

    if (! texel.isMade() || exposure == nullptr || straight == nullptr || handWritten == nullptr)
        return failColorModifier (state, "the texture, the modifier or the shaders could not be made");

    exposure->exposure.setValue (exposureValue);
    exposure->offset.setValue (offsetValue);
    handWritten->texture.set (texel.texture.get(), false);
    handWritten->exposure.setValue (exposureValue);
    handWritten->offset.setValue (offsetValue);

    juce::int64 frame = 0;

    const auto throughTheModifier = [&]
    {
        palvo::TextureGenerationResult result;
        result.texture = texel.texture.get();

        if (! modifier->modifyTexture (result))
            return false;

        straight->texture.set (result.texture, false);
        return drawPass (bench, *straight, ++frame);
    };

    const auto byHand = [&] { return drawPass (bench, *handWritten, ++frame); };

    // Both once before timing (the programs are compiled), and the same picture from both.
    if (! throughTheModifier())
        return failColorModifier (state, "the modifier's pass could not be drawn");

    const auto modified = centrePixel (bench, side);

    if (! byHand())
        return failColorModifier (state, "the hand-written pass could not be drawn");

    const auto written = centrePixel (bench, side);

    for (size_t i = 0; i < 4; ++i)
        if (std::abs ((int) modified[i] - (int) written[i]) > 1)
            return failColorModifier (state, "the modifier and the hand-written exposure differ");

    std::vector<double> modifierSeconds, handSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, throughTheModifier, byHand, modifierSeconds, handSeconds))
            return failColorModifier (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "color_texture_modifier", modifierSeconds, "hand_written", handSeconds,
                                        zek::benchmarks::microseconds);

    straight->texture.set (nullptr, false);
    handWritten->texture.set (nullptr, false);
    modifier.reset();
    service.standardResources.release();
}

} // namespace

int main (int argc, char** argv)
{
    for (const int side : { 256, 512, 1024 })
        for (const int exposure : { 0, 2 })
        {
            const auto shape = juce::String (side) + "x" + juce::String (side) + "/exposure" + juce::String (exposure);
            benchmark::RegisterBenchmark (("ColorModifier/ExposureModifier/" + shape).toRawUTF8(), modifierAgainstHandWritten)
                ->Args ({ side, exposure })->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
        }

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (colorModifierFailed)
        std::fprintf (stderr, "a colour modifier benchmark could not draw, or drew another picture than its reference\n");

    return ran && ! colorModifierFailed ? 0 : 1;
}
