// A geometry modifier on Mesa's llvmpipe (EGL surfaceless): a plane of 256 x 256 vertices drawn
// through ShaderVertexGeometryModifier(HomogeneousVertexModifier) under two full masks (the
// modifier's masked vertex modifier: the homogeneous modifier scaled by the composite of the masks),
// against the same plane drawn under the bare homogeneous modifier, on the same context, into a
// 512 x 512 pass. The homogeneous matrix stands the plane up to fill the pass. Target ratio
// (modifier over bare) at most 1.5. Each iteration times both sides, in turn first; "ratio" is the
// median of the first named over the median of the second. Both sides' pixels are compared after
// the timing: the program fails when they differ.

#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int vertexModifierSide = 512;
constexpr int vertexModifierPlaneVertices = 256;
bool vertexModifierFailed = false;

void failVertexModifier (benchmark::State& state, const char* message)
{
    vertexModifierFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

template <class T>
std::unique_ptr<T> makeBenchObject (const char* className)
{
    auto* cls = zek::findClass (className);
    return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
}

/** The unit plane (y = 0) stood up in the window: x to [0, 1], z to [0, 1] of the window's y. */
glm::mat4 standingPlaneMatrix()
{
    return glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 0.0f))
         * glm::rotate (glm::mat4 (1.0f), glm::radians (-90.0f), glm::vec3 (1.0f, 0.0f, 0.0f));
}

/** geometry drawn in one pass cleared to transparent black, finished on the card. */
bool drawPass (zek::benchmarks::RendererPassContext& bench, palvo::UniformColorizer& colour, palvo::Geometry& geometry, juce::int64 frame)
{
    if (! bench.pass.beginRendering())
        return false;

    bench.pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
    bench.pass.getGraphicsRenderer()->renderGeometry (colour, geometry, graphics::GeometryType::triangles, nullptr,
                                                      palvo::Geometry::bothSides);
    bench.pass.endRendering (frame);
    bench.gpu.context->finish();
    return true;
}

/** The pass's pixels, 8 bits a channel. */
std::vector<juce::uint8> readPass (zek::benchmarks::RendererPassContext& bench)
{
    std::vector<juce::uint8> pixels ((size_t) vertexModifierSide * (size_t) vertexModifierSide * 4);
    auto* frameBuffer = bench.pass.getFrameBuffer();

    if (frameBuffer == nullptr || ! frameBuffer->bind())
        return {};

    auto& gl = bench.gl();
    GLint drawn = 0;
    gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
    gl.ReadPixels (0, 0, vertexModifierSide, vertexModifierSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    frameBuffer->unbind();
    return pixels;
}

void modifierAgainstBareModifier (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel;
    zek::benchmarks::RendererPassContext bench ("VertexModifierBenchmark", vertexModifierSide, vertexModifierSide,
                                                "Benchmark vertex modifier pass");

    if (bench.problem.isNotEmpty())
        return failVertexModifier (state, bench.problem.toRawUTF8());

    auto plane = makeBenchObject<palvo::PlaneGeometry> ("PlaneGeometry");
    auto modifier = makeBenchObject<palvo::ShaderVertexGeometryModifier> ("ShaderVertexGeometryModifier(HomogeneousVertexModifier)");
    auto bare = makeBenchObject<palvo::HomogeneousVertexModifier> ("HomogeneousVertexModifier");
    auto colour = makeBenchObject<palvo::UniformColorizer> ("UniformColorizer");
    auto* hosted = modifier != nullptr ? dynamic_cast<palvo::HomogeneousVertexModifier*> (modifier->getShader()) : nullptr;

    if (plane == nullptr || hosted == nullptr || bare == nullptr || colour == nullptr)
        return failVertexModifier (state, "the plane, the modifiers or the colorizer could not be made");

    plane->precision.x.setValue (vertexModifierPlaneVertices - 1);
    plane->precision.y.setValue (vertexModifierPlaneVertices - 1);
    colour->color.setRGBA (0.25, 0.5, 0.75, 1.0);
    hosted->matrix.setMatrix (standingPlaneMatrix());
    bare->matrix.setMatrix (standingPlaneMatrix());

    for (int i = 0; i < 2; ++i)
    {
        auto mask = makeBenchObject<palvo::FullGeometryMask> ("FullGeometryMask");

        if (mask == nullptr)
            return failVertexModifier (state, "the full mask could not be made");

        modifier->masks.append (mask.release(), true);
    }

    palvo::VertexModifiedGeometry underBare (plane.get(), bare.get());
    juce::int64 frame = 0;

    const auto throughTheModifier = [&]
    {
        auto* renderer = bench.pass.getGraphicsRenderer();
        auto* modified = renderer != nullptr ? modifier->apply (*renderer, *plane) : nullptr;
        return modified != nullptr && modified != plane.get() && drawPass (bench, *colour, *modified, ++frame);
    };

    const auto underTheBareModifier = [&] { return drawPass (bench, *colour, underBare, ++frame); };

    // Both once before timing (the programs are compiled, the plane built and uploaded), and the
    // same picture from both.
    if (! throughTheModifier())
        return failVertexModifier (state, "the modifier's pass could not be drawn");

    const auto modified = readPass (bench);

    if (! underTheBareModifier())
        return failVertexModifier (state, "the bare modifier's pass could not be drawn");

    const auto reference = readPass (bench);
    const auto centre = ((size_t) (vertexModifierSide / 2) * (size_t) vertexModifierSide + (size_t) (vertexModifierSide / 2)) * 4;

    if (modified.empty() || modified != reference || reference[centre + 3] != 255)
        return failVertexModifier (state, "the modifier and the bare modifier draw different pictures, or nothing");

    std::vector<double> modifierSeconds, bareSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, throughTheModifier, underTheBareModifier, modifierSeconds, bareSeconds))
            return failVertexModifier (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "vertex_geometry_modifier", modifierSeconds, "bare_vertex_modifier", bareSeconds,
                                        zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("VertexModifier/TwoFullMasks/256x256", modifierAgainstBareModifier)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (vertexModifierFailed)
        std::fprintf (stderr, "the vertex modifier benchmark could not draw, or drew another picture than its reference\n");

    return ran && ! vertexModifierFailed ? 0 : 1;
}
