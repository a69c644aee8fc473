// The concrete renderer's draw path against the plainest loop of the same GPU work (Mesa's llvmpipe,
// EGL surfaceless, a 1280 x 720 RGBA8 target):
// - 1000 drawQuad in one open draw (replace mode, a uniform colorizer): per quad the renderer prepares
//   the globals and the shader stages, binds the program by its shader objects and draws grid1;
// - against 1000 turns of the context's program bind (the same vertex stage, blend shader and colour
//   shader objects, the renderer's globals) and indexed draw of grid1's first primitive group.
// Both end with glFinish, so the rasterisation of the quads is timed on both sides. Each iteration
// times both, in turn first; "ratio" is the median of the first over the median of the second
// (target at most 1.15). The program fails when either side leaves the target without the colour.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/IndexBufferType.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererWithoutGSVertexShader.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int concreteRendererWidth = 1280, concreteRendererHeight = 720;
constexpr int concreteRendererQuads = 1000;
bool concreteRendererFailed = false;

/** A colour target of the benchmark's own, bound and covered by the context's viewport. */
struct ConcreteRendererTarget
{
    explicit ConcreteRendererTarget (palvo::test::ShaderTestGraphicsContext& gpuToUse) : gpu (gpuToUse)
    {
        auto& gl = gpu.native->getFunctionTable().gl();
        gl.GenTextures (1, &texture);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.TexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, concreteRendererWidth, concreteRendererHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.GenFramebuffers (1, &frameBuffer);
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl.FramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gpu.context->setViewport ({ 0, 0, concreteRendererWidth, concreteRendererHeight });
    }

    ~ConcreteRendererTarget()
    {
        auto& gl = gpu.native->getFunctionTable().gl();
        gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers (1, &frameBuffer);
        gl.DeleteTextures (1, &texture);
    }

    void clear()
    {
        auto& gl = gpu.native->getFunctionTable().gl();
        gl.ClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT);
    }

    /** The centre pixel, RGBA bytes. */
    std::array<GLubyte, 4> centre()
    {
        std::array<GLubyte, 4> pixel {};
        gpu.native->getFunctionTable().gl().ReadPixels (concreteRendererWidth / 2, concreteRendererHeight / 2, 1, 1,
                                                         GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    palvo::test::ShaderTestGraphicsContext& gpu;
    GLuint texture = 0, frameBuffer = 0;
};

bool concreteRendererDrew (ConcreteRendererTarget& target, const char* side)
{
    // The colorizer's (0.25, 0.5, 0.75, 1), written as it is by the replace mode.
    const auto pixel = target.centre();
    const std::array<int, 4> expected { 64, 128, 191, 255 };

    for (size_t i = 0; i < 4; ++i)
    {
        if (std::abs ((int) pixel[i] - expected[i]) > 1)
        {
            std::fprintf (stderr, "%s: centre pixel %d %d %d %d, expected %d %d %d %d\n", side, pixel[0], pixel[1], pixel[2],
                          pixel[3], expected[0], expected[1], expected[2], expected[3]);
            return false;
        }
    }

    return true;
}

void drawQuadsAgainstProgramBindAndDraw (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel;
    palvo::test::ShaderTestGraphicsContext gpu ("ConcreteRendererBenchmark", "Common.pglsl", { "color0", "color1" });

    if (! gpu.isInitialised())
    {
        concreteRendererFailed = true;
        state.SkipWithError ("no EGL surfaceless context");
        return;
    }

    palvo::GraphicsStandardResources resources;

    if (! resources.initialize (*gpu.context))
    {
        concreteRendererFailed = true;
        state.SkipWithError ("the standard resources could not be made");
        return;
    }

    gpu.context->resetRenderState();

    {
        ConcreteRendererTarget target (gpu);
        palvo::UniformColorizer colour;
        colour.color.setRGBA (0.25, 0.5, 0.75, 1.0);

        auto renderer = palvo::ConcreteGraphicsRenderer::create (*gpu.context);
        renderer->setStandardResources (&resources);
        renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);

        // The reference binds the program of the renderer's quad: the same stage objects' classes,
        // the replace technique's blend shader with the same colour shader, the renderer's globals.
        auto* technique = resources.getBlendingModeTechnique (palvo::BlendingMode::replace);
        auto& grid = resources.getGrid1();
        auto* strip = grid.primitives.getTypedElement (0);
        palvo::GraphicsRendererWithoutGSVertexShader vertex;
        vertex.geometry.set (&grid, false);

        if (technique == nullptr || technique->getFragmentShader() == nullptr || strip == nullptr)
        {
            concreteRendererFailed = true;
            state.SkipWithError ("no replace technique or no grid");
            return;
        }

        auto& fragment = *technique->getFragmentShader();
        const auto primitive = (int) strip->type.getValue();
        const auto indexCount = (int) strip->getNumIndices();
        auto& globals = renderer->getGlobals();

        const auto ours = [&]
        {
            if (renderer->beginDraw (&colour, nullptr))
            {
                for (int i = 0; i < concreteRendererQuads; ++i)
                    renderer->drawQuad();

                renderer->endDraw();
            }

            gpu.context->finish();
        };

        const auto reference = [&]
        {
            technique->apply (*gpu.context, nullptr);
            fragment.colorShader.set (&colour, false);

            for (int i = 0; i < concreteRendererQuads; ++i)
            {
                gpu.context->useProgram (&vertex, nullptr, &fragment, nullptr, &globals);
                gpu.context->drawElements (grid.bufferArray, primitive, strip->indexBuffer, indexCount,
                                           graphics::IndexBufferType::uint32, 0);
            }

            fragment.colorShader.set (nullptr, false);
            technique->finish (*gpu.context);
            gpu.context->finish();
        };

        // Both once before timing: the program is compiled and cached, the buffers uploaded.
        target.clear();
        ours();
        target.clear();
        reference();

        std::vector<double> oursSeconds, referenceSeconds;
        zek::benchmarks::AlternatingOrder turns;

        for (auto _ : state)
        {
            double oursTime = 0.0, referenceTime = 0.0;
            bool oursDrew = false, referenceDrew = false;

            turns.run ([&]
            {
                target.clear();
                oursTime = zek::benchmarks::secondsOf (ours);
                oursDrew = concreteRendererDrew (target, "drawQuad");
            },
            [&]
            {
                target.clear();
                referenceTime = zek::benchmarks::secondsOf (reference);
                referenceDrew = concreteRendererDrew (target, "program bind and draw");
            });

            if (! oursDrew || ! referenceDrew)
            {
                concreteRendererFailed = true;
                state.SkipWithError ("a side left the target without the colour");
                break;
            }

            oursSeconds.push_back (oursTime);
            referenceSeconds.push_back (referenceTime);
            state.SetIterationTime (oursTime);
        }

        zek::benchmarks::reportMedianRatio (state, "drawQuad", oursSeconds, "bind_and_draw", referenceSeconds,
                                            zek::benchmarks::milliseconds);
        state.counters["quads"] = concreteRendererQuads;
    }

    resources.release (*gpu.context);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("ConcreteRenderer/drawQuad1000/1280x720", drawQuadsAgainstProgramBindAndDraw)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (15));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (concreteRendererFailed)
        std::fprintf (stderr, "the concrete renderer's benchmark could not draw, or drew the wrong colour\n");

    return ran && ! concreteRendererFailed ? 0 : 1;
}
