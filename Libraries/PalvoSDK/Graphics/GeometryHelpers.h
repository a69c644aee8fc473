#pragma once

#include "PalvoSDK/Type/Homography.h"

#include <juce_core/juce_core.h>

#include <glm/mat3x3.hpp>
#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace juce { class Colour; }
namespace zek { class Object; class Color; class ColorWithAlpha; class ObjectWeakPointer; }
namespace graphics { class IVector2d; }

/*
    Small functions on sizes, points, matrices and colours shared by the graphics module and the
    layers, stage and engine code. All are free functions without state, safe on any thread; none
    allocates except isPointInConvexPolygon and findSmallestQuadAround.

    Conventions: vectors are single-precision glm vectors; a 4 × 4 matrix is a glm::mat4 stored by
    columns, applied to v as M · v. A 3 × 3 matrix of the plane (homogeneous 2D) is a glm::mat3 by
    columns m0 ... m8, its third row the homogeneous one; a 3 × 4 matrix is a glm::mat4x3, four
    columns of (x, y, w). The perspective divide divides M · (v, 1) by its fourth component.
*/
namespace palvo
{

class FileFormat;

/** Four 2D points in order around a quadrilateral. */
using Quad2d = std::array<glm::vec2, 4>;

//==============================================================================
// Sizes and fitting

// isNonZeroSize (both components differ from 0) comes with the media value types (Homography.h).
/** 0 <= x <= 1 and 0 <= y <= 1. */
bool isInUnitSquare (const glm::vec2& point) noexcept;

/** size scaled down, keeping its shape, so that it fits maximum (a component of 0: no limit on
    that side) and maxPixels (0: no limit): the factor is the smallest of maximum.x / width,
    maximum.y / height and sqrt (maxPixels / (width × height)), each taken only when its limit is set
    and smaller than the size; each side becomes side × factor rounded to nearest, halves away from
    zero. An empty size, or one within every limit, comes back unchanged; never enlarges. The area
    is formed in 64 bits, so sizes up to the 32-bit limits do not overflow. */
glm::ivec2 fitSizeWithinLimits (const glm::ivec2& size, const glm::ivec2& maximum, juce::int64 maxPixels) noexcept;

/**
    The matrix that places an image of size sourceWidth × sourceHeight into an output of size
    targetWidth × targetHeight by fitMode (a FitMode value) at position (px, py): the identity for
    "stretch" or when any size is 0; otherwise the image keeps its proportions, scaled by
    b = min (wt / ws, ht / hs) for "fitInside", max for "fitOutside" and 1 for "pixelPerfect", so
    sx = b × ws / wt and sy = b × hs / ht, and a point (x, y) of the image's frame goes to
    (sx × x + (1 − sx) × px, sy × y + (1 − sy) × py) of the output's: a scale (sx, sy, 1) and a
    translation by ((1 − sx) × px, (1 − sy) × py, 0).

    The position is the one point that stays where it is, so the same matrix serves any frame whose
    extent and position share their coordinates: in the unit square with positions from 0 (left,
    bottom) through 0.5 (centred) to 1 (right, top), the image covers [(1 − sx) × px, (1 − sx) × px
    + sx] across; in normalised device coordinates (−1 to 1) with positions from −1 to 1, likewise.
    In single precision.
*/
glm::mat4 computeFitMatrix (double sourceWidth, double sourceHeight, double targetWidth, double targetHeight,
                            int fitMode, double px, double py);
/** computeFitMatrix of sizes and an alignment given as float pairs. */
glm::mat4 computeFitMatrix (const glm::vec2& contentSize, const glm::vec2& targetSize, int fitMode,
                            const glm::vec2& alignment);

/** The integer variables "width" and "height" of object (a pixel size, an image resolution,
    frame-buffer parameters), each read as a non-negative integer: a negative value reads as 0, and
    a variable that is missing or not an integer reads as 0 (a caller's mistake, asserted). */
glm::ivec2 pixelSizeToIVector2d (const zek::Object& object);
/** Each component converted to float. */
glm::vec2 integerPairToFloatPair (const glm::ivec2& pair) noexcept;
/** x and y of vector converted to float. */
glm::vec2 integerVectorToFloatPair (const graphics::IVector2d& vector);
/** (x, y, 0). */
glm::vec3 point2dToPoint3d (const glm::vec2& point) noexcept;

//==============================================================================
// Transforms and matrix shapes

// The four transforms by a 4 × 4 matrix are inline: bounds and meshes call them once per corner or
// vertex, where a call would cost as much as the product itself.

/** M · (x, y, z, 1) with the perspective divide. */
inline glm::vec3 transformPoint3d (const glm::vec3& point, const glm::mat4& matrix) noexcept
{
    const auto r = matrix * glm::vec4 (point, 1.0f);
    return glm::vec3 (r) / r.w;
}

/** M · (x, y, 0, 1) with the perspective divide; x and y kept. */
inline glm::vec2 transformPoint2d (const glm::vec2& point, const glm::mat4& matrix) noexcept
{
    const auto r = matrix * glm::vec4 (point, 0.0f, 1.0f);
    return glm::vec2 (r) / r.w;
}

/** M · (x, y, z, 0), no divide. */
inline glm::vec3 transformDirection3d (const glm::vec3& direction, const glm::mat4& matrix) noexcept
{
    return glm::vec3 (matrix * glm::vec4 (direction, 0.0f));
}

/** M · (x, y, 0, 0), no divide; x and y kept. */
inline glm::vec2 transformDirection2d (const glm::vec2& direction, const glm::mat4& matrix) noexcept
{
    return glm::vec2 (matrix * glm::vec4 (direction, 0.0f, 0.0f));
}
/** (m0 x + m3 y, m1 x + m4 y). */
glm::vec2 transformDirection2dBy3x3 (const glm::vec2& direction, const glm::mat3& matrix) noexcept;
/** ((m0 x + m3 y + m6) / w, (m1 x + m4 y + m7) / w) with w = m2 x + m5 y + m8. */
glm::vec2 transformPoint2dBy3x3 (const glm::vec2& point, const glm::mat3& matrix) noexcept;

// matrix3dToMatrix4d, the 4 × 4 form of a 2D transform (columns (m0, m1, 0, m2), (m3, m4, 0, m5),
// (0, 0, 1, 0), (m6, m7, 0, m8)), comes with the media value types (Homography.h).
/** The x, y and w rows and columns of a 4 × 4 matrix as a 3 × 3 matrix: the 2D transform it makes
    of a plane at z = 0 (the inverse of matrix3dToMatrix4d). */
glm::mat3 matrix4dToMatrix3d (const glm::mat4& matrix);
/** Every column without its z row. */
glm::mat4x3 matrix4dToMatrix3x4 (const glm::mat4& matrix) noexcept;
/** Columns (c0.x, c0.y, 0, c0.w), (c1.x, c1.y, 0, c1.w), (c2.x, c2.y, 1, c2.w), (c3.x, c3.y, 0, c3.w). */
glm::mat4 matrix3x4ToMatrix4d (const glm::mat4x3& matrix) noexcept;
/** The identity with the last column (t, 1). */
glm::mat4 makeTranslationMatrix (const glm::vec3& translation) noexcept;

/** vector divided by its length (all four components): true when the largest of x, y and z is
    within 0.001 of 1, or else the smallest within 0.001 of -1. A zero vector is not aligned. */
bool isAxisAlignedVector (const glm::vec4& vector) noexcept;
/** The first three columns all pass isAxisAlignedVector. */
bool hasAxisAlignedRotation (const glm::mat4& matrix) noexcept;

//==============================================================================
// 2D tests and measures

/** a.x b.y - a.y b.x. */
float cross2d (const glm::vec2& a, const glm::vec2& b) noexcept;
/** (a.y - b.y)(p.x - b.x) - (p.y - b.y)(a.x - b.x). */
float edgeFunction (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept;
/** The edge functions of p against (t1, t2), (t0, t1) and (t2, t0) are all non-positive or all
    non-negative: inside or on the border, in either winding. */
bool isPointInTriangle (const glm::vec2& t0, const glm::vec2& t1, const glm::vec2& t2, const glm::vec2& p) noexcept;
/** p in the triangle (q0, q1, q2) or in (q2, q3, q0). */
bool isPointInQuad (const Quad2d& quad, const glm::vec2& p) noexcept;
/** Whether p lies on the same side of every edge of the convex polygon (either winding; edges of
    zero length are skipped). False for fewer than two points or when every edge has zero length. */
bool isPointInConvexPolygon (const std::vector<glm::vec2>& polygon, const glm::vec2& p);
/** 0 when p, q, r are collinear (|v| < 1e-6), 1 when they turn clockwise, 2 counter-clockwise, with
    v = (q.y - p.y)(r.x - q.x) - (r.y - q.y)(q.x - p.x). */
int getOrientation (const glm::vec2& p, const glm::vec2& q, const glm::vec2& r) noexcept;
/** r lies within the axis-aligned box of p and q, bounds included. */
bool isWithinSegmentBounds (const glm::vec2& p, const glm::vec2& r, const glm::vec2& q) noexcept;
/** Whether the segments p-q and r-s meet, crossing or touching; touching is set when any end point
    is collinear with the other segment, cleared otherwise. */
bool doSegmentsIntersect (const glm::vec2& p, const glm::vec2& q, const glm::vec2& r, const glm::vec2& s,
                          bool& touching) noexcept;
/** The weights of the corners a, b, c, d of quad that give p by bilinear interpolation, p being
    a + u (b - a) + v (d - a) + u v (a - b + c - d) with u and v in [0, 1]. False, weights untouched,
    when p lies outside or the solution is ambiguous. */
bool computeBilinearWeights (const glm::vec2& p, const Quad2d& quad, glm::vec4& weights) noexcept;
/** Brahmagupta's formula from the four side lengths (exact for quadrilaterals inscribed in a circle). */
float computeQuadArea (const Quad2d& quad) noexcept;
/** Among every four of points (in index order) whose convex hull has four corners and holds p, the
    hull of smallest computeQuadArea (the first on ties), written to result. False, result untouched,
    when there is none. Its cost grows with the fourth power of the number of points. */
bool findSmallestQuadAround (const std::vector<glm::vec2>& points, const glm::vec2& p, Quad2d& result);
/** The point of the segment a-b nearest to p (a when a = b). */
glm::vec2 closestPointOnSegment2d (const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) noexcept;
/** The vector from p to its foot on the line through a and b; (0, 0) when a = b. */
glm::vec2 offsetToLine2d (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept;
/** The distance from p to the line through a and b; to a when a = b. */
float distanceToLine2d (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept;
/** The foot of p on the line through a and b (which must differ). */
glm::vec2 closestPointOnLine2d (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept;

//==============================================================================
// 3D intersections and measures

/** u = normalize (reference × direction), or (1, 0, 0) when that cross product is zero;
    v = direction × u. */
void makePerpendicularBasis (const glm::vec3& direction, const glm::vec3& reference, glm::vec3& u, glm::vec3& v) noexcept;
/** The images of (1, 0, 0) and (0, 1, 0) under the shortest-arc rotation that takes (0, 0, 1) onto
    direction. */
void makeRotatedBasis (const glm::vec3& direction, glm::vec3& u, glm::vec3& v) noexcept;
/** The line through p and q meets the plane where coordinate axis (0, 1 or 2) is 0 at the point
    whose coordinates (axis + 1) mod 3 and (axis + 2) mod 3 go to result; false, result untouched,
    when p and q differ by less than 0.0001 along axis (or axis is out of range). Not limited to
    the segment. */
bool intersectLineWithAxisPlane (const glm::vec3& p, const glm::vec3& q, int axis, glm::vec2& result) noexcept;
/** That meeting point in 3D, with coordinate axis 0; (0, 0, 0) when there is none. */
glm::vec3 intersectLineWithAxisPlane3d (const glm::vec3& p, const glm::vec3& q, int axis) noexcept;
/** The line through a and b meets the plane of normal n through c at result; false, result
    untouched, when the line is parallel to the plane. */
bool intersectLineWithPlane (const glm::vec3& n, const glm::vec3& c, const glm::vec3& a, const glm::vec3& b,
                             glm::vec3& result) noexcept;
/** o + d t with t = (n . c - n . o) / (n . d): the ray's meeting with the plane through c of normal
    n. A ray parallel to the plane gives non-finite coordinates. */
glm::vec3 intersectRayWithPlane (const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& c,
                                 const glm::vec3& n) noexcept;
/** The nearest point to origin (hits behind it included) where the line origin + t direction meets
    a face of the box of size boxSize centred on the origin of coordinates, faces in the order z+,
    z-, y-, y+, x-, x+ deciding ties; bounds of a face included. False, hit untouched, when none. */
bool intersectRayWithBox (const glm::vec3& boxSize, const glm::vec3& origin, const glm::vec3& direction,
                          glm::vec3& hit) noexcept;
/** The distance from p to the line through a and b; 0 when a = b. */
float distanceToLine3d (const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) noexcept;
/** The vector from p to its foot on the line through a and b; (0, 0, 0) when a = b. */
glm::vec3 offsetToLine3d (const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) noexcept;
/** The foot of p on the line through a and b (which must differ). */
glm::vec3 closestPointOnLine3d (const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) noexcept;
/** When the line through a and b meets the plane of the disc (centre c, normal n, radius r): the
    distance from that point to c minus r (negative inside the disc); otherwise the distance from c
    to the line. */
float distanceFromLineToDisc (const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& n,
                              float r) noexcept;
/** The distance between the line through a and b and the line through c and d (parallel lines
    included). */
float distanceBetweenLines (const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) noexcept;
/** The parameters s and t of the closest points p1 + s d1 and p2 + t d2 of two lines with unit
    directions; false, s and t untouched, when the lines are nearly parallel (1 - (d1 . d2)^2 < 0.0001). */
bool closestPointsOfLines (const glm::vec3& p1, const glm::vec3& d1, const glm::vec3& p2, const glm::vec3& d2,
                           float& s, float& t) noexcept;

//==============================================================================
// Colours and class tests

/** red, green and blue of colour into the first three components of destination; its fourth is
    left as it is. */
void colorToFloats (const zek::Color& colour, glm::vec4& destination) noexcept;
/** (red, green, blue, 1). */
glm::vec4 colorToFloatsOpaque (const zek::Color& colour) noexcept;
/** (red, green, blue, alpha). */
glm::vec4 colorWithAlphaToFloats (const zek::ColorWithAlpha& colour) noexcept;
/** The colour's float red, green, blue and alpha. */
glm::vec4 juceColourToFloats (juce::Colour colour) noexcept;
/** object when its class inherits from "ObjectWeakPointer", else null (null for null). */
zek::ObjectWeakPointer* castToObjectWeakPointer (zek::Object* object) noexcept;
/** object when its class inherits from "FileFormat", else null (null for null). */
FileFormat* castToFileFormat (zek::Object* object) noexcept;
/** Whether object's class inherits from "IgnoreAlphaInterpreter"; false while the Texture library
    is not built. */
bool isIgnoreAlphaInterpreter (const zek::Object& object);
/** Whether object's class inherits from "PremultipliedAlphaInterpreter". */
bool isPremultipliedAlphaInterpreter (const zek::Object& object);
/** Whether object's class inherits from "StraightAlphaInterpreter". */
bool isStraightAlphaInterpreter (const zek::Object& object);

} // namespace palvo
