// A merged shape of test circles evaluated at every pixel of a 512 x 512 pass on Mesa's llvmpipe
// (EGL surfaceless), against its RenderedShape read back from the three textures it was rasterised
// into, for 8 and 32 circles. The merged shape is a balanced tree of MergedShapes in "add"; each pass writes
// the signed distance of every pixel into a float target and is finished before its time is taken.
// Each iteration times both, in turn first; "ratio" is the median of the rendered shape's passes over
// the median of the merged shape's (target: at most 0.5). The program fails when a pass cannot be
// drawn or the two disagree by more than a pixel at the pixels checked after the timing.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/Tests/TestCircleShape.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Draws one arrangement of circles in two forms, as the live tree of merges and as its raster,
// through a single fragment shader that is pointed at one shape or the other before each pass.
// main registers one run per circle count, and each run builds its own object model, graphics
// context and standard resources, in that order, as each step needs the one before. Each form has
// its own target, so the last picture of both is still there to be compared once the timing is
// over. Failures go through failRenderedShape into a flag that main turns into the exit code.
constexpr int renderedShapeSide = 512;
// Shared by the runs and not reset between them: a failure with 8 circles still fails the program
// when 32 succeed.
bool renderedShapeFailed = false;

/** Writes the signed distance of its shape at every pixel (texture coordinates over the pass). */
const char* const shapeDistanceShaderSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "Shape.pglsl"
struct ShapeDistanceShaderOutput { vec4 color0; };
struct ShapeDistanceShader
{
  Shape shape;
  float side;
  ShapeDistanceShaderOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    return ShapeDistanceShaderOutput(vec4(shape.sdf(attributes.texCoord * side), 0.0, 0.0, 1.0));
  }
};
)";

// The C++ side of the shader struct above. Its side turns texture coordinates into the pixel units
// the shape is placed in: with 512, a coordinate of 0.5 asks for the distance at 256.
class ShapeDistanceShader : public graphics::FragmentShader
{
public:
    ShapeDistanceShader()
    {
        shape.setParent (this);
        side.setParent (this);
    }

    // Weak, so the shader does not own the shape: the benchmark keeps both shapes alive and sets
    // this again before each pass.
    zek::ObjectWeakPointer shape;
    zek::Real side;
};

// The variables listed here match the members shape and side of the struct in the shader source,
// so a rename has to be made in both places.
class ShapeDistanceShaderClass : public palvo::test::PglslTestClassOf<ShapeDistanceShader, ShapeDistanceShaderClass>
{
public:
    ShapeDistanceShaderClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (ShapeDistanceShader, shape, "WeakPointer(Shape)", false),
                                ZEK_VARIABLE (ShapeDistanceShader, side, "Real", false) } },
                            "shaderSourceCode", shapeDistanceShaderSource) {}
};

// Makes the two classes known by name. It is handed to the object model at the start of a run,
// because makeBenchObject can only create what is registered.
class RenderedShapeBenchLibrary : public zek::Library
{
public:
    RenderedShapeBenchLibrary()
    {
        addClass<palvo::test::TestCircleShapeClass> ("TestCircleShape");
        addClass<ShapeDistanceShaderClass> ("ShapeDistanceShader");
    }

    juce::String getLibraryName() const override    { return "RenderedShapeBenchmark"; }
};

// Gives null when the class is not registered or its object is not a T, so callers check the
// result before using it.
template <class T>
std::unique_ptr<T> makeBenchObject (const char* className)
{
    auto* cls = zek::findClass (className);
    return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
}

// SkipWithError marks only the current run, so the flag carries the failure on to main. Returning
// void lets a benchmark leave with it in one return statement.
void failRenderedShape (benchmark::State& state, const char* why)
{
    renderedShapeFailed = true;
    state.SkipWithError (why);
}

/** A pass that writes one float channel, side × side. */
void describeDistancePass (palvo::FrameBufferRenderer& pass, graphics::GraphicsContext* context,
                           palvo::GraphicsStandardResources& resources, const juce::String& name)
{
    auto& parameters = pass.getFrameBufferParameters();
    parameters.enableMipMapping.setValue (false);
    // Signed distances are negative inside a shape and can reach hundreds of pixels outside it; a
    // float format holds them without clamping to 0..1.
    parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                     graphics::PixelType::hdr32Bits, false, true, graphics::CubeFace::positiveX);
    pass.setResolution (renderedShapeSide, renderedShapeSide);
    pass.initialize (context, nullptr, name, false);

    if (auto* renderer = pass.getGraphicsRenderer())
        renderer->setStandardResources (&resources);
}

/** The red channel at (x, y) of the pass's target; NaN when it cannot be read. */
float readDistance (GladGLContext& gl, palvo::FrameBufferRenderer& pass, int x, int y)
{
    auto* frameBuffer = pass.getFrameBuffer();

    if (frameBuffer == nullptr || ! frameBuffer->bind())
        return std::nanf ("");

    // glReadPixels reads from the read binding, not the draw binding, so the frame buffer bound
    // for drawing is bound for reading too.
    GLint drawn = 0;
    gl.GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl.BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
    float pixel[4] {};
    gl.ReadPixels (x, y, 1, 1, GL_RGBA, GL_FLOAT, pixel);
    frameBuffer->unbind();
    return pixel[0];
}

void mergedAgainstRendered (benchmark::State& state)
{
    const auto numCircles = (int) state.range (0);
    BenchmarkSdkObjectModel objectModel (std::make_unique<RenderedShapeBenchLibrary>());
    palvo::test::ShaderTestGraphicsContext gpu ("RenderedShapeBench", palvo::makeEngineShaderInterface());

    if (! gpu.isInitialised())
        return failRenderedShape (state, "no EGL surfaceless context");

    palvo::GraphicsStandardResources resources;

    if (! resources.initialize (*gpu.context))
        return failRenderedShape (state, "the standard resources could not be made");

    {
        // Circles spread over the canvas in normalised coordinates, merged pairwise into a balanced
        // tree (a merged shape's snippet holds its parts whole: a tree keeps it shallow).
        std::vector<std::unique_ptr<palvo::test::TestCircleShape>> circles;
        // circles and merges own the shapes, while level only borrows them. The owners hold
        // pointers, so growing these vectors does not move the shapes that level and the merges
        // refer to.
        std::vector<std::unique_ptr<palvo::MergedShape>> merges;
        std::vector<palvo::Shape*> level;

        for (int i = 0; i < numCircles; ++i)
        {
            auto circle = makeBenchObject<palvo::test::TestCircleShape> ("TestCircleShape");

            if (circle == nullptr)
                return failRenderedShape (state, "the test circle could not be made");

            const auto angle = (float) i * 2.39996f;
            // The square root spreads the circles evenly by area. The reach stays below 0.35 and
            // the largest radius is 0.07, so every circle stays within 0.42 of the centre and
            // inside the canvas. With 8 circles the first lies at 0.0875 and the last at about
            // 0.339.
            const auto reach = 0.35f * std::sqrt (((float) i + 0.5f) / (float) numCircles);
            circle->center.setVec2 ({ 0.5f + reach * std::cos (angle), 0.5f + reach * std::sin (angle) });
            circle->radius.setValue (0.04 + 0.01 * (i % 4));
            level.push_back (circle.get());
            circles.push_back (std::move (circle));
        }

        // Each round halves the level: 8 shapes become 4, 2 and 1, which takes 7 merges at a depth
        // of 3; 32 take 31 merges at a depth of 5.
        while (level.size() > 1)
        {
            std::vector<palvo::Shape*> next;

            for (size_t i = 0; i + 1 < level.size(); i += 2)
            {
                auto step = std::make_unique<palvo::MergedShape>();
                step->existingShape.set (level[i], false);
                step->addedShape.set (level[i + 1], false);
                step->options.set (palvo::SdfMerger::add, 1.0, nullptr, 0.0);
                next.push_back (step.get());
                merges.push_back (std::move (step));
            }

            // An odd shape out moves up unmerged. Counts of 8 and 32 never get here, but 10 would,
            // at its level of 5.
            if (level.size() % 2 != 0)
                next.push_back (level.back());

            level = std::move (next);
        }

        // Needs at least one circle, as front of an empty vector is undefined. With exactly one,
        // this is the circle itself.
        auto* merged = level.front();
        const auto side = (float) renderedShapeSide;
        // Scales the normalised canvas to pixels, so a centre at 0.5 lands at 256. This comes
        // before the rasterising and the passes, which work in those pixel units.
        merged->placeShape (glm::scale (glm::mat4 (1.0f), glm::vec3 (side, side, 1.0f)), { side, side });

        palvo::FrameBufferRenderer rasterTarget;
        rasterTarget.initialize (gpu.context.get(), nullptr, "RenderedShapeBench raster", false);
        rasterTarget.getGraphicsRenderer()->setStandardResources (&resources);
        palvo::RenderedShape rendered;
        rendered.sourceShape.set (merged, false);

        // One texel per pixel of the canvas. It is rasterised once, ahead of the timing, so the
        // ratio leaves out the cost of making the textures.
        if (! rendered.rasterize (rasterTarget, { 0.0f, 0.0f }, { side, side }, { renderedShapeSide, renderedShapeSide }, false))
            return failRenderedShape (state, "the merged shape could not be rasterised");

        auto shader = makeBenchObject<ShapeDistanceShader> ("ShapeDistanceShader");

        if (shader == nullptr)
            return failRenderedShape (state, "the distance shader could not be made");

        shader->side.setValue (side);
        palvo::FrameBufferRenderer mergedPass, renderedPass;
        describeDistancePass (mergedPass, gpu.context.get(), resources, "RenderedShapeBench merged");
        describeDistancePass (renderedPass, gpu.context.get(), resources, "RenderedShapeBench rendered");

        const auto runPass = [&] (palvo::FrameBufferRenderer& pass, palvo::Shape& shape)
        {
            shader->shape.set (&shape, false);
            const auto& textures = pass.renderFullFrame (*shader);
            // Without waiting here, the clock could stop while drawing commands are still pending.
            gpu.context->finish();
            return ! textures.empty();
        };

        // Compiled and checked before the timing.
        if (! runPass (mergedPass, *merged) || ! runPass (renderedPass, rendered))
            return failRenderedShape (state, "a pass could not be drawn");

        std::vector<double> renderedSeconds, mergedSeconds;
        zek::benchmarks::AlternatingOrder turns;

        // The rendered shape is passed first, with its samples first, which makes it the numerator
        // of the ratio reported below.
        for (auto _ : state)
            if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return runPass (renderedPass, rendered); },
                                                   [&] { return runPass (mergedPass, *merged); }, renderedSeconds, mergedSeconds))
                return failRenderedShape (state, "a pass could not be drawn");

        zek::benchmarks::reportMedianRatio (state, "rendered_shape", renderedSeconds, "merged_shape", mergedSeconds,
                                            zek::benchmarks::microseconds);
        state.counters["circles"] = numCircles;

        auto& gl = gpu.native->getFunctionTable().gl();

        // The circles stay within about 215 pixels of the centre. (37, 480) is about 313 away, so
        // it checks a distance well outside them, while (256, 256) checks the middle.
        for (const auto xy : { glm::ivec2 (256, 256), glm::ivec2 (100, 400), glm::ivec2 (400, 100), glm::ivec2 (37, 480) })
        {
            const auto fromMerged = readDistance (gl, mergedPass, xy.x, xy.y);
            const auto fromRendered = readDistance (gl, renderedPass, xy.x, xy.y);

            // Written as a negated comparison so that NaN, which readDistance gives for an
            // unreadable target, counts as a disagreement too.
            if (! (std::abs (fromMerged - fromRendered) <= 1.0f))
            {
                std::fprintf (stderr, "at (%d, %d): merged %g, rendered %g\n", xy.x, xy.y, (double) fromMerged, (double) fromRendered);
                failRenderedShape (state, "the rendered shape does not answer the merged shape's distances");
                // Leaves only the loop, so the clean-up below still runs.
                break;
            }
        }

        // The rendered shape lets go of its three textures while the raster target and the context
        // still exist.
        rendered.attributesSampler.pixelBuffer.set (nullptr, false);
        rendered.edgeColorSampler.pixelBuffer.set (nullptr, false);
        rendered.fillColorSampler.pixelBuffer.set (nullptr, false);
    }

    // Comes after the block, whose end destroys the shapes, the shader and the passes that use
    // these resources, and before the context goes at the end of the function.
    resources.release (*gpu.context);
}

} // namespace

int main (int argc, char** argv)
{
    for (const int circles : { 8, 32 })
        benchmark::RegisterBenchmark (("RenderedShape/MergedCircles/" + std::to_string (circles)).c_str(), mergedAgainstRendered)
            ->Arg (circles)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (10));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (renderedShapeFailed)
        std::fprintf (stderr, "a rendered shape's benchmark could not draw, or the two shapes disagreed\n");

    // The flag is tested besides ran, so a run that was skipped with an error also gives exit code
    // 1.
    return ran && ! renderedShapeFailed ? 0 : 1;
}
