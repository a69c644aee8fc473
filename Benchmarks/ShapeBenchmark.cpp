// Shapes and paths:
// - QuadraticDistance: the closed-form distance from query points to 10,000 quadratic segments (a
//   third nearly straight, a third strongly curved, a third degenerate: controls on the chord's
//   middle, on an end, or the whole segment a point), against sampling the same segments with 512
//   chords. "ratio" is the closed form's median over the chords' (target: at most 0.1). The
//   program fails when the two disagree by more than the chords' error.
// - UnchangedCache: a frame of 100 rasterised test circles whose stamps did not change, against
//   their first rasterisation (the stamps moved, each circle drawn again) on Mesa's llvmpipe (EGL
//   surfaceless), each frame finished before its time is taken. "ratio" is the unchanged frame's
//   median over the first one's (target: at most 0.05).

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/Tests/TestCircleShape.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{

// Set by any failure in either benchmark and read by main after the run, so a skipped benchmark
// also makes the process exit with 1.
bool shapeBenchmarkFailed = false;

// Callers write "return failShapeBenchmark (...)", so a failure is recorded and the benchmark left
// in one statement.
void failShapeBenchmark (benchmark::State& state, const char* why)
{
    shapeBenchmarkFailed = true;
    state.SkipWithError (why);
}

//==============================================================================
struct Quadratic
{
    // The curve starts at p0 and ends at p2; control pulls it sideways and is generally not on it.
    glm::vec2 p0, control, p2;
};

/** 10,000 segments of three families, in a 1000-unit square. */
std::vector<Quadratic> makeQuadratics()
{
    // The seed is fixed, so each run measures the same segments and results can be compared
    // between runs.
    std::mt19937 random (153);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto point = [&] { return glm::vec2 (unit (random), unit (random)) * 1000.0f; };
    std::vector<Quadratic> segments;

    for (int i = 0; i < 10000; ++i)
    {
        const auto p0 = point(), p2 = point();
        const auto middle = 0.5f * (p0 + p2);
        const auto chord = p2 - p0;
        // The chord turned by 90 degrees, with its length kept. A factor on it is therefore an
        // offset in chord lengths, whatever the segment's size.
        const glm::vec2 across { -chord.y, chord.x };

        switch (i % 3)
        {
            // The control leaves the chord's middle by at most 2% of its length in this family,
            // and by one to four lengths in the next. For a chord of 500 units that is 0 to 10
            // units against 500 to 2000, so strongly curved controls can lie far outside the
            // square.
            case 0:  segments.push_back ({ p0, middle + across * (0.02f * unit (random)), p2 }); break;
            case 1:  segments.push_back ({ p0, middle + across * (1.0f + 3.0f * unit (random)), p2 }); break;
            default:
            {
                // Here i is 2, 5, 8, 11 and so on, so i / 3 counts 0, 1, 2, 3 and the remainder
                // cycles evenly through the three degenerate kinds. Using i % 3 again would always
                // give 2.
                const int kind = (i / 3) % 3;
                segments.push_back (kind == 0 ? Quadratic { p0, middle, p2 }
                                  : kind == 1 ? Quadratic { p0, p0, p2 }
                                              : Quadratic { p0, p0, p0 });
                break;
            }
        }
    }

    return segments;
}

/** The distance to a quadratic measured on 512 chords, as cubics are. */
float chordDistance (const glm::vec2& p, const Quadratic& q)
{
    // The curve in powers of t: a * t^2 + b * t + p0. At t = 0 this is p0, and at t = 1 it is a +
    // b + p0 = p2.
    const auto a = q.p0 - 2.0f * q.control + q.p2, b = 2.0f * (q.control - q.p0);
    // About the largest finite float, so the first chord's distance replaces it.
    auto best = 3.4028235e38f;
    auto from = q.p0;

    // Starts at 1 because the first chord begins at p0, which is already in from. Each chord's end
    // is the next one's start, so every curve point is computed once and the chords leave no gap.
    for (int k = 1; k <= palvo::Path2dControlPoint::chordsPerCubic; ++k)
    {
        const auto t = (float) k / (float) palvo::Path2dControlPoint::chordsPerCubic;
        const auto to = (a * t + b) * t + q.p0;
        best = std::min (best, palvo::distanceToLineSegment (p, from, to).distance);
        from = to;
    }

    return best;
}

void quadraticDistance (benchmark::State& state)
{
    const auto segments = makeQuadratics();
    // One point in the middle of the square, one outside it and one near a corner. With 10,000
    // segments, each timed pass computes 30,000 distances.
    const glm::vec2 queries[] = { { 500.0f, 500.0f }, { -200.0f, 300.0f }, { 950.0f, 20.0f } };
    double closedSum = 0.0, chordSum = 0.0;

    // Both lambdas visit the same pairs in the same order and return whether the sum is finite.
    // One NaN or infinite distance makes the whole sum non-finite, so this single test covers the
    // pass without a branch per distance.
    const auto closedForm = [&]
    {
        double sum = 0.0;

        for (const auto& q : queries)
            for (const auto& s : segments)
                sum += palvo::distanceToQuadraticBezier (q, s.p0, s.control, s.p2).distance;

        benchmark::DoNotOptimize (sum);
        closedSum = sum;
        return std::isfinite (sum);
    };

    const auto chords = [&]
    {
        double sum = 0.0;

        for (const auto& q : queries)
            for (const auto& s : segments)
                sum += chordDistance (q, s);

        benchmark::DoNotOptimize (sum);
        chordSum = sum;
        return std::isfinite (sum);
    };

    // Checked before the timing: both measure the same curves, within the chords' sagitta.
    for (const auto& q : queries)
        for (const auto& s : segments)
            if (const auto exact = palvo::distanceToQuadraticBezier (q, s.p0, s.control, s.p2).distance;
                 ! (std::abs (exact - chordDistance (q, s)) <= 0.05f + 1.0e-4f * exact))
            {
                // The tolerance is 0.05 plus a ten-thousandth of the distance, so 0.15 at 1000
                // units. The widest curve, its control four lengths off a diagonal of 1414, strays
                // from 512 chords by about 0.011, which leaves the rest for float rounding. The
                // condition is written as "not within" so that a NaN, which fails every
                // comparison, is reported too.
                std::fprintf (stderr, "from (%g, %g) to (%g, %g), (%g, %g), (%g, %g): closed form %g, chords %g\n", (double) q.x, (double) q.y,
                              (double) s.p0.x, (double) s.p0.y, (double) s.control.x, (double) s.control.y, (double) s.p2.x, (double) s.p2.y,
                              (double) exact, (double) chordDistance (q, s));
                return failShapeBenchmark (state, "the closed-form distance disagrees with the chords");
            }

    std::vector<double> closedSeconds, chordSeconds;
    // Kept outside the loop because the order of the two sides carries over from one iteration to
    // the next.
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, closedForm, chords, closedSeconds, chordSeconds))
            return failShapeBenchmark (state, "a distance was not a number");

    zek::benchmarks::reportMedianRatio (state, "closed_form", closedSeconds, "chords_512", chordSeconds, zek::benchmarks::microseconds);
    // Counts the segments, not the distances: a pass measures each segment from three points.
    state.counters["segments"] = (double) segments.size();
    benchmark::DoNotOptimize (closedSum + chordSum);
}

//==============================================================================
class ShapeBenchLibrary : public zek::Library
{
public:
    // Makes the test circle known to findClass, which unchangedCache uses to create its shapes.
    ShapeBenchLibrary()                              { addClass<palvo::test::TestCircleShapeClass> ("TestCircleShape"); }
    juce::String getLibraryName() const override    { return "ShapeBenchmark"; }
};

void unchangedCache (benchmark::State& state)
{
    // The object model lives only as long as this function, and main sets up none. Being declared
    // first, it is destroyed last, after the shapes and the context.
    BenchmarkSdkObjectModel objectModel (std::make_unique<ShapeBenchLibrary>());
    palvo::test::ShaderTestGraphicsContext gpu ("ShapeBench", palvo::makeEngineShaderInterface());

    if (! gpu.isInitialised())
        return failShapeBenchmark (state, "no EGL surfaceless context");

    palvo::GraphicsStandardResources resources;

    if (! resources.initialize (*gpu.context))
        return failShapeBenchmark (state, "the standard resources could not be made");

    {
        // The inner block ends the life of the target, the circles and their rendered shapes
        // before the standard resources are released and the context goes.
        constexpr int numShapes = 100;
        const glm::vec2 canvas { 1920.0f, 1080.0f };
        std::vector<std::unique_ptr<palvo::test::TestCircleShape>> circles;
        std::vector<std::unique_ptr<palvo::RenderedShape>> rendered;
        palvo::FrameBufferRenderer target;
        target.initialize (gpu.context.get(), nullptr, "ShapeBench raster", false);

        if (target.getGraphicsRenderer() == nullptr)
            return failShapeBenchmark (state, "the raster target could not be made");

        target.getGraphicsRenderer()->setStandardResources (&resources);
        target.setRenderingGamma (1.0);

        for (int i = 0; i < numShapes; ++i)
        {
            // A missing class and an object of the wrong type both end as a null circle, so the
            // single check below covers both.
            auto* cls = zek::findClass ("TestCircleShape");
            std::unique_ptr<palvo::test::TestCircleShape> circle (cls != nullptr ? dynamic_cast<palvo::test::TestCircleShape*> (cls->createObject())
                                                                                   : nullptr);

            if (circle == nullptr)
                return failShapeBenchmark (state, "the test circle could not be made");

            circle->center.setVec2 ({ 0.5f, 0.5f });
            // The radii cycle through 0.3, 0.375 and 0.45. All are below 0.5, so a circle around
            // (0.5, 0.5) stays inside its unit square.
            circle->radius.setValue (0.3 + 0.15 * (i % 3) / 2.0);
            // Each circle's unit square: 60 to 140 pixels a side over the canvas.
            const auto side = 60.0f + (float) (i % 5) * 20.0f;
            // Ten columns and ten rows. Circle 37 is in column 7 and row 3, so it is placed at
            // (1330, 315), with a side of 60 + 2 * 20 = 100 pixels.
            const auto at = glm::vec2 ((float) (i % 10) * 190.0f, (float) (i / 10) * 105.0f);
            // The scale is on the right and so applies first: the unit square grows to its side
            // and is then moved. The other order would multiply the position by the side as well.
            circle->placeShape (glm::translate (glm::mat4 (1.0f), glm::vec3 (at, 0.0f)) * glm::scale (glm::mat4 (1.0f), glm::vec3 (side, side, 1.0f)),
                                canvas);
            circles.push_back (std::move (circle));
            // Circle and rendered shape share an index, and frame pairs them by it, so both
            // vectors must grow together.
            rendered.push_back (std::make_unique<palvo::RenderedShape>());
        }

        // Used as it is, this is the unchanged frame; firstFrame runs the same code after moving
        // the stamps, so the two differ only in the drawing. The finish makes the timing include
        // work that GL has queued but not yet done.
        const auto frame = [&]
        {
            for (int i = 0; i < numShapes; ++i)
                if (! rendered[(size_t) i]->renderFrom (*circles[(size_t) i], target, canvas, false))
                    return false;

            gpu.context->finish();
            return true;
        };

        const auto firstFrame = [&]
        {
            // A higher version makes the stamp differ from the one the rendered shape last saw, so
            // the frame that follows must draw every circle again.
            for (auto& circle : circles)
                circle->setVersion (circle->getVersion() + 1);

            return frame();
        };

        // Compiled and drawn once before the timing; then an unchanged frame must not draw.
        if (! firstFrame())
            return failShapeBenchmark (state, "a circle could not be rasterised");

        // The tiny resolution serves as a marker. Drawing a circle gives the target a size of its
        // own, so if it is still 1 by 1 after the next frame, nothing was drawn and the timed
        // unchanged frame really measures the cache.
        target.setResolution (1, 1);

        if (! frame() || target.getResolution() != glm::ivec2 (1, 1))
            return failShapeBenchmark (state, "an unchanged frame drew again");

        std::vector<double> unchangedSeconds, firstSeconds;
        zek::benchmarks::AlternatingOrder turns;

        // Either order of the two sides works: firstFrame ends by drawing with the new stamps, so
        // a frame after it finds nothing changed, and firstFrame moves the stamps itself before
        // each use.
        for (auto _ : state)
            if (! zek::benchmarks::timeSideBySide (state, turns, frame, firstFrame, unchangedSeconds, firstSeconds))
                return failShapeBenchmark (state, "a circle could not be rasterised");

        zek::benchmarks::reportMedianRatio (state, "unchanged_frame", unchangedSeconds, "first_frame", firstSeconds,
                                            zek::benchmarks::microseconds);
        state.counters["shapes"] = numShapes;

        // The samplers drop their pixel buffers while the target and the context still exist. The
        // target is declared after the rendered shapes and so is destroyed before them, which
        // would otherwise leave the samplers holding buffers past its end.
        for (auto& shape : rendered)
        {
            shape->attributesSampler.pixelBuffer.set (nullptr, false);
            shape->edgeColorSampler.pixelBuffer.set (nullptr, false);
            shape->fillColorSampler.pixelBuffer.set (nullptr, false);
        }
    }

    // Needs the context, so it comes before the function's end, and it comes after the block above
    // because the target was given these resources.
    resources.release (*gpu.context);
}

} // namespace

int main (int argc, char** argv)
{
    // The iteration counts are fixed at registration, with fewer for the cache benchmark, where an
    // iteration draws 100 circles and waits for the GL to finish.
    benchmark::RegisterBenchmark ("Shape/QuadraticDistance", quadraticDistance)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));
    benchmark::RegisterBenchmark ("Shape/UnchangedCache", unchangedCache)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (10));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (shapeBenchmarkFailed)
        std::fprintf (stderr, "a shape benchmark could not run, or its two measures disagreed\n");

    // Both conditions are needed: the run may complete while a benchmark inside it has skipped
    // itself or found the two measures apart.
    return ran && ! shapeBenchmarkFailed ? 0 : 1;
}
