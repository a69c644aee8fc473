// "PBRUtilities.pglsl" and "SdfUtilities.pglsl" drawn on Mesa's llvmpipe (EGL surfaceless): probes
// that include them write what their functions answer into a float target, read back and checked
// against processor references: the sampling and shadowing formulas, and for the distances and
// inside signs, brute-force searches along the curves in double precision.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
const std::string pbrSdfGpuPbrSource = test::shaderIncludeGpuProbeSource ("PbrSdfGpuPbr", "PBRUtilities.pglsl", R"(
    if (op == 0) return FragmentOutput(vec4(RadicalInverse_VdC(u.x), Hammersley(u.y, u.z), 0.0));
    if (op == 1) return FragmentOutput(vec4(ImportanceSampleGGX(a.xy, b.xyz, a.z), 0.0));
    if (op == 2) return FragmentOutput(vec4(GeometrySchlickGGX(b.w, c.w), GeometrySmith(a.xyz, b.xyz, c.xyz, a.w), 0.0, 0.0));)");

// Points go in as a.xy (the position), then a.zw, b.xy, b.zw, c.xy (the curve's points).
const std::string pbrSdfGpuSdfSource = test::shaderIncludeGpuProbeSource ("PbrSdfGpuSdf", "SdfUtilities.pglsl", R"(
    float d = -7.0;
    float t = -7.0;
    float x = -7.0;
    if (op == 0) { lineDistanceFunction(a.xy, a.zw, b.xy, true, d, true, t); return FragmentOutput(vec4(d, t, sdLineSquared(a.xy, a.zw, b.xy), segmentSign(a.xy, a.zw, b.xy))); }
    if (op == 1) { d = sdQuadraticBezier(a.xy, a.zw, b.xy, b.zw, t); float s = quadraticBezierSign(a.xy, a.zw, b.xy, b.zw, x); return FragmentOutput(vec4(d, t, s, x)); }
    if (op == 2) { float e = -7.0; quadraticBezierDistanceFunction(a.xy, a.zw, b.xy, b.zw, false, e, t); return FragmentOutput(vec4(e, t, 0.0, 0.0)); }
    if (op == 3) { d = sdCubicBezier(a.xy, a.zw, b.xy, b.zw, c.xy, t); return FragmentOutput(vec4(d, t, cubicBezierSign(a.xy, a.zw, b.xy, b.zw, c.xy), 0.0)); }
    if (op == 4) { float e = -7.0; cubicBezierDistanceFunction(a.xy, a.zw, b.xy, b.zw, c.xy, false, e, t); return FragmentOutput(vec4(e, t, 0.0, 0.0)); }
    if (op == 5) return FragmentOutput(vec4(parametric_cub_bezier(c.z, a.zw, b.xy, b.zw, c.xy), 0.0, 0.0));
    if (op == 6) { float s = secondOrderSign(a.xy, a.zw, b.xy, b.zw, c.x, x); return FragmentOutput(vec4(s, x, 0.0, 0.0)); }
    if (op == 7) { vec2 r = vec2(1.0e38); int n = solve_quadric(a.xy, r); return FragmentOutput(vec4(float(n), r, 0.0)); }
    if (op == 8) { vec3 r = vec3(1.0e38); int n = solve_cubic(a.xyz, r); return FragmentOutput(vec4(float(n), r)); }
    if (op == 9) { vec4 r = vec4(1.0e38); solve_quartic(a, r); return FragmentOutput(sort_roots4(r)); }
    if (op == 10) { vec4 r = vec4(1.0e38); return FragmentOutput(vec4(float(solve_quartic(a, r)), 0.0, 0.0, 0.0)); }
    if (op == 11) return FragmentOutput(vec4(sort_roots3(a.xyz), 0.0));
    if (op == 12) return FragmentOutput(sort_roots4(a));
    if (op == 13) return FragmentOutput(vec4(upper_bound_lagrange5(a.x, a.y, a.z, a.w, b.x), lower_bound_lagrange5(a.x, a.y, a.z, a.w, b.x),
                                             eval_poly5(a.x, a.y, a.z, a.w, b.x, b.y), halley_iteration5(a.x, a.y, a.z, a.w, b.x, b.y)));
    if (op == 14) return FragmentOutput(vec4(halley_iteration4(a, b.x), 0.0, 0.0, 0.0));)");

class PbrSdfGpuPbr : public test::ShaderIncludeGpuProbe {};
class PbrSdfGpuSdf : public test::ShaderIncludeGpuProbe {};

class PbrSdfGpuPbrClass : public test::ShaderIncludeGpuProbeClassOf<PbrSdfGpuPbr, PbrSdfGpuPbrClass>
{ public: PbrSdfGpuPbrClass() : ShaderIncludeGpuProbeClassOf (pbrSdfGpuPbrSource) {} };
class PbrSdfGpuSdfClass : public test::ShaderIncludeGpuProbeClassOf<PbrSdfGpuSdf, PbrSdfGpuSdfClass>
{ public: PbrSdfGpuSdfClass() : ShaderIncludeGpuProbeClassOf (pbrSdfGpuSdfSource) {} };

class PalvoSDKPbrSdfIncludeGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    PalvoSDKPbrSdfIncludeGpuTest()
        : ShaderIncludeGpuFixture ("PbrSdfIncludeGpuTests", { zek::registerClass<PbrSdfGpuPbrClass> ("PbrSdfGpuPbr"),
                                                              zek::registerClass<PbrSdfGpuSdfClass> ("PbrSdfGpuSdf") })
    {
    }

    /** The four floats of a drawn answer as a vector (zeros when nothing was drawn, with a failure). */
    static glm::vec4 pbrSdfVector (const std::optional<test::ShaderIncludeGpuPixel>& drawn)
    {
        EXPECT_TRUE (drawn.has_value());
        return drawn.has_value() ? glm::vec4 ((*drawn)[0], (*drawn)[1], (*drawn)[2], (*drawn)[3]) : glm::vec4 (0.0f);
    }
};

//==============================================================================
// Processor references.

float pbrSdfRefRadicalInverse (juce::uint32 bits)
{
    juce::uint32 reversed = 0;
    for (int i = 0; i < 32; ++i)
        if ((bits >> i) & 1u)
            reversed |= 1u << (31 - i);
    return (float) reversed * 2.3283064365386963e-10f;
}

glm::vec3 pbrSdfRefImportanceSampleGgx (glm::vec2 xi, glm::vec3 n, float roughness)
{
    const double a = (double) roughness * roughness, phi = 2.0 * 3.14159265358979323846 * xi.x;
    const double cosTheta = std::sqrt ((1.0 - xi.y) / (1.0 + (a * a - 1.0) * xi.y));
    const double sinTheta = std::sqrt (std::max (0.0, 1.0 - cosTheta * cosTheta));
    const glm::dvec3 h (std::cos (phi) * sinTheta, std::sin (phi) * sinTheta, cosTheta);
    const glm::dvec3 normal (n);
    const glm::dvec3 up = std::abs (n.z) < 0.999f ? glm::dvec3 (0, 0, 1) : glm::dvec3 (1, 0, 0);
    const auto tangent = glm::normalize (glm::cross (up, normal));
    const auto bitangent = glm::cross (normal, tangent);
    return glm::vec3 (glm::normalize (tangent * h.x + bitangent * h.y + normal * h.z));
}

double pbrSdfRefSchlick (double nDotV, double roughness)
{
    const double k = roughness * roughness / 2.0;
    return nDotV / (nDotV * (1.0 - k) + k);
}

/** A curve of the plane over [0, 1]. */
using PbrSdfCurve = std::function<glm::dvec2 (double)>;

PbrSdfCurve pbrSdfQuadratic (glm::vec2 a, glm::vec2 b, glm::vec2 c)
{
    return [=] (double t) { return glm::dvec2 (a) * (1 - t) * (1 - t) + glm::dvec2 (b) * 2.0 * t * (1 - t) + glm::dvec2 (c) * t * t; };
}

PbrSdfCurve pbrSdfCubic (glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d)
{
    return [=] (double t)
    {
        const double s = 1 - t;
        return glm::dvec2 (a) * s * s * s + glm::dvec2 (b) * 3.0 * s * s * t + glm::dvec2 (c) * 3.0 * s * t * t + glm::dvec2 (d) * t * t * t;
    };
}

struct PbrSdfNearest { double distance, t; };

/** The point of the curve nearest p: the best of 4,000 samples, refined by a ternary search. */
PbrSdfNearest pbrSdfRefNearest (const PbrSdfCurve& curve, glm::vec2 p)
{
    constexpr int samples = 4000;
    const auto distanceAt = [&] (double t) { return glm::length (curve (t) - glm::dvec2 (p)); };
    int best = 0;
    for (int i = 1; i <= samples; ++i)
        if (distanceAt ((double) i / samples) < distanceAt ((double) best / samples))
            best = i;

    double lo = std::max (0.0, (double) (best - 1) / samples), hi = std::min (1.0, (double) (best + 1) / samples);
    for (int i = 0; i < 100; ++i)
    {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        (distanceAt (m1) < distanceAt (m2) ? hi : lo) = distanceAt (m1) < distanceAt (m2) ? m2 : m1;
    }

    const double t = (lo + hi) / 2.0;
    return { distanceAt (t), t };
}

/** +1 or -1 by the parity of the crossings, over t in [0, 1), of the curve with the horizontal ray
    from p towards negative x: sign changes of y(t) - p.y between samples, found by bisection. */
float pbrSdfRefCrossingSign (const PbrSdfCurve& curve, glm::vec2 p)
{
    constexpr int samples = 4000;
    int crossings = 0;
    const auto height = [&] (double t) { return curve (t).y - (double) p.y; };

    for (int i = 0; i < samples; ++i)
    {
        double lo = (double) i / samples, hi = (double) (i + 1) / samples;
        if ((height (lo) < 0.0) == (height (hi) < 0.0))
            continue;

        for (int k = 0; k < 60; ++k)
        {
            const double m = (lo + hi) / 2.0;
            ((height (m) < 0.0) == (height (lo) < 0.0) ? lo : hi) = m;
        }

        if (curve ((lo + hi) / 2.0).x < (double) p.x)
            ++crossings;
    }

    return crossings % 2 == 0 ? 1.0f : -1.0f;
}

//==============================================================================
TEST_F (PalvoSDKPbrSdfIncludeGpuTest, TheVanDerCorputSequenceMirrorsTheBitsAndHammersleyPairsItWithTheFraction)
{
    struct Case { juce::int64 index; float expected; };
    const Case cases[] = { { 1, 0.5f }, { 2, 0.25f }, { 3, 0.75f }, { 0, 0.0f }, { 5, 0.625f },
                           { 0x12345678, pbrSdfRefRadicalInverse (0x12345678u) }, { 0x7FFFFFFF, pbrSdfRefRadicalInverse (0x7FFFFFFFu) } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto drawn = pbrSdfVector (run ("PbrSdfGpuPbr", 0, {}, { c.index, c.index, 1024 }));
        EXPECT_EQ (drawn.x, c.expected);
        EXPECT_FLOAT_EQ (drawn.y, (float) c.index / 1024.0f);
        EXPECT_EQ (drawn.z, c.expected);
    }
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, GgxSamplesTurnTheHalfVectorIntoTheFrameOfTheNormal)
{
    // The first sample of any roughness is the normal itself.
    expectNear (run ("PbrSdfGpuPbr", 1, { 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f }), { 0.0f, 0.0f, 1.0f, 0.0f });

    struct Case { glm::vec2 xi; glm::vec3 n; float roughness; };
    const Case cases[] =
    {
        { { 0.3f, 0.6f }, { 0.0f, 0.0f, 1.0f }, 0.5f },
        { { 0.8f, 0.2f }, glm::normalize (glm::vec3 (0.3f, -0.5f, 0.8f)), 0.9f },
        { { 0.1f, 0.9f }, glm::normalize (glm::vec3 (1.0f, 2.0f, -0.5f)), 0.25f },
        { { 0.3f, 0.6f }, { 0.0f, 0.0f, -1.0f }, 0.7f },    // along z: the frame starts from x
        { { 0.5f, 0.999f }, { 0.0f, 1.0f, 0.0f }, 0.0f },   // a mirror: the normal
        { { 0.6f, 0.4f }, { 0.0f, 1.0f, 0.0f }, 1.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.xi.x) + " " + juce::String (c.xi.y) + " roughness " + juce::String (c.roughness));
        const auto expected = pbrSdfRefImportanceSampleGgx (c.xi, c.n, c.roughness);
        const auto drawn = run ("PbrSdfGpuPbr", 1, { c.xi.x, c.xi.y, c.roughness, 0.0f, c.n.x, c.n.y, c.n.z });
        expectNear (drawn, glm::vec4 (expected, 0.0f), 2.0e-5f);
        EXPECT_NEAR (glm::length (glm::vec3 (pbrSdfVector (drawn))), 1.0f, 1.0e-5f);
    }
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, SmithShadowingMultipliesTheSchlickTermsOfTheViewAndTheLight)
{
    struct Case { glm::vec3 n, v, l; float roughness; float nDotV; };
    const Case cases[] =
    {
        { { 0, 0, 1 }, glm::normalize (glm::vec3 (0.3f, 0.0f, 0.9f)), glm::normalize (glm::vec3 (-0.5f, 0.2f, 0.6f)), 0.5f, 0.7f },
        { { 0, 1, 0 }, glm::normalize (glm::vec3 (0.0f, 0.2f, 1.0f)), glm::normalize (glm::vec3 (0.4f, 1.0f, 0.0f)), 1.0f, 0.1f },
        // A light below the surface: its term is 0, so is the product.
        { { 0, 0, 1 }, glm::normalize (glm::vec3 (0.3f, 0.0f, 0.9f)), glm::normalize (glm::vec3 (0.0f, 0.5f, -0.5f)), 0.3f, 1.0f },
        { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, 0.0f, 0.5f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.roughness);
        const double smith = pbrSdfRefSchlick (std::max (0.0f, glm::dot (c.n, c.v)), c.roughness)
                             * pbrSdfRefSchlick (std::max (0.0f, glm::dot (c.n, c.l)), c.roughness);
        expectNear (run ("PbrSdfGpuPbr", 2, { c.n.x, c.n.y, c.n.z, c.roughness, c.v.x, c.v.y, c.v.z, c.nDotV, c.l.x, c.l.y, c.l.z, c.roughness }),
                    { (float) pbrSdfRefSchlick (c.nDotV, c.roughness), (float) smith, 0.0f, 0.0f });
    }
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, SegmentsGiveTheirDistanceTheUnclampedEdgePositionAndAnEdgeSign)
{
    struct Case { glm::vec2 p, begin, end; float distance, edge; };
    const Case cases[] =
    {
        { { 1.0f, 2.0f }, { 0.0f, 0.0f }, { 4.0f, 0.0f }, 2.0f, 1.0f },
        { { 6.0f, 3.0f }, { 0.0f, 0.0f }, { 4.0f, 0.0f }, std::sqrt (13.0f), 6.0f },    // beyond the end: to the end, edge past the length
        { { -1.0f, 1.0f }, { 0.0f, 0.0f }, { 4.0f, 0.0f }, std::sqrt (2.0f), -1.0f },
        { { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 2.0f, 2.0f }, 0.0f, std::sqrt (2.0f) },
        { { 3.0f, 4.0f }, { 0.0f, 0.0f }, { 0.0f, 0.0f }, 5.0f, 0.0f },                // no length: the point
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.p.x) + " " + juce::String (c.p.y));
        const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 0, { c.p.x, c.p.y, c.begin.x, c.begin.y, c.end.x, c.end.y }));
        EXPECT_NEAR (drawn.x, c.distance, 1.0e-5f);
        EXPECT_NEAR (drawn.y, c.edge, 1.0e-5f);
        EXPECT_NEAR (drawn.z, c.distance * c.distance, 1.0e-4f);
    }

    // One edge, from (0, 1) down to (0, -1): it crosses the ray that runs from p towards negative x
    // only when p lies on its right; never beyond its ends.
    struct EdgeSide { glm::vec2 p; float sign; };
    const EdgeSide sides[] = { { { 0.5f, 0.0f }, -1.0f }, { { -0.5f, 0.0f }, 1.0f }, { { 0.5f, 1.5f }, 1.0f }, { { 0.5f, -1.5f }, 1.0f } };
    for (auto& side : sides)
    {
        SCOPED_TRACE (juce::String (side.p.x) + " " + juce::String (side.p.y));
        EXPECT_EQ (pbrSdfVector (run ("PbrSdfGpuSdf", 0, { side.p.x, side.p.y, 0.0f, 1.0f, 0.0f, -1.0f })).w, side.sign);
    }

    // The edges of a square around the origin: the product of their signs is -1 inside, +1 outside.
    const glm::vec2 square[] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    struct Inside { glm::vec2 p; float product; };
    const Inside points[] = { { { 0.2f, 0.3f }, -1.0f }, { { 1.5f, 0.0f }, 1.0f }, { { -1.5f, 0.5f }, 1.0f }, { { 0.0f, 2.0f }, 1.0f },
                              { { -0.9f, -0.9f }, -1.0f } };
    for (auto& point : points)
    {
        SCOPED_TRACE (juce::String (point.p.x) + " " + juce::String (point.p.y));
        float product = 1.0f;
        for (int i = 0; i < 4; ++i)
        {
            const auto previous = square[(i + 3) % 4], current = square[i];
            product *= pbrSdfVector (run ("PbrSdfGpuSdf", 0, { point.p.x, point.p.y, previous.x, previous.y, current.x, current.y })).w;
        }
        EXPECT_EQ (product, point.product);
    }
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, QuadraticCurvesGiveTheExactDistanceAndTheParityOfTheirCrossings)
{
    struct Curve { glm::vec2 a, b, c; };
    const Curve curves[] =
    {
        { { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } },
        { { 0.1f, 0.8f }, { 0.9f, 0.9f }, { 0.4f, 0.1f } },
        { { -0.5f, 0.2f }, { 0.3f, -0.6f }, { 0.6f, 0.7f } },
        { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f } },     // straight, its control point halving the chord
        { { 0.0f, 0.0f }, { 0.9f, 0.0f }, { 1.0f, 0.0f } },     // straight, but not evenly run
    };
    const glm::vec2 points[] = { { 0.5f, 0.3f }, { 0.5f, 0.6f }, { -0.2f, 0.1f }, { 1.3f, -0.2f }, { 0.3f, 0.35f }, { 0.8f, 0.45f } };

    for (auto& curve : curves)
    {
        for (auto& p : points)
        {
            SCOPED_TRACE (juce::String (curve.b.x) + " " + juce::String (curve.b.y) + " at " + juce::String (p.x) + " " + juce::String (p.y));
            const auto reference = pbrSdfRefNearest (pbrSdfQuadratic (curve.a, curve.b, curve.c), p);
            const std::initializer_list<float> inputs { p.x, p.y, curve.a.x, curve.a.y, curve.b.x, curve.b.y, curve.c.x, curve.c.y };
            const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 1, inputs));
            EXPECT_NEAR (drawn.x, reference.distance, 1.0e-4);
            const auto quadratic = pbrSdfQuadratic (curve.a, curve.b, curve.c);
            EXPECT_NEAR (glm::length (quadratic (std::clamp ((double) drawn.y, 0.0, 1.0)) - glm::dvec2 (p)), reference.distance, 1.0e-4);
            EXPECT_EQ (drawn.z, pbrSdfRefCrossingSign (pbrSdfQuadratic (curve.a, curve.b, curve.c), p));

            // The distance function stores the same distance and parameter.
            const auto stored = pbrSdfVector (run ("PbrSdfGpuSdf", 2, inputs));
            EXPECT_EQ (stored.x, drawn.x);
            EXPECT_EQ (stored.y, drawn.y);
        }
    }

    // Past the end the parameter runs on unclamped, the distance is to the end point.
    const auto beyond = pbrSdfVector (run ("PbrSdfGpuSdf", 1, { 2.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.2f }));
    EXPECT_GT (beyond.y, 1.0f);
    EXPECT_NEAR (beyond.x, glm::length (glm::vec2 (1.0f, -0.2f)), 1.0e-4f);
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, SignsCountACrossingFromTheStartOfTheCurveButNotAtItsEnd)
{
    // y(t) = 2 t (1 - t) meets y = 0 exactly at t = 0 and t = 1: one crossing counts, at x = 0.
    const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 1, { 2.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f }));
    EXPECT_EQ (drawn.z, -1.0f);
    EXPECT_EQ (drawn.w, 0.0f);

    // No crossing: closestFromEdgeX stays at its mark.
    const auto none = pbrSdfVector (run ("PbrSdfGpuSdf", 1, { 2.0f, 5.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f }));
    EXPECT_EQ (none.z, 1.0f);
    EXPECT_EQ (none.w, -1.0e9f);

    // Two crossings, y(t) = (t - 0.1)(t - 0.6) and x(t) = t: the one nearer an end of the curve gives its x.
    const auto two = pbrSdfVector (run ("PbrSdfGpuSdf", 6, { 5.0f, 0.0f, 0.0f, 1.0f, 1.0f, -0.7f, 0.0f, 0.06f, 0.0f }));
    EXPECT_EQ (two.x, 1.0f);
    EXPECT_NEAR (two.y, 0.1f, 1.0e-5f);

    // Nearly flat in y (a linear equation): one crossing, from the line's root.
    const auto linear = pbrSdfVector (run ("PbrSdfGpuSdf", 6, { 5.0f, 0.25f, 0.0f, 0.00005f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (linear.x, -1.0f);
    EXPECT_NEAR (linear.y, 0.25f, 1.0e-5f);
    // A cubic term in x moves the crossing: x(t) = ((2 t + 0) t + 1) t at t = 0.25.
    const auto cubicX = pbrSdfVector (run ("PbrSdfGpuSdf", 6, { 5.0f, 0.25f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 2.0f }));
    EXPECT_NEAR (cubicX.y, 0.25f + 2.0f * 0.25f * 0.25f * 0.25f, 1.0e-5f);
    // Flat in y altogether: no crossing.
    EXPECT_EQ (pbrSdfVector (run ("PbrSdfGpuSdf", 6, { 5.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.00005f, 0.0f, 0.0f, 0.0f })).x, 1.0f);

    // A cubic without cubic term in y, (0, 0), (0, 1), (1, 1), (1, 0): y(t) = 3 t (1 - t), counted as a
    // quadratic; it meets y = 0 exactly at t = 0 (counted) and t = 1 (not).
    const auto fallback = pbrSdfVector (run ("PbrSdfGpuSdf", 3, { 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }));
    EXPECT_EQ (fallback.z, -1.0f);
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, CubicCurvesGiveTheExactDistanceAndTheParityOfTheirCrossings)
{
    struct Curve { glm::vec2 a, b, c, d; };
    const Curve curves[] =
    {
        { { 0.0f, 0.0f }, { 0.2f, 1.0f }, { 0.8f, 1.0f }, { 1.0f, 0.0f } },
        { { 0.0f, 0.0f }, { 1.2f, 1.0f }, { -0.2f, 1.0f }, { 1.0f, 0.0f } },     // a loop
        { { 0.1f, 0.1f }, { 0.9f, 0.3f }, { 0.1f, 0.7f }, { 0.9f, 0.9f } },       // an S
        { { 0.0f, 0.5f }, { 0.3f, -0.4f }, { 0.7f, 1.4f }, { 1.0f, 0.5f } },
        { { 0.0f, 0.0f }, { 1.0f / 3.0f, 0.4f }, { 2.0f / 3.0f, 0.4f }, { 1.0f, 0.0f } },   // a raised quadratic: no cubic term
        { { 0.0f, 0.0f }, { 1.0f / 3.0f, 1.0f / 3.0f }, { 2.0f / 3.0f, 2.0f / 3.0f }, { 1.0f, 1.0f } },   // a segment
        { { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 0.0f } },       // no cubic term in y: the sign's fallback
    };
    const glm::vec2 points[] = { { 0.5f, 0.3f }, { 0.5f, 0.6f }, { -0.2f, 0.1f }, { 1.3f, -0.2f }, { 0.25f, 0.8f }, { 0.7f, 0.45f }, { 0.5f, 2.0f } };

    for (auto& curve : curves)
    {
        const auto bezier = pbrSdfCubic (curve.a, curve.b, curve.c, curve.d);

        for (auto& p : points)
        {
            SCOPED_TRACE (juce::String (curve.b.x) + " " + juce::String (curve.b.y) + " " + juce::String (curve.c.x) + " " + juce::String (curve.c.y)
                          + " at " + juce::String (p.x) + " " + juce::String (p.y));
            const auto reference = pbrSdfRefNearest (bezier, p);
            const std::initializer_list<float> inputs { p.x, p.y, curve.a.x, curve.a.y, curve.b.x, curve.b.y, curve.c.x, curve.c.y, curve.d.x, curve.d.y };
            const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 3, inputs));
            EXPECT_NEAR (drawn.x, reference.distance, 2.0e-4);
            // bestT names a nearest point (of several, on a symmetric curve).
            EXPECT_NEAR (glm::length (bezier (std::clamp ((double) drawn.y, 0.0, 1.0)) - glm::dvec2 (p)), reference.distance, 2.0e-4);
            EXPECT_EQ (drawn.z, pbrSdfRefCrossingSign (bezier, p));

            const auto stored = pbrSdfVector (run ("PbrSdfGpuSdf", 4, inputs));
            EXPECT_EQ (stored.x, drawn.x);
            EXPECT_EQ (stored.y, drawn.y);
        }
    }

    // The curve's point at t.
    const Curve& s = curves[2];
    for (const float t : { 0.0f, 0.3f, 1.0f })
    {
        SCOPED_TRACE (t);
        const auto expected = glm::vec2 (pbrSdfCubic (s.a, s.b, s.c, s.d) (t));
        expectNear (run ("PbrSdfGpuSdf", 5, { 0.0f, 0.0f, s.a.x, s.a.y, s.b.x, s.b.y, s.c.x, s.c.y, s.d.x, s.d.y, t }),
                    { expected.x, expected.y, 0.0f, 0.0f });
    }
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, PolynomialsGiveTheirRealRootsAndTheirCount)
{
    // Quadrics x^2 + c1 x + c0: two roots ascending, a double root counted once, none.
    expectNear (run ("PbrSdfGpuSdf", 7, { -2.0f, -1.0f }), { 2.0f, -1.0f, 2.0f, 0.0f });
    expectNear (run ("PbrSdfGpuSdf", 7, { 1.0f, -2.0f }), { 1.0f, 1.0f, 1.0f, 0.0f });
    const auto noRoot = pbrSdfVector (run ("PbrSdfGpuSdf", 7, { 2.0f, 1.0f }));
    EXPECT_EQ (noRoot.x, 0.0f);
    EXPECT_EQ (noRoot.y, 1.0e38f) << "untouched";

    // Cubics x^3 + a x^2 + b x + c given (c, b, a).
    struct Cubic { glm::vec3 coefficients; std::vector<float> roots; };
    const Cubic cubics[] =
    {
        { { 1.0f, -2.5f, 0.5f }, { -2.0f, 0.5f, 1.0f } },      // (x - 1)(x + 2)(x - 0.5)
        { { -2.0f, 1.0f, -2.0f }, { 2.0f } },                  // (x - 2)(x^2 + 1)
        { { 0.0f, 0.0f, 0.0f }, { 0.0f } },                    // x^3: a triple root, found where the slope is 0
        { { -0.006f, 0.11f, -0.6f }, { 0.1f, 0.2f, 0.3f } },   // close roots
    };
    for (auto& c : cubics)
    {
        SCOPED_TRACE (juce::String (c.coefficients.x) + " " + juce::String (c.coefficients.y) + " " + juce::String (c.coefficients.z));
        const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 8, { c.coefficients.x, c.coefficients.y, c.coefficients.z }));
        ASSERT_EQ ((size_t) drawn.x, c.roots.size());
        std::vector<float> found (&drawn.y, &drawn.y + c.roots.size());
        std::sort (found.begin(), found.end());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR (found[i], c.roots[i], 1.0e-4f) << i;
    }

    // Quartics x^4 + a x^3 + b x^2 + c x + d given (d, c, b, a), roots sorted, 1.0e38 where none.
    struct Quartic { std::vector<double> roots; std::vector<double> complexFactor; int count; };
    const Quartic quartics[] =
    {
        { { 1.0, -2.0, 0.5, -0.25 }, {}, 4 },
        { { 1.0, -2.0 }, { 1.0 }, 2 },          // times x^2 + 1
        { {}, { 1.0, 4.0 }, 0 },                // (x^2 + 1)(x^2 + 4)
        { { 0.1, 0.4, 0.7, 0.9 }, {}, 4 },
    };
    for (auto& q : quartics)
    {
        // Expand the product of (x - r) and (x^2 + s) into coefficients, constant first.
        std::vector<double> poly { 1.0 };
        const auto multiply = [&] (std::vector<double> factor)
        {
            std::vector<double> product (poly.size() + factor.size() - 1, 0.0);
            for (size_t i = 0; i < poly.size(); ++i)
                for (size_t j = 0; j < factor.size(); ++j)
                    product[i + j] += poly[i] * factor[j];
            poly = product;
        };
        for (double r : q.roots)
            multiply ({ -r, 1.0 });
        for (double s : q.complexFactor)
            multiply ({ s, 0.0, 1.0 });
        ASSERT_EQ (poly.size(), 5u);

        SCOPED_TRACE (juce::String (poly[0]) + " " + juce::String (poly[1]) + " " + juce::String (poly[2]) + " " + juce::String (poly[3]));
        const std::initializer_list<float> inputs { (float) poly[0], (float) poly[1], (float) poly[2], (float) poly[3] };
        EXPECT_EQ (pbrSdfVector (run ("PbrSdfGpuSdf", 10, inputs)).x, (float) q.count);

        auto expected = q.roots;
        std::sort (expected.begin(), expected.end());
        expected.resize (4, 1.0e38);
        const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 9, inputs));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (drawn[i], (float) expected[(size_t) i], expected[(size_t) i] > 1.0e30 ? 1.0e32f : 2.0e-4f) << i;
    }
}

TEST_F (PalvoSDKPbrSdfIncludeGpuTest, RootsSortAscendingAndQuinticsAreBoundedEvaluatedAndStepped)
{
    const glm::vec3 threes[] = { { 3, 1, 2 }, { 1, 2, 3 }, { 3, 2, 1 }, { 2, 3, 1 }, { 5, 1, 3 }, { 1.0e38f, -1, 0.5f } };
    for (auto& r : threes)
    {
        SCOPED_TRACE (juce::String (r.x) + " " + juce::String (r.y) + " " + juce::String (r.z));
        std::array<float, 3> sorted { r.x, r.y, r.z };
        std::sort (sorted.begin(), sorted.end());
        expectNear (run ("PbrSdfGpuSdf", 11, { r.x, r.y, r.z }), { sorted[0], sorted[1], sorted[2], 0.0f }, 0.0f);
    }

    std::array<float, 4> four { 4, -1, 1.0e38f, 0.5f };
    std::sort (four.begin(), four.end());
    do
    {
        SCOPED_TRACE (juce::String (four[0]) + " " + juce::String (four[1]) + " " + juce::String (four[2]) + " " + juce::String (four[3]));
        expectNear (run ("PbrSdfGpuSdf", 12, { four[0], four[1], four[2], four[3] }), { -1.0f, 0.5f, 4.0f, 1.0e38f }, 0.0f);
    } while (std::next_permutation (four.begin(), four.end()));

    // (x + 3)(x - 1)(x - 0.5)(x^2 + 1), and x^4 (x + 3) whose only other root is -3: the bounds hold
    // every real root.
    struct Quintic { std::array<float, 5> a; float smallest, largest; };
    const Quintic quintics[] =
    {
        { { 1.5f, -4.0f, 3.0f, -3.0f, 1.5f }, -3.0f, 1.0f },
        { { 0.0f, 0.0f, 0.0f, 0.0f, 3.0f }, -3.0f, 0.0f },
        { { -32.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 2.0f, 2.0f },
    };
    for (auto& q : quintics)
    {
        SCOPED_TRACE (q.a[4]);
        const float x = 0.75f;
        const auto drawn = pbrSdfVector (run ("PbrSdfGpuSdf", 13, { q.a[0], q.a[1], q.a[2], q.a[3], q.a[4], x }));
        EXPECT_GE (drawn.x, q.largest - 1.0e-5f);
        EXPECT_LE (drawn.y, q.smallest + 1.0e-5f);

        const double f = std::pow (x, 5) + q.a[4] * std::pow (x, 4) + q.a[3] * std::pow (x, 3) + q.a[2] * x * x + q.a[1] * x + q.a[0];
        const double f1 = 5 * std::pow (x, 4) + 4 * q.a[4] * std::pow (x, 3) + 3 * q.a[3] * x * x + 2 * q.a[2] * x + q.a[1];
        const double f2 = 20 * std::pow (x, 3) + 12 * q.a[4] * x * x + 6 * q.a[3] * x + 2 * q.a[2];
        EXPECT_NEAR (drawn.z, f, 1.0e-5);
        EXPECT_NEAR (drawn.w, x - 2 * f * f1 / (2 * f1 * f1 - f * f2), 1.0e-5);
    }

    // The bound of x^5 - 32 is the fifth root of 32; a Halley step on x^4 - 1 from 1.5.
    EXPECT_NEAR (pbrSdfVector (run ("PbrSdfGpuSdf", 13, { -32.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f })).x, 2.0f, 1.0e-5f);
    const double x = 1.5, f = x * x * x * x - 1, f1 = 4 * x * x * x, f2 = 12 * x * x;
    EXPECT_NEAR (pbrSdfVector (run ("PbrSdfGpuSdf", 14, { -1.0f, 0.0f, 0.0f, 0.0f, 1.5f })).x, x - 2 * f * f1 / (2 * f1 * f1 - f * f2), 1.0e-5);
    // Where the step is undefined (x^4 at 0), the estimate stays.
    EXPECT_EQ (pbrSdfVector (run ("PbrSdfGpuSdf", 14, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f })).x, 0.0f);
}

} // namespace
} // namespace palvo
