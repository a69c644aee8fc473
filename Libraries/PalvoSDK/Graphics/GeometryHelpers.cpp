/*
 * Provides free functions for fitting sizes, reducing matrices, testing points against shapes,
 * intersecting lines and planes, and converting colours and object types. They share no state; the
 * larger ones build on the small ones, as the search for a surrounding quadrilateral does on the
 * hull, the point test and the area. Functions that can fail mostly return false and write their
 * result through a reference, so the caller must look at the return value first. Matrices are
 * indexed by column, then row, and several line functions treat their two points as an endless
 * line, not as a segment.
 */
#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Graphics/Type/IVector2d.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <juce_graphics/juce_graphics.h>

#include <Eigen/Geometry>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo
{

//==============================================================================
bool isInUnitSquare (const glm::vec2& point) noexcept
{
    // The borders belong to the square; a NaN coordinate fails every comparison and is outside.
    return point.x >= 0.0f && point.x <= 1.0f && point.y >= 0.0f && point.y <= 1.0f;
}

glm::ivec2 fitSizeWithinLimits (const glm::ivec2& size, const glm::ivec2& maximum, juce::int64 maxPixels) noexcept
{
    // Two 32-bit sides make a 64-bit area: 40000 × 60000 already overflows 32 bits.
    const auto area = (juce::int64) size.x * (juce::int64) size.y;

    // An empty size has nothing to shrink, and its area would be the divisor of the pixel limit
    // below.
    if (area == 0)
        return size;

    // 0 stands for "no limit exceeded yet"; after that the smallest candidate wins, so that every
    // limit is met together. For 4000 × 2000 within 1000 × 1000 the candidates are 0.25 and 0.5,
    // and the result is 1000 × 500.
    double factor = 0.0;
    const auto consider = [&factor] (double candidate)
    {
        if (factor == 0.0 || factor > candidate)
            factor = candidate;
    };

    if (maximum.x != 0 && maximum.x < size.x)
        consider ((double) maximum.x / size.x);

    if (maximum.y != 0 && maximum.y < size.y)
        consider ((double) maximum.y / size.y);

    // The factor applies to both sides, so the area shrinks by its square, hence the root: 8000000
    // pixels limited to 2000000 give 0.5, not 0.25.
    if (maxPixels != 0 && maxPixels < area)
        consider (std::sqrt ((double) maxPixels / (double) area));

    if (factor == 0.0)
        return size;

    // std::round rounds halves away from zero; the factor is below 1, so the sides stay in range.
    return { (int) std::round (size.x * factor), (int) std::round (size.y * factor) };
}

glm::mat4 computeFitMatrix (double sourceWidth, double sourceHeight, double targetWidth, double targetHeight,
                            int fitMode, double px, double py)
{
    // The matrix works in units of the target, where 1 is its full width or height. A 200 × 100
    // source fitted inside 100 × 100 has ratios 0.5 and 1, so b is 0.5, sx is 1 and sy is 0.5;
    // with py = 0.5 the vertical shift is 0.25 and the content covers 0.25 to 0.75.
    glm::mat4 result (1.0f);

    // Stretching fills the target, which is the identity in these units; a zero side would
    // otherwise become a divisor.
    if (fitMode == fitModes::stretch || sourceWidth == 0.0 || sourceHeight == 0.0 || targetWidth == 0.0 || targetHeight == 0.0)
        return result;

    const auto ratioX = targetWidth / sourceWidth;
    const auto ratioY = targetHeight / sourceHeight;
    // The smaller ratio keeps the whole source visible, the larger one covers the whole target,
    // and any other mode keeps the source's own size.
    const auto b = fitMode == fitModes::fitInside  ? std::min (ratioX, ratioY)
                 : fitMode == fitModes::fitOutside ? std::max (ratioX, ratioY)
                                                   : 1.0;
    const auto sx = (float) (b * sourceWidth / targetWidth);
    const auto sy = (float) (b * sourceHeight / targetHeight);

    // Column-major: the scale on the diagonal, the translation in the last column.
    result[0][0] = sx;
    result[1][1] = sy;
    // 1 - sx is the free space, negative when the content is wider than the target; px shares it
    // out, 0 putting it all after the content and 1 all before it.
    result[3][0] = (1.0f - sx) * (float) px;
    result[3][1] = (1.0f - sy) * (float) py;
    return result;
}

glm::mat4 computeFitMatrix (const glm::vec2& contentSize, const glm::vec2& targetSize, int fitMode,
                            const glm::vec2& alignment)
{
    return computeFitMatrix (contentSize.x, contentSize.y, targetSize.x, targetSize.y, fitMode, alignment.x, alignment.y);
}

static juce::int32 readPositiveIntegerVariable (const zek::Object& object, const char* name)
{
    const auto* variable = dynamic_cast<const zek::Integer*> (object.findVariable (name));
    // The object should have integer variables "width" and "height" (a pixel size, a resolution).
    jassert (variable != nullptr);
    // Negative values are raised to 0, and a missing or non-integer variable also gives 0 where
    // the assertion is compiled out.
    return variable != nullptr ? std::max (variable->getValue(), 0) : 0;
}

glm::ivec2 pixelSizeToIVector2d (const zek::Object& object)
{
    return { readPositiveIntegerVariable (object, "width"), readPositiveIntegerVariable (object, "height") };
}

glm::vec2 integerPairToFloatPair (const glm::ivec2& pair) noexcept
{
    return { (float) pair.x, (float) pair.y };
}

glm::vec2 integerVectorToFloatPair (const graphics::IVector2d& vector)
{
    return { (float) vector.x.getValue(), (float) vector.y.getValue() };
}

glm::vec3 point2dToPoint3d (const glm::vec2& point) noexcept
{
    return { point.x, point.y, 0.0f };
}

//==============================================================================
glm::vec2 transformDirection2dBy3x3 (const glm::vec2& direction, const glm::mat3& matrix) noexcept
{
    // A direction has no position: the translation column is left out and nothing is divided by w,
    // so the result is meant for matrices without perspective.
    return { matrix[0][0] * direction.x + matrix[1][0] * direction.y,
             matrix[0][1] * direction.x + matrix[1][1] * direction.y };
}

glm::vec2 transformPoint2dBy3x3 (const glm::vec2& point, const glm::mat3& matrix) noexcept
{
    // The point is taken as (x, y, 1); w stays 1 for an affine matrix and differs under
    // perspective. A point that the matrix sends to w = 0 has no finite image, so callers must
    // keep clear of it.
    const auto w = matrix[0][2] * point.x + matrix[1][2] * point.y + matrix[2][2];
    return { (matrix[0][0] * point.x + matrix[1][0] * point.y + matrix[2][0]) / w,
             (matrix[0][1] * point.x + matrix[1][1] * point.y + matrix[2][1]) / w };
}

glm::mat3 matrix4dToMatrix3d (const glm::mat4& matrix)
{
    // Dropping index 2 in both directions removes z, while index 3 keeps the translation and the
    // perspective terms.
    constexpr int kept[] = { 0, 1, 3 };
    glm::mat3 result (1.0f);

    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result[column][row] = matrix[kept[column]][kept[row]];

    return result;
}

glm::mat4x3 matrix4dToMatrix3x4 (const glm::mat4& m) noexcept
{
    glm::mat4x3 result;

    // Only the z row goes; all four columns stay, so an input z still acts on x, y and w.
    for (int column = 0; column < 4; ++column)
        result[column] = { m[column][0], m[column][1], m[column][3] };

    return result;
}

glm::mat4 matrix3x4ToMatrix4d (const glm::mat4x3& m) noexcept
{
    // Each line is one column. The inserted z row is 0, 0, 1, 0, which passes z through unchanged;
    // a z row dropped by matrix4dToMatrix3x4 does not come back.
    return { m[0][0], m[0][1], 0.0f, m[0][2],
             m[1][0], m[1][1], 0.0f, m[1][2],
             m[2][0], m[2][1], 1.0f, m[2][2],
             m[3][0], m[3][1], 0.0f, m[3][2] };
}

glm::mat4 makeTranslationMatrix (const glm::vec3& translation) noexcept
{
    glm::mat4 result (1.0f);
    result[3] = glm::vec4 (translation, 1.0f);
    return result;
}

bool isAxisAlignedVector (const glm::vec4& vector) noexcept
{
    const auto length = glm::length (vector);

    // Written as a negation so that a NaN length is refused along with zero.
    if (! (length > 0.0f))
        return false;

    // The length includes w, so a vector with a sizeable w fails: (1, 0, 0, 1) normalises to 0.707
    // in x.
    const auto v = vector / length;
    constexpr float tolerance = 0.001f;

    // In a unit vector one component near 1 forces the others near 0, so checking the largest is
    // enough; the smallest is checked for the negative axes. The tolerance lets through a tilt of
    // about 2.5 degrees, whose cosine is still above 0.999.
    if (std::abs (std::max ({ v.x, v.y, v.z }) - 1.0f) <= tolerance)
        return true;

    return std::abs (std::min ({ v.x, v.y, v.z }) + 1.0f) <= tolerance;
}

bool hasAxisAlignedRotation (const glm::mat4& matrix) noexcept
{
    // The first three columns are the images of the x, y and z axes. Translation does not count,
    // nor do scale, mirroring or quarter turns, but an axis scaled to zero fails.
    return isAxisAlignedVector (matrix[0]) && isAxisAlignedVector (matrix[1]) && isAxisAlignedVector (matrix[2]);
}

//==============================================================================
float cross2d (const glm::vec2& a, const glm::vec2& b) noexcept
{
    // Positive when b points counterclockwise from a with y up, 0 when the two are parallel or one
    // is zero.
    return a.x * b.y - a.y * b.x;
}

float edgeFunction (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept
{
    // Equals cross2d (p - b, a - b): 0 on the line through a and b, with opposite signs on its two
    // sides.
    return (a.y - b.y) * (p.x - b.x) - (p.y - b.y) * (a.x - b.x);
}

bool isPointInTriangle (const glm::vec2& t0, const glm::vec2& t1, const glm::vec2& t2, const glm::vec2& p) noexcept
{
    // The three edges run in the same cyclic direction, t0 to t1 to t2 and back; reversing one
    // would flip its sign and break the comparison below.
    const auto e0 = edgeFunction (p, t1, t2);
    const auto e1 = edgeFunction (p, t0, t1);
    const auto e2 = edgeFunction (p, t2, t0);

    // A point on an edge (a value of 0) belongs to the triangle in either winding: taken as
    // "non-negative" only, it would fall out of every clockwise triangle along its edges, and the
    // centre of a clockwise square, on the diagonal between its two triangles, out of the square.
    return (e0 <= 0.0f && e1 <= 0.0f && e2 <= 0.0f) || (e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f);
}

bool isPointInQuad (const Quad2d& quad, const glm::vec2& p) noexcept
{
    // The diagonal from corner 0 to corner 2 splits the quadrilateral, so the corners must come in
    // order around its outline.
    return isPointInTriangle (quad[0], quad[1], quad[2], p) || isPointInTriangle (quad[2], quad[3], quad[0], p);
}

bool isPointInConvexPolygon (const std::vector<glm::vec2>& polygon, const glm::vec2& p)
{
    const auto n = polygon.size();

    if (n < 2)
        return false;

    std::vector<glm::vec2> edges (n);

    for (size_t i = 0; i < n; ++i)
        edges[i] = polygon[(i + 1) % n] - polygon[i];

    size_t first = 0;

    // The reference side must come from an edge that has a direction, so repeated corners at the
    // start are skipped.
    while (first < n && edges[first] == glm::vec2 (0.0f))
        ++first;

    // All corners coincide, so there is no edge to test against.
    if (first == n)
        return false;

    const auto sideOf = [&] (size_t i)
    {
        return (p.y - polygon[i].y) * edges[i].x - edges[i].y * (p.x - polygon[i].x) > 0.0f;
    };

    // Inside a convex polygon a point lies on the same side of every edge. The side itself is not
    // prescribed, so either winding is accepted.
    const auto side = sideOf (first);

    // An edge of zero length has no side: a repeated corner anywhere in the list is passed over,
    // not only at its start (measured, it would read as one side and refuse every point of the other).
    for (auto j = first + 1; j < n; ++j)
        if (edges[j] != glm::vec2 (0.0f) && sideOf (j) != side)
            return false;

    return true;
}

int getOrientation (const glm::vec2& p, const glm::vec2& q, const glm::vec2& r) noexcept
{
    // The sign of the turn from p to q to r, with y up: 1 is clockwise and 2 counterclockwise. For
    // (0, 0), (1, 0), (1, 1) v is -1, which gives 2. The tolerance is absolute, so very small
    // triangles also count as straight.
    const auto v = (q.y - p.y) * (r.x - q.x) - (r.y - q.y) * (q.x - p.x);

    if (std::abs (v) < 1.0e-6f)
        return 0;

    return v > 0.0f ? 1 : 2;
}

bool isWithinSegmentBounds (const glm::vec2& p, const glm::vec2& r, const glm::vec2& q) noexcept
{
    // Tests the middle argument against the box spanned by p and q. This proves that the point is
    // on the segment only when the three are already known to be collinear.
    return r.x <= std::max (p.x, q.x) && r.x >= std::min (p.x, q.x)
        && r.y <= std::max (p.y, q.y) && r.y >= std::min (p.y, q.y);
}

bool doSegmentsIntersect (const glm::vec2& p, const glm::vec2& q, const glm::vec2& r, const glm::vec2& s,
                          bool& touching) noexcept
{
    // o1 and o2 place r and s against the line p to q; o3 and o4 place p and q against the line r
    // to s.
    const auto o1 = getOrientation (p, q, r);
    const auto o2 = getOrientation (p, q, s);
    const auto o3 = getOrientation (r, s, p);
    const auto o4 = getOrientation (r, s, q);

    // Set from collinearity alone and before the answer is known, so it can be true when the
    // function returns false.
    touching = o1 == 0 || o2 == 0 || o3 == 0 || o4 == 0;

    // Each segment has its ends on different sides of the other's line, or one end on that line.
    if (o1 != o2 && o3 != o4)
        return true;

    // Left over are cases such as four collinear points, where only the extents tell whether the
    // segments overlap.
    return (o1 == 0 && isWithinSegmentBounds (p, r, q))
        || (o2 == 0 && isWithinSegmentBounds (p, s, q))
        || (o3 == 0 && isWithinSegmentBounds (r, p, s))
        || (o4 == 0 && isWithinSegmentBounds (r, q, s));
}

bool computeBilinearWeights (const glm::vec2& p, const Quad2d& quad, glm::vec4& weights) noexcept
{
    const auto& a = quad[0];
    const auto e1 = quad[1] - a;
    const auto e2 = quad[3] - a;
    // With w = p - a, the point satisfies w = e1·u + e2·v + e3·u·v. e3 measures how far the shape
    // is from a parallelogram, for which it is 0.
    const auto e3 = a - quad[1] + quad[2] - quad[3];
    const auto w = p - a;

    // Eliminating u leaves qa·v² + qb·v + qc = 0. In the unit square with p = (0.25, 0.5) qa is 0,
    // qb is 1 and qc is -0.5, so v = 0.5 and u = 0.25.
    const auto qa = cross2d (e3, e2);
    const auto qb = cross2d (w, e3) + cross2d (e1, e2);
    const auto qc = cross2d (w, e1);
    const auto discriminant = qb * qb - 4.0f * qa * qc;

    // Without a real root no v leads to p.
    if (discriminant < 0.0f)
        return false;

    const auto uFor = [&] (float v)
    {
        // Both coordinates give the same u; y takes over where x would divide by zero.
        const auto denominator = e1.x + e3.x * v;

        if (denominator != 0.0f)
            return (w.x - e2.x * v) / denominator;

        return (w.y - e2.y * v) / (e1.y + e3.y * v);
    };

    float u = 0.0f, v = 0.0f;

    if (qa == 0.0f)
    {
        // A parallelogram or trapezoid: the equation is linear in v.
        if (qb == 0.0f)
            return false;

        v = -qc / qb;
        u = (w.x - e2.x * v) / (e1.x + e3.x * v);
    }
    else
    {
        const auto root = std::sqrt (discriminant);
        const float candidates[] = { (-qb - root) / (2.0f * qa), (-qb + root) / (2.0f * qa) };
        int valid = 0;

        for (auto candidate : candidates)
        {
            const auto cu = uFor (candidate);

            if (cu >= 0.0f && cu <= 1.0f && candidate >= 0.0f && candidate <= 1.0f)
            {
                ++valid;
                u = cu;
                v = candidate;
            }
        }

        // Exactly one root must land in the unit range: with none the point has no place in the
        // quadrilateral, and with two the answer would be ambiguous.
        if (valid != 1)
            return false;
    }

    // A NaN u or v (a degenerate quadrilateral) fails these tests too.
    if (! (u >= 0.0f && v >= 0.0f))
        return false;

    // In the order of the quadrilateral's corners, adding up to 1: u = 0.25 and v = 0.5 give
    // 0.375, 0.125, 0.125 and 0.375.
    weights = { (1.0f - u) * (1.0f - v), u * (1.0f - v), u * v, (1.0f - u) * v };
    return true;
}

float computeQuadArea (const Quad2d& quad) noexcept
{
    const auto l0 = glm::distance (quad[0], quad[1]);
    const auto l1 = glm::distance (quad[1], quad[2]);
    const auto l2 = glm::distance (quad[2], quad[3]);
    const auto l3 = glm::distance (quad[3], quad[0]);
    // Brahmagupta's formula with s as half the perimeter: exact when the corners lie on one
    // circle, otherwise the largest area these side lengths allow. Sides 2, 3, 2, 3 give s = 5 and
    // the root of 3·2·3·2, which is 6.
    const auto s = (l0 + l1 + l2 + l3) * 0.5f;
    return std::sqrt ((s - l0) * (s - l1) * (s - l2) * (s - l3));
}

/** The convex hull of four points by gift wrapping, corners in wrapping order; fewer than four
    corners when one point lies inside or on the hull of the others. */
static std::vector<glm::vec2> wrapFourPoints (const std::array<glm::vec2, 4>& points)
{
    size_t start = 0;

    // The leftmost point is sure to be on the hull, so the wrapping can start there; among equals
    // the first is kept.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].x < points[start].x)
            start = i;

    std::vector<glm::vec2> hull;
    auto current = start;

    // The size test ends the loop even if the wrapping does not return to its start, as repeated
    // points could cause. It then stops with five corners, which the caller refuses because it
    // wants exactly four.
    do
    {
        hull.push_back (points[current]);

        // The next corner is the point for which every other lies to the left of current → next:
        // the smallest turn; collinear points give way to the farther one.
        auto next = (current + 1) % points.size();

        for (size_t i = 0; i < points.size(); ++i)
        {
            if (i == current)
                continue;

            // Negative when points[i] lies to the right of the line to the present candidate,
            // which makes it the better next corner.
            const auto turn = cross2d (points[next] - points[current], points[i] - points[current]);

            if (turn < 0.0f
                || (turn == 0.0f && glm::distance (points[current], points[i]) > glm::distance (points[current], points[next])))
                next = i;
        }

        current = next;
    }
    while (current != start && hull.size() <= points.size());

    return hull;
}

bool findSmallestQuadAround (const std::vector<glm::vec2>& points, const glm::vec2& p, Quad2d& result)
{
    const auto n = points.size();
    bool found = false;
    float smallestArea = 0.0f;

    // The rising indices visit each set of four once, 210 sets for 10 points, so the cost grows
    // with the fourth power of the count. Fewer than four points give false and leave `result`
    // alone.
    for (size_t i = 0; i < n; ++i)
        for (auto j = i + 1; j < n; ++j)
            for (auto k = j + 1; k < n; ++k)
                for (auto l = k + 1; l < n; ++l)
                {
                    const auto hull = wrapFourPoints ({ points[i], points[j], points[k], points[l] });

                    if (hull.size() != 4)
                        continue;

                    // The hull's order runs around the outline, as isPointInQuad and
                    // computeQuadArea require.
                    const Quad2d quad { hull[0], hull[1], hull[2], hull[3] };

                    if (! isPointInQuad (quad, p))
                        continue;

                    const auto area = computeQuadArea (quad);

                    // `found` is needed because 0 is no usable starting minimum; on equal areas
                    // the earlier quadrilateral stays.
                    if (! found || area < smallestArea)
                    {
                        found = true;
                        smallestArea = area;
                        result = quad;
                    }
                }

    return found;
}

glm::vec2 closestPointOnSegment2d (const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) noexcept
{
    const auto ab = b - a;
    const auto lengthSquared = glm::dot (ab, ab);

    if (lengthSquared == 0.0f)
        return a;

    // t is the position along the segment, and the clamp turns anything beyond an end into that
    // end: a = (0, 0), b = (4, 0), p = (6, 3) gives 24 / 16 = 1.5, so t is 1 and the answer b.
    const auto t = std::clamp (glm::dot (p - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + t * ab;
}

glm::vec2 offsetToLine2d (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept
{
    if (a == b)
        return glm::vec2 (0.0f);

    const auto u = glm::normalize (b - a);
    // The foot of the perpendicular minus p, so adding the result to p lands on the line. The line
    // has no ends here.
    return a + u * glm::dot (p - a, u) - p;
}

float distanceToLine2d (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept
{
    // offsetToLine2d answers zero for coinciding points, which would read as lying on the line;
    // the distance to the single point is given instead.
    if (a == b)
        return glm::distance (p, a);

    return glm::length (offsetToLine2d (p, a, b));
}

glm::vec2 closestPointOnLine2d (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept
{
    // a and b must differ, because the 3D function normalises b - a without a check.
    return glm::vec2 (closestPointOnLine3d (point2dToPoint3d (p), point2dToPoint3d (a), point2dToPoint3d (b)));
}

//==============================================================================
void makePerpendicularBasis (const glm::vec3& direction, const glm::vec3& reference, glm::vec3& u, glm::vec3& v) noexcept
{
    const auto c = glm::cross (reference, direction);
    // A reference parallel to the direction, or a zero one, gives no cross product to normalise,
    // so the x axis is used.
    u = c == glm::vec3 (0.0f) ? glm::vec3 (1.0f, 0.0f, 0.0f) : glm::normalize (c);
    // Has the length of `direction`, so a unit direction is needed for a unit v. Direction z with
    // reference y gives u = x and v = y.
    v = glm::cross (direction, u);
}

void makeRotatedBasis (const glm::vec3& direction, glm::vec3& u, glm::vec3& v) noexcept
{
    // The rotation that carries the z axis onto the direction also carries x and y onto u and v,
    // which are therefore unit and perpendicular. The direction need not be normalised.
    const auto rotation = Eigen::Quaternionf::FromTwoVectors (Eigen::Vector3f::UnitZ(),
                                                              Eigen::Vector3f (direction.x, direction.y, direction.z));
    const Eigen::Vector3f x = rotation * Eigen::Vector3f::UnitX();
    const Eigen::Vector3f y = rotation * Eigen::Vector3f::UnitY();
    u = { x.x(), x.y(), x.z() };
    v = { y.x(), y.y(), y.z() };
}

bool intersectLineWithAxisPlane (const glm::vec3& p, const glm::vec3& q, int axis, glm::vec2& result) noexcept
{
    // An axis outside 0 to 2 is a caller's mistake.
    jassert (axis >= 0 && axis < 3);

    if (axis < 0 || axis > 2 || std::abs (p[axis] - q[axis]) < 0.0001f)
        return false;

    // The fraction of the way from p to q at which the axis coordinate is 0; it may lie outside 0
    // to 1. For p = (0, 0, 2), q = (4, 0, -2) and axis 2, t is 0.5 and the result (2, 0).
    const auto t = p[axis] / (p[axis] - q[axis]);
    // The two remaining axes follow cyclically, so axis 1 yields the pair (z, x), not (x, z).
    const auto i = (axis + 1) % 3;
    const auto j = (axis + 2) % 3;
    result = { p[i] + t * (q[i] - p[i]), p[j] + t * (q[j] - p[j]) };
    return true;
}

glm::vec3 intersectLineWithAxisPlane3d (const glm::vec3& p, const glm::vec3& q, int axis) noexcept
{
    glm::vec2 pair (0.0f);
    // The return value is dropped: without a meeting point the pair stays zero and the answer is
    // the origin.
    intersectLineWithAxisPlane (p, q, axis, pair);

    switch (axis)
    {
        case 0:  return { 0.0f, pair.x, pair.y };
        // The pair arrives as (z, x), hence the swap.
        case 1:  return { pair.y, 0.0f, pair.x };
        default: return { pair.x, pair.y, 0.0f };
    }
}

bool intersectLineWithPlane (const glm::vec3& n, const glm::vec3& c, const glm::vec3& a, const glm::vec3& b,
                             glm::vec3& result) noexcept
{
    const auto m = glm::dot (n, b - a);

    // The line runs parallel to the plane or inside it, or a and b coincide; none of these has a
    // single meeting point.
    if (m == 0.0f)
        return false;

    // n may have any length, since it appears in both the numerator and m.
    result = a + (b - a) * (glm::dot (n, c - a) / m);
    return true;
}

glm::vec3 intersectRayWithPlane (const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& c,
                                 const glm::vec3& n) noexcept
{
    // There is no check for a direction parallel to the plane, so the caller must rule it out, as
    // intersectRayWithBox does. A negative t gives a point behind the origin.
    const auto t = (glm::dot (n, c) - glm::dot (n, origin)) / glm::dot (n, direction);
    return origin + direction * t;
}

bool intersectRayWithBox (const glm::vec3& boxSize, const glm::vec3& origin, const glm::vec3& direction,
                          glm::vec3& hit) noexcept
{
    // The box is centred on the coordinate origin, so each face plane lies half a side away from
    // it.
    const auto half = boxSize * 0.5f;

    struct Face { int axis; float sign; };
    static constexpr Face faces[] = { { 2, 1.0f }, { 2, -1.0f }, { 1, -1.0f }, { 1, 1.0f }, { 0, -1.0f }, { 0, 1.0f } };

    bool found = false;
    float nearest = 0.0f;

    for (const auto& face : faces)
    {
        // A ray parallel to a face never meets it inside (the division would give no finite point).
        if (direction[face.axis] == 0.0f)
            continue;

        glm::vec3 normal (0.0f), point (0.0f);
        normal[face.axis] = face.sign;
        point[face.axis] = face.sign * half[face.axis];

        const auto candidate = intersectRayWithPlane (origin, direction, point, normal);
        const auto i = (face.axis + 1) % 3;
        const auto j = (face.axis + 2) % 3;

        // The candidate is already on the face's plane, so only the other two axes are checked,
        // borders included. The negated form also refuses NaN.
        if (! (std::abs (candidate[i]) <= half[i] && std::abs (candidate[j]) <= half[j]))
            continue;

        const auto distance = glm::distance (origin, candidate);

        if (! found || distance < nearest)
        {
            found = true;
            nearest = distance;
            hit = candidate;
        }
    }

    return found;
}

float distanceToLine3d (const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) noexcept
{
    // Without a direction there is no line to measure and the answer is 0, whereas
    // distanceToLine2d measures to the point a.
    if (a == b)
        return 0.0f;

    // The cross product is the area of the parallelogram over b - a; divided by that base it
    // leaves the height.
    return glm::length (glm::cross (p - a, b - a)) / glm::length (b - a);
}

glm::vec3 offsetToLine3d (const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) noexcept
{
    if (a == b)
        return glm::vec3 (0.0f);

    return closestPointOnLine3d (p, a, b) - p;
}

glm::vec3 closestPointOnLine3d (const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) noexcept
{
    // Precondition: a and b differ, since a zero vector cannot be normalised. offsetToLine3d
    // checks this before calling.
    const auto u = glm::normalize (b - a);
    return a + u * glm::dot (p - a, u);
}

float distanceFromLineToDisc (const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& n,
                              float r) noexcept
{
    glm::vec3 meeting;

    if (intersectLineWithPlane (n, c, a, b, meeting))
        return glm::distance (meeting, c) - r;

    return distanceToLine3d (c, a, b);
}

float distanceBetweenLines (const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) noexcept
{
    // n is perpendicular to both lines, so the part of c - a along n is the shortest distance. The
    // x axis and a line along y at height 3 give n = (0, 0, -1) and the distance 3.
    const auto n = glm::cross (d - c, b - a);

    if (n != glm::vec3 (0.0f))
        return std::abs (glm::dot (n, c - a)) / glm::length (n);

    // Parallel lines have the same distance everywhere, so any point of one will do.
    return distanceToLine3d (c, a, b);
}

bool closestPointsOfLines (const glm::vec3& p1, const glm::vec3& d1, const glm::vec3& p2, const glm::vec3& d2,
                           float& s, float& t) noexcept
{
    const auto e = glm::dot (d1, d2);
    // Uses 1 for the squared lengths of d1 and d2, so both must be unit vectors. The negated value
    // is the squared sine of the angle between them; below 0.0001, about half a degree, the lines
    // count as parallel and s and t stay unwritten.
    const auto denominator = e * e - 1.0f;

    if (-denominator < 0.0001f)
        return false;

    const auto r = p1 - p2;
    const auto d1r = glm::dot (d1, r);
    const auto d2r = glm::dot (d2, r);
    // s is measured from p1 along d1 and t from p2 along d2. For p1 at the origin along x and p2 =
    // (3, 0, 5) along y, s is 3 and t is 0.
    s = (d1r - e * d2r) / denominator;
    t = (e * d1r - d2r) / denominator;
    return true;
}

//==============================================================================
void colorToFloats (const zek::Color& colour, glm::vec4& destination) noexcept
{
    // Alpha is left as it was, so callers must set it before or after; the two functions below do
    // one each.
    destination.r = (float) colour.red.getValue();
    destination.g = (float) colour.green.getValue();
    destination.b = (float) colour.blue.getValue();
}

glm::vec4 colorToFloatsOpaque (const zek::Color& colour) noexcept
{
    glm::vec4 result (1.0f);
    colorToFloats (colour, result);
    return result;
}

glm::vec4 colorWithAlphaToFloats (const zek::ColorWithAlpha& colour) noexcept
{
    glm::vec4 result (0.0f);
    colorToFloats (colour, result);
    result.a = (float) colour.alpha.getValue();
    return result;
}

glm::vec4 juceColourToFloats (juce::Colour colour) noexcept
{
    return { colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha() };
}

zek::ObjectWeakPointer* castToObjectWeakPointer (zek::Object* object) noexcept
{
    return zek::objectCast<zek::ObjectWeakPointer, zek::ObjectWeakPointerClass> (object);
}

FileFormat* castToFileFormat (zek::Object* object) noexcept
{
    if (object == nullptr)
        return nullptr;

    auto* cls = object->getClass();
    auto* target = FileFormat::getStaticClass();

    // The meta-class decides first, and a null class on either side answers null instead of being
    // dereferenced.
    if (cls == nullptr || target == nullptr || ! cls->inheritsFrom (target))
        return nullptr;

    return dynamic_cast<FileFormat*> (object);
}

static bool inheritsFromClass (const zek::Object& object, const zek::Class* target)
{
    auto* cls = const_cast<zek::Object&> (object).getClass();
    // A null target answers false, so the three alpha tests below can pass on what getStaticClass
    // gives them without checking it.
    return target != nullptr && cls != nullptr && cls->inheritsFrom (target);
}

bool isIgnoreAlphaInterpreter (const zek::Object& object)
{
    return inheritsFromClass (object, IgnoreAlphaInterpreter::getStaticClass());
}

bool isPremultipliedAlphaInterpreter (const zek::Object& object)
{
    return inheritsFromClass (object, PremultipliedAlphaInterpreter::getStaticClass());
}

bool isStraightAlphaInterpreter (const zek::Object& object)
{
    return inheritsFromClass (object, StraightAlphaInterpreter::getStaticClass());
}

} // namespace palvo
