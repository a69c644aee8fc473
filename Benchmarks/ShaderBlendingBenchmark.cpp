// A frame-buffer pass of 1280 x 720 on Mesa's llvmpipe (EGL surfaceless) that clears its target and
// draws one textured quad over it through its renderer in the "darken" mode, carried out in the
// shader against a snapshot of the target, against the same pass with the quad in the "normal" mode,
// carried out by the fixed-function blender. Each pass is beginRendering, bindAndClear, the quad
// (renderTexture), endRendering, then glFinish. The darken pass adds one copy of the target and one
// read of the copy per fragment. "ratio" is darken's median over normal's, from passes taken in turn.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int targetWidth = 1280;
constexpr int targetHeight = 720;

/** The context, its standard resources, the quad's texture (a frame buffer's colour target, cleared
    to a colour, sampled) and the pass drawn with them. */
struct ShaderBlendingBench
{
    palvo::test::ShaderTestGraphicsContext gpu { "ShaderBlendingBenchmark", "Common.pglsl", { "color0", "color1" } };
    palvo::GraphicsStandardResources resources;
    graphics::FrameBuffer* textureSource = nullptr;
    std::unique_ptr<palvo::Sampler2dTexture> texture;
    zek::Object owner;
    palvo::FrameBufferRenderer pass;
    juce::int64 frame = 0;
    bool ready = false;

    ShaderBlendingBench()
    {
        if (! gpu.isInitialised())
            return;

        // llvmpipe tells the context of no video memory: give its frame buffers room.
        gpu.properties.videoRamUsage.setBound (1ull << 30);
        gpu.properties.videoRamUsage.setValue (0);

        if (! resources.initialize (*gpu.context))
            return;

        gpu.context->resetRenderState();

        graphics::FrameBufferParameters parameters (targetWidth, targetHeight, 1, false);
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                         graphics::PixelType::clamped8Bits, true, false, 0);
        textureSource = gpu.context->createFrameBuffer (parameters, nullptr, "QuadTexture");

        if (textureSource == nullptr || ! textureSource->bind())
            return;

        // Premultiplied (0.6, 0.3, 0.15, 0.75): straight (0.8, 0.4, 0.2) at 0.75.
        gl().ClearColor (0.6f, 0.3f, 0.15f, 0.75f);
        gl().Clear (GL_COLOR_BUFFER_BIT);
        textureSource->unbind();

        auto* cls = zek::findClass ("Sampler2dTexture");
        texture.reset (cls != nullptr ? dynamic_cast<palvo::Sampler2dTexture*> (cls->createObject()) : nullptr);
        if (texture == nullptr)
            return;

        texture->setPixelBuffer (textureSource->getPixel2dBuffer (0));

        pass.setResolution (targetWidth, targetHeight);
        pass.getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                              graphics::PixelComponents::colorWithAlpha,
                                                              graphics::PixelType::clamped8Bits, true, true,
                                                              graphics::CubeFace::positiveX);
        pass.initialize (gpu.context.get(), &owner, "ShaderBlendingPass", false);

        if (auto* renderer = pass.getGraphicsRenderer())
        {
            renderer->setStandardResources (&resources);
            renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
            ready = true;
        }
    }

    ~ShaderBlendingBench()
    {
        if (gpu.context == nullptr)
            return;

        pass.releaseFrameBuffer();

        if (texture != nullptr)
            texture->setPixelBuffer (nullptr);

        texture.reset();
        gpu.context->releaseFrameBuffer (textureSource);
        resources.release (*gpu.context);
    }

    GladGLContext& gl()     { return gpu.native->getFunctionTable().gl(); }

    /** One pass: cleared to opaque grey 0.5, the textured quad in mode, then glFinish. False when
        the pass could not begin. */
    bool runPass (juce::int64 mode)
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.5f, 0.5f, 0.5f, 1.0f }, false);
        auto& renderer = *pass.getGraphicsRenderer();
        renderer.pushBlendingMode (mode);
        renderer.renderTexture (texture.get(), 1.0);
        renderer.popBlendingMode();
        pass.endRendering (++frame);
        gl().Finish();
        return true;
    }

    /** The centre pixel of the pass's target, as bytes. */
    std::vector<int> readCentre()
    {
        auto* buffer = pass.getFrameBuffer() != nullptr ? pass.getFrameBuffer()->getPixel2dBuffer (0) : nullptr;
        if (buffer == nullptr)
            return {};

        std::vector<juce::uint8> pixels ((size_t) targetWidth * targetHeight * 4);
        gl().BindTexture (GL_TEXTURE_2D, buffer->getTextureId());
        gl().GetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl().BindTexture (GL_TEXTURE_2D, 0);
        const auto* centre = pixels.data() + ((size_t) (targetHeight / 2) * targetWidth + targetWidth / 2) * 4;
        return { centre[0], centre[1], centre[2], centre[3] };
    }
};

/** Whether every component lies within 2 of expected. */
bool near (const std::vector<int>& pixel, std::initializer_list<int> expected)
{
    if (pixel.size() != expected.size())
        return false;

    size_t i = 0;
    for (auto value : expected)
        if (std::abs (pixel[i++] - value) > 2)
            return false;

    return true;
}

void DarkenAgainstNormal (benchmark::State& state)
{
    ShaderBlendingBench bench;
    if (! bench.ready)
    {
        state.SkipWithError ("no EGL surfaceless context, frame buffer or renderer");
        return;
    }

    // The first passes build both programs and show each mode's colour over the grey: darken gives
    // min(premultiplied source, 0.5 x 0.75) plus a quarter of the grey, (0.5, 0.425, 0.275, 1); normal
    // gives the premultiplied source plus a quarter of the grey, (0.725, 0.425, 0.275, 1).
    if (! bench.runPass (palvo::BlendingMode::darken) || ! near (bench.readCentre(), { 128, 108, 70, 255 }))
    {
        state.SkipWithError ("the darken pass wrote the wrong colour");
        return;
    }

    if (! bench.runPass (palvo::BlendingMode::normal) || ! near (bench.readCentre(), { 185, 108, 70, 255 }))
    {
        state.SkipWithError ("the normal pass wrote the wrong colour");
        return;
    }

    std::vector<double> darkenSamples, normalSamples;
    zek::benchmarks::AlternatingOrder order;
    bool ok = true;

    for (auto _ : state)
    {
        double darkenSeconds = 0.0, normalSeconds = 0.0;
        order.run ([&] { darkenSeconds = zek::benchmarks::secondsOf ([&] { ok = bench.runPass (palvo::BlendingMode::darken) && ok; }); },
                   [&] { normalSeconds = zek::benchmarks::secondsOf ([&] { ok = bench.runPass (palvo::BlendingMode::normal) && ok; }); });

        if (! ok)
        {
            state.SkipWithError ("a pass failed");
            return;
        }

        darkenSamples.push_back (darkenSeconds);
        normalSamples.push_back (normalSeconds);
        state.SetIterationTime (darkenSeconds);
    }

    zek::benchmarks::reportMedianRatio (state, "darken", darkenSamples, "normal", normalSamples, zek::benchmarks::microseconds);
}

BENCHMARK (DarkenAgainstNormal)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (40));

} // namespace

int main (int argc, char** argv)
{
    BenchmarkSdkObjectModel model;
    return zek::benchmarks::runRegisteredBenchmarks (argc, argv) ? 0 : 1;
}
