/*
 * Holds the mathematics of path segments and the handles a control point gives itself. Two
 * neighbouring points and a matrix are first reduced to a plain segment of transformed Bezier
 * points, and evaluation, distance, bounds, sampling and splitting all work on that segment. Its
 * end sits in a different field for each kind: p1 for a line, p2 for a quadratic, p3 for a cubic.
 * Lines and quadratics are measured in closed form, with chords as a fallback for some quadratic
 * lengths, while cubics are always measured by chords. The last part reacts to a changed
 * interpolation by finding the neighbours through the owning path and filling in a missing handle.
 */
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    constexpr float oneThird = 0.33333334f;
    constexpr float twoThirds = 0.6666667f;

    glm::vec2 transformPoint (const glm::mat4& matrix, const glm::vec2& p)
    {
        // The division by w makes perspective matrices work; for an affine matrix w is 1 and
        // changes nothing.
        const auto h = matrix * glm::vec4 (p, 0.0f, 1.0f);
        return glm::vec2 (h) / h.w;
    }

    bool handleCounts (const PathInterpolation& interpolation, const Canvas2dPosition& handle)
    {
        // A linear side ignores its handle whatever its length, so the handle may stay stored
        // while it is not in use.
        return interpolation.getValue() != PathInterpolation::linear
                && glm::length (handle.toVec2()) > Path2dControlPoint::minimumHandleLength;
    }

    /** The unit direction of derivative, else of the chord, else (1, 0). */
    glm::vec2 directionOf (const glm::vec2& derivative, const glm::vec2& chord)
    {
        for (const auto& d : { derivative, chord })
        {
            const auto length = glm::length (d);

            // The finite test also turns away NaN and infinity, which a transform with a w of 0
            // can bring in, so the division yields a unit vector.
            if (length > 0.0f && std::isfinite (length))
                return d / length;
        }

        return { 1.0f, 0.0f };
    }

    glm::vec2 cubicAt (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d, float t)
    {
        return ((a * t + b) * t + c) * t + d;
    }

    /** The power-basis coefficients a, b, c, d of a cubic Bezier. */
    std::array<glm::vec2, 4> cubicCoefficients (const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3)
    {
        return { 3.0f * p1 - p0 - 3.0f * p2 + p3, 3.0f * p0 - 6.0f * p1 + 3.0f * p2, 3.0f * p1 - 3.0f * p0, p0 };
    }

}

//==============================================================================
Path2dSegmentDistance distanceToLineSegment (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept
{
    const auto chord = b - a;
    const auto length2 = glm::dot (chord, chord);
    // Projects p onto the chord and clamps to its ends. For a (0, 0), b (10, 0) and p (3, 4), t is
    // 30 / 100 = 0.3 and the distance 4. When both ends coincide t stays 0, which measures to a
    // and avoids dividing by zero.
    const auto t = length2 > 0.0f ? std::clamp (glm::dot (p - a, chord) / length2, 0.0f, 1.0f) : 0.0f;
    return { glm::length (p - a - chord * t), t };
}

Path2dSegmentDistance distanceToQuadraticBezier (const glm::vec2& p, const glm::vec2& p0, const glm::vec2& control,
                                                 const glm::vec2& p2) noexcept
{
    // In double: for a nearly straight curve the cubic's coefficients grow as the square of the
    // ratio of its first- to its second-order term, and single precision loses the root.
    const glm::dvec2 P0 (p0), C (control), P2 (p2), Q (p);
    const auto A = C - P0;
    const auto B = P0 - 2.0 * C + P2;
    const auto M = P0 - Q;
    const auto bb = glm::dot (B, B);

    // With no second-order term the curve is its chord, run through at an even pace, so the line's
    // t is also the curve's. The limit is relative to the size of the curve and keeps the division
    // by bb below from blowing up.
    if (bb == 0.0 || bb <= 1.0e-18 * glm::dot (A, A))
        return distanceToLineSegment (p, p0, p2);

    // The nearest point is where the offset from p is at right angles to the derivative, which
    // gives t^3 + 3 kx t^2 + 3 ky t + kz = 0. Replacing t by x - kx removes the square term and
    // leaves x^3 + 3 pp x + q = 0; the sign of delta tells how many real roots that has.
    const auto k = 1.0 / bb;
    const auto kx = glm::dot (B, A) * k;
    const auto ky = (2.0 * glm::dot (A, A) + glm::dot (M, B)) * k / 3.0;
    const auto kz = glm::dot (M, A) * k;
    const auto pp = ky - kx * kx;
    const auto q = kx * (2.0 * kx * kx - 3.0 * ky) + kz;
    const auto delta = 4.0 * pp * pp * pp + q * q;
    const auto offsetAt = [&] (double t) { return (B * t + 2.0 * A) * t + M; };

    if (delta >= 0.0)
    {
        const auto root = std::sqrt (delta);
        // Cardano's formula for the single crossing. For the curve (0, 0), (1, 2), (2, 0) and the
        // point (1, 3), kx is -0.5 and q is 0, so t is 0.5, the curve point (1, 1) and the
        // distance 2.
        const auto t = std::clamp (std::cbrt ((-root - q) * 0.5) + std::cbrt ((root - q) * 0.5) - kx, 0.0, 1.0);
        return { (float) glm::length (offsetAt (t)), (float) t };
    }

    // A negative delta requires a negative pp, so the root is real and not zero. The three
    // solutions come from the trigonometric form; the clamp keeps rounding from pushing the
    // argument of acos outside its range.
    const auto s = std::sqrt (-pp);
    const auto phi = std::acos (std::clamp (q / (2.0 * pp * s), -1.0, 1.0));
    const auto c = std::cos (phi / 3.0), sn = std::sqrt (3.0) * std::sin (phi / 3.0);
    const double roots[] = { 2.0 * c * s - kx, (-c - sn) * s - kx, (sn - c) * s - kx };

    double best2 = std::numeric_limits<double>::max(), bestT = 0.0;

    for (auto root : roots)
    {
        // Clamping covers the curve's ends as well: the cubic rises from minus to plus infinity,
        // so when an end is the nearest point some root lies at or beyond it and is clamped onto
        // it. One of the roots may be a local maximum, which the comparison discards.
        const auto t = std::clamp (root, 0.0, 1.0);
        const auto v = offsetAt (t);

        if (const auto d2 = glm::dot (v, v); d2 < best2)
        {
            best2 = d2;
            bestT = t;
        }
    }

    return { (float) std::sqrt (best2), (float) bestT };
}

Path2dSegmentDistance distanceToCubicBezier (const glm::vec2& p, const glm::vec2& p0, const glm::vec2& p1,
                                             const glm::vec2& p2, const glm::vec2& p3) noexcept
{
    // Measures to a polyline of n chords instead of solving for the nearest point, so both the
    // distance and t are approximations that improve with chordsPerCubic.
    const auto [a, b, c, d] = cubicCoefficients (p0, p1, p2, p3);
    constexpr auto n = Path2dControlPoint::chordsPerCubic;
    Path2dSegmentDistance best { FLT_MAX, 0.0f };
    auto from = p0;

    for (int k = 1; k <= n; ++k)
    {
        const auto to = cubicAt (a, b, c, d, (float) k / (float) n);
        const auto chord = distanceToLineSegment (p, from, to);

        if (chord.distance < best.distance)
            best = { chord.distance, ((float) (k - 1) + chord.t) / (float) n };

        from = to;
    }

    return best;
}

float quadraticBezierLength (const glm::vec2& p0, const glm::vec2& control, const glm::vec2& p2) noexcept
{
    // In double, as the distance: the closed form cancels badly for a nearly straight curve.
    const glm::dvec2 P0 (p0), C (control), P2 (p2);
    const auto a = P0 - 2.0 * C + P2;
    const auto b = 2.0 * (C - P0);
    const auto aa = glm::dot (a, a);

    // Without a second-order term the speed is constant and the length is that of the chord; the
    // closed form would divide by zero.
    if (aa == 0.0 || aa <= 1.0e-18 * glm::dot (b, b))
        return glm::length (p2 - p0);

    // The squared speed of the curve is A t^2 + B t + Cc, and the length is the integral of its
    // root from 0 to 1. S and Sc are twice the speed at the end and at the start.
    const auto A = 4.0 * aa;
    const auto B = 4.0 * glm::dot (a, b);
    const auto Cc = glm::dot (b, b);
    const auto S = 2.0 * std::sqrt (A + B + Cc);
    const auto Sa = std::sqrt (A);
    const auto Sc = 2.0 * std::sqrt (Cc);
    const auto length = (2.0 * A * Sa * S + Sa * B * (S - Sc) + (4.0 * A * Cc - B * B) * std::log ((2.0 * Sa + B / Sa + S) / (B / Sa + Sc)))
                         / (8.0 * A * Sa);

    // A curve that doubles back onto its start (b against a) reaches a zero of the logarithm's
    // argument; its chords still measure it.
    if (std::isfinite (length))
        return (float) length;

    const auto fa = glm::vec2 (a), fb = glm::vec2 (b);
    float sum = 0.0f;
    auto from = p0;

    for (int k = 1; k <= Path2dControlPoint::chordsPerCubic; ++k)
    {
        const auto t = (float) k / (float) Path2dControlPoint::chordsPerCubic;
        const auto to = (fa * t + fb) * t + p0;
        sum += glm::length (to - from);
        from = to;
    }

    return sum;
}

float cubicBezierLength (const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3) noexcept
{
    // Uses the same chords as distanceToCubicBezier(). Chords cut corners, so the sum approaches
    // the true length from below as their number grows.
    const auto [a, b, c, d] = cubicCoefficients (p0, p1, p2, p3);
    constexpr auto n = Path2dControlPoint::chordsPerCubic;
    float sum = 0.0f;
    auto from = p0;

    for (int k = 1; k <= n; ++k)
    {
        const auto to = cubicAt (a, b, c, d, (float) k / (float) n);
        sum += glm::length (to - from);
        from = to;
    }

    return sum;
}

float computeSegmentLength (int kind, const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3) noexcept
{
    // Only the points that the kind uses are read, so p2 and p3 of a line may hold anything; an
    // unknown kind has no length.
    switch (kind)
    {
        case Path2dSegment::line:       return glm::length (p1 - p0);
        case Path2dSegment::quadratic:  return quadraticBezierLength (p0, p1, p2);
        case Path2dSegment::cubic:      return cubicBezierLength (p0, p1, p2, p3);
        default:                        return 0.0f;
    }
}

//==============================================================================
Path2dControlPoint::Path2dControlPoint()
{
    position.setParent (this);
    tangents.setParent (this);
}

Path2dControlPoint::~Path2dControlPoint() = default;

int Path2dControlPoint::getSegmentKind (const Path2dControlPoint& a, const Path2dControlPoint& b)
{
    const auto& out = a.tangents.outputInterpolation;
    const auto& in = b.tangents.inputInterpolation;

    if (! handleCounts (out, a.tangents.positive) && ! handleCounts (in, b.tangents.negative))
        return Path2dSegment::line;

    // One side that counts is enough to leave the line case; after that a cubic setting on either
    // side decides, even when that side's own handle does not count.
    if (out.getValue() == PathInterpolation::cubic || in.getValue() == PathInterpolation::cubic)
        return Path2dSegment::cubic;

    return Path2dSegment::quadratic;
}

Path2dSegment Path2dControlPoint::computeSegment (const Path2dControlPoint& a, const Path2dControlPoint& b, const glm::mat4& matrix)
{
    Path2dSegment segment;
    segment.kind = getSegmentKind (a, b);

    const auto outCounts = handleCounts (a.tangents.outputInterpolation, a.tangents.positive);
    const auto inCounts = handleCounts (b.tangents.inputInterpolation, b.tangents.negative);
    const auto start = a.position.toVec2(), end = b.position.toVec2();
    const auto p0 = transformPoint (matrix, start), p3 = transformPoint (matrix, end);
    // The handle is added before the transform, not transformed by itself, as it is an offset: a
    // translation would otherwise be applied to it twice, and perspective would bend it wrongly.
    const auto outControl = [&] { return transformPoint (matrix, start + a.tangents.positive.toVec2()); };
    const auto inControl = [&] { return transformPoint (matrix, end + b.tangents.negative.toVec2()); };

    segment.p0 = p0;

    switch (segment.kind)
    {
        case Path2dSegment::line:
            segment.p1 = p3;
            break;
        case Path2dSegment::quadratic:
            // One control point serves both sides. When both handles count, the outgoing one of a
            // decides and the incoming one of b is not read.
            segment.p1 = outCounts ? outControl() : inControl();
            segment.p2 = p3;
            break;
        default:
            // A side without a handle takes the point a third of the way along the transformed
            // chord from its end. For ends (0, 0) and (3, 0) those are (1, 0) and (2, 0), the
            // control points of an evenly run straight line.
            segment.p1 = outCounts ? outControl() : p0 + (p3 - p0) * oneThird;
            segment.p2 = inCounts ? inControl() : p0 + (p3 - p0) * twoThirds;
            segment.p3 = p3;
            break;
    }

    return segment;
}

Path2dSegmentPoint Path2dControlPoint::evaluateSegment (const Path2dSegment& s, float t)
{
    Path2dSegmentPoint result;
    glm::vec2 derivative {}, chord {};

    switch (s.kind)
    {
        case Path2dSegment::line:
            chord = s.p1 - s.p0;
            result.position = s.p0 + chord * t;
            derivative = chord;
            break;
        case Path2dSegment::quadratic:
        {
            const auto a = s.p0 - 2.0f * s.p1 + s.p2, b = 2.0f * (s.p1 - s.p0);
            chord = s.p2 - s.p0;
            result.position = (a * t + b) * t + s.p0;
            derivative = 2.0f * a * t + b;
            break;
        }
        case Path2dSegment::cubic:
        {
            const auto [a, b, c, d] = cubicCoefficients (s.p0, s.p1, s.p2, s.p3);
            chord = s.p3 - s.p0;
            result.position = cubicAt (a, b, c, d, t);
            derivative = (3.0f * a * t + 2.0f * b) * t + c;
            break;
        }
        default:
            // An unknown kind returns before ok is set, so callers can tell it by that flag.
            return result;
    }

    // The chord stands in where the derivative vanishes, for example at t = 0 of a quadratic whose
    // control point lies on its start.
    result.tangent = directionOf (derivative, chord);
    // A quarter turn of the tangent: (1, 0) gives (0, -1).
    result.normal = { result.tangent.y, -result.tangent.x };
    result.ok = true;
    return result;
}

Path2dSegmentPoint Path2dControlPoint::evaluateSegment (const Path2dControlPoint& a, const Path2dControlPoint& b,
                                                        const glm::mat4& matrix, float t)
{
    return evaluateSegment (computeSegment (a, b, matrix), t);
}

std::pair<glm::vec2, glm::vec2> Path2dControlPoint::evaluateSegmentPositionAndTangent (const Path2dControlPoint& a,
                                                                                      const Path2dControlPoint& b,
                                                                                      const glm::mat4& matrix, float t)
{
    const auto point = evaluateSegment (a, b, matrix, t);
    // A zero tangent becomes (1, 0) here, so the second value is a unit direction whatever the
    // segment.
    return { point.position, directionOf (point.tangent, {}) };
}

Path2dSegmentDistance Path2dControlPoint::distanceToSegment (const Path2dSegment& s, const glm::vec2& position) noexcept
{
    switch (s.kind)
    {
        case Path2dSegment::line:       return distanceToLineSegment (position, s.p0, s.p1);
        case Path2dSegment::quadratic:  return distanceToQuadraticBezier (position, s.p0, s.p1, s.p2);
        case Path2dSegment::cubic:      return distanceToCubicBezier (position, s.p0, s.p1, s.p2, s.p3);
        // The largest float loses any search for the nearest segment.
        default:                        return { FLT_MAX, 0.0f };
    }
}

Path2dSegmentDistance Path2dControlPoint::distanceToSegment (const Path2dControlPoint& a, const Path2dControlPoint& b,
                                                             const glm::vec2& position, const glm::mat4& matrix)
{
    return distanceToSegment (computeSegment (a, b, matrix), position);
}

Box2d Path2dControlPoint::computeSegmentBounds (const Path2dControlPoint& a, const Path2dControlPoint& b)
{
    const auto s = computeSegment (a, b, glm::mat4 (1.0f));
    const auto end = s.kind == Path2dSegment::line ? s.p1 : (s.kind == Path2dSegment::quadratic ? s.p2 : s.p3);
    Box2d box;
    box.addPoint (s.p0);
    box.addPoint (end);

    if (s.kind == Path2dSegment::quadratic)
    {
        const auto& c = s.p1;

        // The curve stays within the triangle of its three points, so a control point inside the
        // box of the ends cannot widen it.
        if (c.x < box.minimum.x || c.x > box.maximum.x || c.y < box.minimum.y || c.y > box.maximum.y)
        {
            glm::vec2 extreme;

            for (int axis = 0; axis < 2; ++axis)
            {
                // Each axis turns where its derivative is zero. For 0, 2, 0 the denominator is -4,
                // t is 0.5 and the extreme 1, half the control point's value. A turn outside the
                // curve is clamped to an end, which the box already holds.
                const auto denominator = s.p0[axis] - 2.0f * c[axis] + s.p2[axis];
                // A straight axis has its extremes at the ends.
                const auto t = denominator != 0.0f ? std::clamp ((s.p0[axis] - c[axis]) / denominator, 0.0f, 1.0f) : 0.0f;
                const auto u = 1.0f - t;
                extreme[axis] = u * u * s.p0[axis] + 2.0f * u * t * c[axis] + t * t * s.p2[axis];
            }

            box.addPoint (extreme);
        }
    }
    else if (s.kind == Path2dSegment::cubic)
    {
        const auto coefficients = cubicCoefficients (s.p0, s.p1, s.p2, s.p3);

        for (int axis = 0; axis < 2; ++axis)
        {
            const auto a3 = coefficients[0][axis], b3 = coefficients[1][axis], c3 = coefficients[2][axis], d3 = coefficients[3][axis];
            const auto h = b3 / 3.0f;
            // A third of the axis's derivative is a3 t^2 + 2 h t + c3 / 3, and D is the quarter
            // discriminant of that.
            const auto D = h * h - a3 * c3 / 3.0f;

            // Without two distinct turns the axis runs one way and the ends bound it; written as a
            // negation, the test also skips NaN.
            if (! (D > 0.0f))
                continue;

            const auto extend = [&] (float t)
            {
                // The ends are already in the box, and a turn beyond them is not on the curve.
                // Infinite results of the divisions below fail this test too.
                if (t > 0.0f && t < 1.0f)
                {
                    const auto value = ((a3 * t + b3) * t + c3) * t + d3;
                    box.minimum[axis] = std::min (box.minimum[axis], value);
                    box.maximum[axis] = std::max (box.maximum[axis], value);
                }
            };

            if (std::abs (a3) > 1.0e-6f)
            {
                const auto root = std::sqrt (D);
                extend ((-h - root) / a3);
                extend ((root - h) / a3);
            }
            else
            {
                // With almost no cubic term the derivative is linear and has one zero. For 0, 1,
                // 1, 0, a3 is 0, b3 is -3 and c3 is 3, so t is 0.5 and the extreme 0.75.
                extend ((c3 / 3.0f) / (-2.0f * h));
            }
        }
    }

    return box;
}

int Path2dControlPoint::sampleSegment (const Path2dControlPoint& a, const Path2dControlPoint& b, BufferArrayGeometry& geometry)
{
    const glm::vec3 normal (0.0f, 0.0f, -1.0f);
    const auto s = computeSegment (a, b, glm::mat4 (1.0f));

    if (s.kind == Path2dSegment::line)
    {
        geometry.addVertex (glm::vec3 (s.p1, 0.0f), normal, { 1.0f, 0.0f });
        return 1;
    }

    // Leaves out the start, so that segments added one after another share their joints; the
    // caller has to supply the first point of the path. The first texture coordinate carries t.
    for (int k = 1; k <= verticesPerCurve; ++k)
    {
        const auto t = (float) k / (float) verticesPerCurve;
        geometry.addVertex (glm::vec3 (evaluateSegment (s, t).position, 0.0f), normal, { t, 0.0f });
    }

    return verticesPerCurve;
}

void Path2dControlPoint::splitSegmentTangents (Path2dControlPoint& a, Path2dControlPoint& b, Path2dTangents& newTangents, float t)
{
    // Must be taken before any handle is changed, as the new handles are measured on the whole
    // curve.
    const auto s = computeSegment (a, b, glm::mat4 (1.0f));

    if (s.kind == Path2dSegment::line)
        return;

    // Gives the handles that a straight, evenly run segment has after a cut in its middle: for
    // ends 12 apart, 2 in a cubic (half of 12, then a third) and 3 in a quadratic. The new pair
    // has this length for any t; only its direction follows the curve.
    const auto k = s.kind == Path2dSegment::cubic ? 6.0f : 4.0f;
    const auto end = s.kind == Path2dSegment::cubic ? s.p3 : s.p2;
    const auto handle = evaluateSegment (s, t).tangent * glm::length (end - s.p0) / k;

    {
        zek::ScopedLoadingState loading (a.tangents);
        // Shortens the outer handles to their share of the segment: at t = 0.25 a keeps a quarter
        // of its handle and b three quarters.
        a.tangents.positive.setVec2 (a.tangents.positive.toVec2() * t);
    }
    {
        zek::ScopedLoadingState loading (newTangents);
        newTangents.positive.setVec2 (handle);
        newTangents.negative.setVec2 (-handle);
    }
    {
        zek::ScopedLoadingState loading (b.tangents);
        b.tangents.negative.setVec2 (b.tangents.negative.toVec2() * (1.0f - t));
    }
}

glm::vec2 Path2dControlPoint::computeAutoIncomingHandle (const Path2dControlPoint* previous, const Path2dControlPoint* next) const
{
    const auto side = tangents.inputInterpolation.getValue();
    const auto c = side == PathInterpolation::cubic ? 3.0f : 2.0f;
    const auto here = position.toVec2();

    // A quadratic has one control point, so the handle is made to end where the previous point's
    // handle ends. With that point at (0, 0), its handle (2, 3) and this point at (6, 0), the
    // result is (-4, 3).
    if (side == PathInterpolation::quadratic && previous != nullptr
         && handleCounts (previous->tangents.outputInterpolation, previous->tangents.positive))
        return previous->position.toVec2() + previous->tangents.positive.toVec2() - here;

    // Parallel to the line between the neighbours, which makes the path smooth here. With
    // neighbours 12 apart a cubic handle is 12 / 2 / 3 = 2 long. With one neighbour it covers a
    // third or half of the way along the straight line, and with none it mirrors the other handle.
    if (previous != nullptr && next != nullptr)  return (previous->position.toVec2() - next->position.toVec2()) / 2.0f / c;
    if (previous != nullptr)                     return (previous->position.toVec2() - here) / c;
    if (next != nullptr)                         return (here - next->position.toVec2()) / c;
    return -tangents.positive.toVec2();
}

glm::vec2 Path2dControlPoint::computeAutoOutgoingHandle (const Path2dControlPoint* previous, const Path2dControlPoint* next) const
{
    const auto side = tangents.outputInterpolation.getValue();
    const auto c = side == PathInterpolation::cubic ? 3.0f : 2.0f;
    const auto here = position.toVec2();

    // Mirrors computeAutoIncomingHandle(): the next point's incoming handle supplies the shared
    // control point, and the fallbacks below point forwards instead of backwards.
    if (side == PathInterpolation::quadratic && next != nullptr
         && handleCounts (next->tangents.inputInterpolation, next->tangents.negative))
        return next->position.toVec2() + next->tangents.negative.toVec2() - here;

    if (previous != nullptr && next != nullptr)  return (next->position.toVec2() - previous->position.toVec2()) / 2.0f / c;
    if (previous != nullptr)                     return (here - previous->position.toVec2()) / c;
    if (next != nullptr)                         return (next->position.toVec2() - here) / c;
    return -tangents.negative.toVec2();
}

Path2d* Path2dControlPoint::getPath() const
{
    // Climbs through all ancestors because the path need not be the direct parent; a point outside
    // a path ends at null.
    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* path = dynamic_cast<Path2d*> (ancestor))
            return path;

    return nullptr;
}

Path2dControlPoint* Path2dControlPoint::getPreviousPoint() const
{
    auto* path = getPath();
    const auto index = path != nullptr ? path->points.indexOf (this) : -1;
    // A point that has no path, or is not among its points, has no neighbour.
    return index >= 0 ? path->points.getTypedElement (path->getPreviousIndex (index)) : nullptr;
}

Path2dControlPoint* Path2dControlPoint::getNextPoint() const
{
    auto* path = getPath();
    const auto index = path != nullptr ? path->points.indexOf (this) : -1;
    return index >= 0 ? path->points.getTypedElement (path->getNextIndex (index)) : nullptr;
}

zek::Object* Path2dControlPoint::getComponent (int index)
{
    switch (index)
    {
        case 0:  return &position.x;
        case 1:  return &position.y;
        // Components 2 to 5 are those of the tangents, moved up by the two of the position: index
        // 4 is the tangents' component 2.
        default: return index >= 2 && index < 6 ? tangents.getComponent (index - 2) : nullptr;
    }
}

void Path2dControlPoint::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Object::variableChanged (variable, changedObject);

    if (&variable != &tangents || isInSilentUpdate())
        return;

    // Only a changed interpolation asks for a handle. Changes of the handles themselves match
    // neither case, so a handle set by hand is left as it is.
    if (&changedObject == &tangents.inputInterpolation)
        giveAutomaticHandle (false);
    else if (&changedObject == &tangents.outputInterpolation)
        giveAutomaticHandle (true);
}

void Path2dControlPoint::giveAutomaticHandle (bool outputSide)
{
    const auto& interpolation = outputSide ? tangents.outputInterpolation : tangents.inputInterpolation;
    auto& handle = outputSide ? tangents.positive : tangents.negative;

    // A handle that already has a length is kept, so switching between quadratic and cubic does
    // not overwrite it.
    if (interpolation.getValue() == PathInterpolation::linear || glm::length (handle.toVec2()) >= minimumHandleLength)
        return;

    const auto* previous = getPreviousPoint();
    const auto* next = getNextPoint();
    const auto value = outputSide ? computeAutoOutgoingHandle (previous, next) : computeAutoIncomingHandle (previous, next);

    // The neighbours are read first; both loading states then last to the end of the function and
    // so cover the write to the handle.
    zek::ScopedLoadingState loadingPoint (*this);
    zek::ScopedLoadingState loadingTangents (tangents);
    handle.setVec2 (value);
}

PALVO_DEFINE_STATIC_CLASS (Path2dControlPoint)

Path2dControlPointClass::Path2dControlPointClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Path2dControlPoint, position, "Canvas2dPosition", false),
                      ZEK_VARIABLE (Path2dControlPoint, tangents, "Path2dTangents", false) } })
{
}

} // namespace palvo
