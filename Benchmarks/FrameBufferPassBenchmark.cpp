// Off-screen passes of 1280 x 720 on Mesa's EGL surfaceless platform (llvmpipe), each finished on the
// graphics card before the next:
// - Pass: palvo::FrameBufferRenderer's beginRendering, bindAndClear, one textured quad and
//   endRendering (which publishes the target as an output texture), against the graphics layer's own
//   frame buffer bound, cleared, the same program drawn and unbound. Target ratio at most 1.1.
// - DarkenAgainstNormal: the renderer's pass with its quad (renderTexture of a sampled texture) in
//   the "darken" mode, carried out in the shader against a snapshot of the target (one copy of the
//   target per draw, one read of the copy per fragment), against the same pass with the quad in
//   "normal", carried out by the fixed-function blender. Target ratio at most 3. Before the timing,
//   each mode's pass must write its colour over the grey it clears to.
// Each iteration times both, in turn first; "ratio" is the median of the first over the median of
// the second. After the timing, each side draws once more and its centre pixel is read: the program
// fails when either is not the quad's texture colour.
//
// Further comparisons over the same context and quad register as more benchmarks of this program
// (FrameBufferPassBench holds what they share).

#include "BenchmarkGlProgram.h"
#include "BenchmarkOffscreenContext.h"
#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContextTypes.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int frameBufferPassWidth = 1280;
constexpr int frameBufferPassHeight = 720;
bool frameBufferPassFailed = false;

/** The texel every pixel of the quad shows. */
constexpr std::array<GLubyte, 4> frameBufferPassTexel { 255, 128, 0, 255 };

const char* const frameBufferPassVertexSource = R"(#version 330 core
layout (location = 0) in vec2 position;
out vec2 uv;
void main()
{
    uv = position * 0.5 + 0.5;
    gl_Position = vec4 (position, 0.0, 1.0);
}
)";

const char* const frameBufferPassFragmentSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
out vec4 color;
void main()
{
    color = texture (image, uv);
}
)";

/** The context, the object model, a 2 x 2 texture of frameBufferPassTexel and the program and vertex
    array that draw it over the whole target as a triangle strip, for the whole run. */
struct FrameBufferPassBench
{
    BenchmarkSdkObjectModel objectModel;
    graphics::benchmarks::OffscreenContext offscreen { { { "position", 0 } }, "FrameBufferPassBenchmark" };
    GLuint program = 0, vertexArray = 0, vertexBuffer = 0, texture = 0;
    juce::String problem;

    FrameBufferPassBench()
    {
        if (offscreen.context == nullptr)
        {
            problem = "no EGL surfaceless context";
            return;
        }

        // The card's memory as the rendering service reads it from the driver, which a bare context
        // leaves at 0 (no frame buffer would fit).
        offscreen.properties.videoRamUsage.setBound (8ull << 30);

        auto& gl = this->gl();
        program = zek::benchmarks::linkGlProgram (gl, frameBufferPassVertexSource, frameBufferPassFragmentSource);

        if (program == 0)
        {
            problem = "the quad's program did not link";
            return;
        }

        const float corners[] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
        gl.GenVertexArrays (1, &vertexArray);
        gl.BindVertexArray (vertexArray);
        gl.GenBuffers (1, &vertexBuffer);
        gl.BindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        gl.BufferData (GL_ARRAY_BUFFER, sizeof (corners), corners, GL_STATIC_DRAW);
        gl.EnableVertexAttribArray (0);
        gl.VertexAttribPointer (0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl.BindVertexArray (0);
        gl.BindBuffer (GL_ARRAY_BUFFER, 0);

        std::array<GLubyte, 16> texels {};

        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = frameBufferPassTexel[i % 4];

        gl.GenTextures (1, &texture);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.TexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        gl.TexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.BindTexture (GL_TEXTURE_2D, 0);
    }

    ~FrameBufferPassBench()
    {
        if (offscreen.context == nullptr)
            return;

        auto& gl = this->gl();
        gl.DeleteTextures (1, &texture);
        gl.DeleteBuffers (1, &vertexBuffer);
        gl.DeleteVertexArrays (1, &vertexArray);
        gl.DeleteProgram (program);
    }

    GladGLContext& gl()                             { return offscreen.native->getFunctionTable().gl(); }
    graphics::GraphicsContext& context()            { return *offscreen.context; }

    /** The quad with its texture, into whatever is bound (the program and arrays unbound after). */
    void drawQuad()
    {
        auto& gl = this->gl();
        gl.UseProgram (program);
        zek::benchmarks::setPlainGlDrawState (gl);
        gl.BindVertexArray (vertexArray);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.DrawArrays (GL_TRIANGLE_STRIP, 0, 4);
        gl.BindTexture (GL_TEXTURE_2D, 0);
        gl.BindVertexArray (0);
        gl.UseProgram (0);
    }

    /** Whether the centre pixel of the bound target is the texel (one step of rounding allowed). */
    bool centreShowsTheTexel()
    {
        // Read from the frame buffer drawn into, whatever the binding for reads was left at.
        auto& gl = this->gl();
        GLint drawn = 0;
        gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
        std::array<GLubyte, 4> pixel {};
        gl.ReadPixels (frameBufferPassWidth / 2, frameBufferPassHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());

        for (size_t i = 0; i < 4; ++i)
        {
            if (std::abs ((int) pixel[i] - (int) frameBufferPassTexel[i]) > 1)
            {
                std::fprintf (stderr, "centre pixel %d %d %d %d\n", pixel[0], pixel[1], pixel[2], pixel[3]);
                return false;
            }
        }

        return true;
    }

    static void addColourTarget (graphics::FrameBufferParameters& parameters)
    {
        zek::benchmarks::addColourTarget (parameters);
    }
};

std::unique_ptr<FrameBufferPassBench> theFrameBufferPassBench;

FrameBufferPassBench& getFrameBufferPassBench()
{
    if (theFrameBufferPassBench == nullptr)
        theFrameBufferPassBench = std::make_unique<FrameBufferPassBench>();

    return *theFrameBufferPassBench;
}

void failFrameBufferPass (benchmark::State& state, const char* message)
{
    frameBufferPassFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
void rendererPassAgainstGraphicsLayerPass (benchmark::State& state)
{
    auto& bench = getFrameBufferPassBench();

    if (bench.problem.isNotEmpty())
        return failFrameBufferPass (state, bench.problem.toRawUTF8());

    auto& context = bench.context();
    const graphics::GraphicsColor clearColour { 0.0f, 0.0f, 0.0f, 0.0f };

    // The renderer's pass, its frame buffer made at initialize.
    palvo::FrameBufferRenderer renderer;
    FrameBufferPassBench::addColourTarget (renderer.getFrameBufferParameters());
    renderer.setResolution (frameBufferPassWidth, frameBufferPassHeight);
    renderer.initialize (&context, nullptr, "Benchmark pass", true);

    // The graphics layer's own frame buffer of the same layout.
    graphics::FrameBufferParameters parameters (frameBufferPassWidth, frameBufferPassHeight, 1, false);
    FrameBufferPassBench::addColourTarget (parameters);
    auto* reference = context.createFrameBuffer (parameters, nullptr, "Benchmark reference");

    if (renderer.getFrameBuffer() == nullptr || reference == nullptr)
    {
        context.releaseFrameBuffer (reference);
        return failFrameBufferPass (state, "a frame buffer could not be made");
    }

    juce::int64 frame = 0;

    auto rendererPass = [&] (bool check)
    {
        if (! renderer.beginRendering())
            return false;

        renderer.bindAndClear (clearColour, false);
        bench.drawQuad();
        const bool shown = ! check || bench.centreShowsTheTexel();
        renderer.endRendering (++frame);
        context.finish();
        return shown && renderer.getFirstOutputTexture() != nullptr;
    };

    auto referencePass = [&] (bool check)
    {
        if (! reference->bind())
            return false;

        context.clearColor (clearColour);
        bench.drawQuad();
        const bool shown = ! check || bench.centreShowsTheTexel();
        reference->unbind();
        context.finish();
        return shown;
    };

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return rendererPass (false); }, [&] { return referencePass (false); },
                                               oursSeconds, referenceSeconds))
        {
            context.releaseFrameBuffer (reference);
            return failFrameBufferPass (state, "a pass could not be bound");
        }
    }

    const bool referenceShows = referencePass (true);
    const bool rendererShows = rendererPass (true);
    renderer.releaseFrameBuffer();
    context.releaseFrameBuffer (reference);

    if (! rendererShows || ! referenceShows)
        return failFrameBufferPass (state, "a pass does not show the quad's texture");

    zek::benchmarks::reportMedianRatio (state, "renderer_pass", oursSeconds, "graphics_layer_pass", referenceSeconds,
                                        zek::benchmarks::microseconds);
}

//==============================================================================
/** What the blending comparison draws with: a context of its own whose programs write the blend
    shaders' "color0" and "color1" and take "Common.pglsl" first, as the rendering service's do; its
    standard resources; the quad's texture (a frame buffer's colour target cleared to premultiplied
    (0.6, 0.3, 0.15, 0.75), sampled); and the pass drawn with them. Made while the shared bench's
    object model lives; its context is current while it lives. */
struct FrameBufferPassBlendingBench : zek::benchmarks::RendererPassContext
{
    graphics::FrameBuffer* textureSource = nullptr;
    std::unique_ptr<palvo::Sampler2dTexture> texture;
    juce::int64 frame = 0;

    FrameBufferPassBlendingBench()
        : RendererPassContext ("FrameBufferPassBlending", frameBufferPassWidth, frameBufferPassHeight, "Benchmark blending pass")
    {
        if (problem.isNotEmpty())
            return;

        graphics::FrameBufferParameters parameters (frameBufferPassWidth, frameBufferPassHeight, 1, false);
        FrameBufferPassBench::addColourTarget (parameters);
        textureSource = gpu.context->createFrameBuffer (parameters, nullptr, "Benchmark quad texture");
        auto* cls = zek::findClass ("Sampler2dTexture");
        texture.reset (cls != nullptr ? dynamic_cast<palvo::Sampler2dTexture*> (cls->createObject()) : nullptr);

        if (textureSource == nullptr || texture == nullptr || ! textureSource->bind())
        {
            problem = "the quad's texture could not be made";
            return;
        }

        gl().ClearColor (0.6f, 0.3f, 0.15f, 0.75f);
        gl().Clear (GL_COLOR_BUFFER_BIT);
        textureSource->unbind();
        texture->setPixelBuffer (textureSource->getPixel2dBuffer (0));
    }

    ~FrameBufferPassBlendingBench()
    {
        if (gpu.context == nullptr)
            return;

        if (texture != nullptr)
            texture->setPixelBuffer (nullptr);

        texture.reset();
        gpu.context->releaseFrameBuffer (textureSource);
    }

    /** One pass: cleared to opaque grey 0.5, the textured quad in mode, finished on the card. False
        when the pass could not begin. */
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
        gpu.context->finish();
        return true;
    }

    /** Whether the centre pixel of the pass's target is expected (one step of rounding allowed). */
    bool centreShows (std::array<int, 4> expected)
    {
        auto* buffer = pass.getFrameBuffer() != nullptr ? pass.getFrameBuffer()->getPixel2dBuffer (0) : nullptr;
        if (buffer == nullptr)
            return false;

        std::vector<GLubyte> pixels ((size_t) frameBufferPassWidth * frameBufferPassHeight * 4);
        gl().BindTexture (GL_TEXTURE_2D, buffer->getTextureId());
        gl().GetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl().BindTexture (GL_TEXTURE_2D, 0);
        const auto* centre = pixels.data() + ((size_t) (frameBufferPassHeight / 2) * frameBufferPassWidth + frameBufferPassWidth / 2) * 4;

        for (size_t i = 0; i < 4; ++i)
        {
            if (std::abs ((int) centre[i] - expected[i]) > 1)
            {
                std::fprintf (stderr, "centre pixel %d %d %d %d\n", centre[0], centre[1], centre[2], centre[3]);
                return false;
            }
        }

        return true;
    }
};

void darkenQuadAgainstNormalQuad (benchmark::State& state)
{
    // The shared bench holds the object model the blending bench's classes come from.
    if (auto& shared = getFrameBufferPassBench(); shared.problem.isNotEmpty())
        return failFrameBufferPass (state, shared.problem.toRawUTF8());

    FrameBufferPassBlendingBench bench;

    if (bench.problem.isNotEmpty())
        return failFrameBufferPass (state, bench.problem.toRawUTF8());

    // The straight (0.8, 0.4, 0.2) at 0.75 over the grey: darken gives min(0.6, 0.3, 0.15 and 0.375)
    // plus a quarter of the grey, (0.5, 0.425, 0.275, 1); normal the premultiplied colour plus a
    // quarter of the grey, (0.725, 0.425, 0.275, 1). The first passes also build both programs.
    if (! bench.runPass (palvo::BlendingMode::darken) || ! bench.centreShows ({ 128, 108, 70, 255 }))
        return failFrameBufferPass (state, "the darken pass does not show the darkened colour");

    if (! bench.runPass (palvo::BlendingMode::normal) || ! bench.centreShows ({ 185, 108, 70, 255 }))
        return failFrameBufferPass (state, "the normal pass does not show the colour over the grey");

    std::vector<double> darkenSeconds, normalSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.runPass (palvo::BlendingMode::darken); },
                                               [&] { return bench.runPass (palvo::BlendingMode::normal); }, darkenSeconds, normalSeconds))
            return failFrameBufferPass (state, "a blending pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "darken_pass", darkenSeconds, "normal_pass", normalSeconds,
                                        zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("FrameBufferPass/rendererPass/1280x720", rendererPassAgainstGraphicsLayerPass)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (400));
    benchmark::RegisterBenchmark ("FrameBufferPass/DarkenAgainstNormal/1280x720", darkenQuadAgainstNormalQuad)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (40));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);
    theFrameBufferPassBench.reset();

    if (frameBufferPassFailed)
        std::fprintf (stderr, "a frame-buffer pass failed\n");

    return ran && ! frameBufferPassFailed ? 0 : 1;
}
