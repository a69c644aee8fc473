// A textured quad drawn over a whole 1280 x 720 frame buffer in the "darken" mode, carried out in the
// shader against a snapshot of the target, against the same quad in the "normal" mode, carried out by
// the fixed-function blender (Mesa's llvmpipe, EGL surfaceless). Each draw goes through its
// technique as the renderer drives it: apply into the frame buffer, the technique's fragment shader
// with the quad's texture as its colour, the draw, finish. The darken draw adds one copy of the
// target per draw and one read of the copy per fragment. A sample is a batch of draws ended by
// glFinish; "ratio" is darken's median over normal's, from samples taken in turn.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int targetWidth = 1280;
constexpr int targetHeight = 720;
constexpr int drawsPerSample = 8;

// What the renderer's vertex stage hands the blend shaders, for a quad over the whole target: the
// texture coordinate runs from 0 to 1 across it.
const char* const quadVertexSource = R"(#include "VertexToFragmentAttributes.pglsl"
struct VertexInput { vec3 position; };
struct ShaderBlendingBenchVertex
{
  VertexToFragmentAttributes pglslMain(VertexInput v)
  {
    VertexToFragmentAttributes r;
    r.position = vec4(v.position, 1.0);
    r.color = vec4(1.0);
    r.texCoord = v.position.xy * 0.5 + 0.5;
    r.viewNormal = vec3(0.0, 0.0, 1.0);
    r.viewTangent = vec3(1.0, 0.0, 0.0);
    r.viewBitangent = vec3(0.0, 1.0, 0.0);
    r.volumeUVW = vec3(0.0);
    r.seed = 0.0;
    r.age = 0.0;
    return r;
  }
};
)";

class ShaderBlendingBenchVertex : public graphics::VertexShader {};

class ShaderBlendingBenchVertexClass : public palvo::test::PglslTestClassOf<ShaderBlendingBenchVertex, ShaderBlendingBenchVertexClass>
{
public:
    ShaderBlendingBenchVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", quadVertexSource) {}
};

class ShaderBlendingBenchLibrary : public zek::Library
{
public:
    ShaderBlendingBenchLibrary()            { addRegistrations (rows); }
    ~ShaderBlendingBenchLibrary() override  { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "ShaderBlendingBenchmark"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ShaderBlendingBenchVertexClass> ("ShaderBlendingBenchVertex"),
    };
};

template <class T>
std::unique_ptr<T> make (const char* className)
{
    return palvo::test::makeTestObject<T> (className);
}

/** width x height, one premultiplied 8-bit RGBA colour target. */
std::unique_ptr<graphics::FrameBufferParameters> colourTarget (int width, int height)
{
    auto parameters = std::make_unique<graphics::FrameBufferParameters> (width, height, 1, false);
    parameters->addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                      graphics::PixelType::clamped8Bits, true, false, 0);
    return parameters;
}

/** The context, the quad's vertices, the quad's texture (a frame buffer's colour target, cleared to
    a colour) and the frame buffer drawn into, bound. */
struct ShaderBlendingBench
{
    palvo::test::ShaderTestGraphicsContext gpu { "ShaderBlendingBenchmark", "Common.pglsl", { "color0" } };
    graphics::FrameBuffer* textureSource = nullptr;
    graphics::FrameBuffer* target = nullptr;
    GLuint vertexArray = 0, buffer = 0;
    bool ready = false;

    ShaderBlendingBench()
    {
        if (! gpu.isInitialised())
            return;

        // llvmpipe tells the context of no video memory: give its frame buffers room.
        gpu.properties.videoRamUsage.setBound (1ull << 30);
        gpu.properties.videoRamUsage.setValue (0);

        textureSource = gpu.context->createFrameBuffer (*colourTarget (targetWidth, targetHeight), nullptr, "QuadTexture");
        target = gpu.context->createFrameBuffer (*colourTarget (targetWidth, targetHeight), nullptr, "Target");

        if (textureSource == nullptr || target == nullptr || ! textureSource->bind())
            return;

        auto& gl = this->gl();
        gl.ClearColor (0.6f, 0.3f, 0.15f, 0.75f);
        gl.Clear (GL_COLOR_BUFFER_BIT);
        textureSource->unbind();

        const float positions[] = { -1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, -1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f };
        gl.GenVertexArrays (1, &vertexArray);
        gl.BindVertexArray (vertexArray);
        gl.GenBuffers (1, &buffer);
        gl.BindBuffer (GL_ARRAY_BUFFER, buffer);
        gl.BufferData (GL_ARRAY_BUFFER, sizeof (positions), positions, GL_STATIC_DRAW);
        gl.EnableVertexAttribArray (0);
        gl.VertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

        ready = target->bind();
        gl.ClearColor (0.5f, 0.5f, 0.5f, 1.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT);
    }

    ~ShaderBlendingBench()
    {
        if (gpu.context == nullptr)
            return;

        if (ready)
            target->unbind();

        auto& gl = this->gl();
        gl.BindBuffer (GL_ARRAY_BUFFER, 0);
        gl.BindVertexArray (0);
        gl.DeleteBuffers (1, &buffer);
        gl.DeleteVertexArrays (1, &vertexArray);
        gpu.context->releaseFrameBuffer (target);
        gpu.context->releaseFrameBuffer (textureSource);
    }

    GladGLContext& gl()     { return gpu.native->getFunctionTable().gl(); }
};

/** One technique's draws of the quad into the bench's target: apply, the program of its shader
    with the quad's colour shader, the draw, finish. False when a program could not be used. */
bool drawQuads (ShaderBlendingBench& bench, palvo::BlendingModeTechnique& technique, ShaderBlendingBenchVertex& vertex,
                palvo::FragmentColorShader& colour, palvo::GraphicsRendererGlobals& globals, int count)
{
    bool ok = true;

    for (int i = 0; i < count; ++i)
    {
        technique.apply (*bench.gpu.context, bench.target);
        auto* shader = technique.getFragmentShader();
        shader->colorShader.set (&colour, false);

        if (bench.gpu.context->useProgram (&vertex, nullptr, shader, nullptr, &globals))
            bench.gl().DrawArrays (GL_TRIANGLE_STRIP, 0, 4);
        else
            ok = false;

        shader->colorShader.set (nullptr, false);
        technique.finish (*bench.gpu.context);
    }

    bench.gl().Finish();
    return ok;
}

void DarkenAgainstNormal (benchmark::State& state)
{
    ShaderBlendingBench bench;
    if (! bench.ready)
    {
        state.SkipWithError ("no EGL surfaceless context or frame buffer");
        return;
    }

    auto vertex = make<ShaderBlendingBenchVertex> ("ShaderBlendingBenchVertex");
    auto sampler = make<palvo::Sampler2dTexture> ("Sampler2dTexture");
    auto colour = make<palvo::TextureFragmentColorShader> ("TextureFragmentColorShader");
    auto darken = make<palvo::BlendingModeTechnique> ("DarkenBlendingModeTechnique");
    auto normal = make<palvo::BlendingModeTechnique> ("NormalBlendingModeTechnique");
    auto globals = std::make_unique<palvo::GraphicsRendererGlobals>();

    if (vertex == nullptr || sampler == nullptr || colour == nullptr || darken == nullptr || normal == nullptr)
    {
        state.SkipWithError ("a class is missing");
        return;
    }

    sampler->setPixelBuffer (bench.textureSource->getPixel2dBuffer (0));
    colour->texture.set (sampler.get(), false);

    // The first draws build both programs.
    if (! drawQuads (bench, *darken, *vertex, *colour, *globals, 1) || ! drawQuads (bench, *normal, *vertex, *colour, *globals, 1))
    {
        state.SkipWithError ("a program did not build");
        return;
    }

    // One darken draw over opaque grey 0.5: the straight (0.8, 0.4, 0.2) at 0.75, premultiplied
    // (0.6, 0.3, 0.15), darkens to min(cA, 0.375) plus a quarter of the grey, (0.5, 0.425, 0.275, 1).
    {
        auto& gl = bench.gl();
        gl.ClearColor (0.5f, 0.5f, 0.5f, 1.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT);
        drawQuads (bench, *darken, *vertex, *colour, *globals, 1);
        bench.target->unbind();
        std::vector<juce::uint8> pixels ((size_t) targetWidth * targetHeight * 4);
        gl.BindTexture (GL_TEXTURE_2D, bench.target->getPixel2dBuffer (0)->getTextureId());
        gl.GetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl.BindTexture (GL_TEXTURE_2D, 0);
        bench.target->bind();

        const int expected[] = { 128, 108, 70, 255 };
        const auto* centre = pixels.data() + ((size_t) (targetHeight / 2) * targetWidth + targetWidth / 2) * 4;
        for (int i = 0; i < 4; ++i)
        {
            if (std::abs ((int) centre[i] - expected[i]) > 2)
            {
                state.SkipWithError ("the darken draw wrote the wrong colour");
                darken->releaseContextObjects (*bench.gpu.context);
                return;
            }
        }
    }

    std::vector<double> darkenSamples, normalSamples;
    zek::benchmarks::AlternatingOrder order;
    bool ok = true;

    for (auto _ : state)
    {
        double darkenSeconds = 0.0, normalSeconds = 0.0;
        order.run ([&] { darkenSeconds = zek::benchmarks::secondsOf ([&] { ok = drawQuads (bench, *darken, *vertex, *colour, *globals, drawsPerSample) && ok; }); },
                   [&] { normalSeconds = zek::benchmarks::secondsOf ([&] { ok = drawQuads (bench, *normal, *vertex, *colour, *globals, drawsPerSample) && ok; }); });

        if (! ok)
        {
            state.SkipWithError ("a draw failed");
            break;
        }

        darkenSamples.push_back (darkenSeconds / drawsPerSample);
        normalSamples.push_back (normalSeconds / drawsPerSample);
        state.SetIterationTime (darkenSeconds);
    }

    if (ok)
        zek::benchmarks::reportMedianRatio (state, "darken", darkenSamples, "normal", normalSamples, zek::benchmarks::microseconds);

    darken->releaseContextObjects (*bench.gpu.context);
    colour->texture.set (nullptr, false);
    sampler->setPixelBuffer (nullptr);
}

BENCHMARK (DarkenAgainstNormal)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (20));

} // namespace

int main (int argc, char** argv)
{
    BenchmarkSdkObjectModel model (std::make_unique<ShaderBlendingBenchLibrary>());
    return zek::benchmarks::runRegisteredBenchmarks (argc, argv) ? 0 : 1;
}
