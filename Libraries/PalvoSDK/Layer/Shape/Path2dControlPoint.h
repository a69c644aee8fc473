#pragma once

#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Type/Box2d.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace palvo
{

class BufferArrayGeometry;
class Path2d;

//==============================================================================
/** The control polygon of one segment of a path, packed from p0: a line uses p0 and p1, a
    quadratic p0, p1 (its control point) and p2, a cubic all four. */
struct Path2dSegment
{
    enum Kind : int { line = 0, quadratic = 1, cubic = 2 };

    int kind = line;
    glm::vec2 p0 {}, p1 {}, p2 {}, p3 {};
};

/** A point of a segment with its unit tangent and the tangent turned a quarter, (tangent.y,
    -tangent.x); ok is false for an unknown segment kind. */
struct Path2dSegmentPoint
{
    glm::vec2 position {}, tangent {}, normal {};
    bool ok = false;
};

/** A distance to a segment and the segment parameter in [0, 1] of the nearest point. */
struct Path2dSegmentDistance
{
    float distance = 0.0f;
    float t = 0.0f;
};

/** The distance from p to the segment from a to b (t = 0 when a and b coincide). */
Path2dSegmentDistance distanceToLineSegment (const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) noexcept;
/** The exact distance from p to the quadratic Bezier p0, control, p2 (the roots of a cubic); a
    curve whose second-order coefficient vanishes is measured as its chord. */
Path2dSegmentDistance distanceToQuadraticBezier (const glm::vec2& p, const glm::vec2& p0, const glm::vec2& control,
                                                 const glm::vec2& p2) noexcept;
/** The distance from p to the cubic Bezier p0 .. p3, measured on 512 chords. */
Path2dSegmentDistance distanceToCubicBezier (const glm::vec2& p, const glm::vec2& p0, const glm::vec2& p1,
                                             const glm::vec2& p2, const glm::vec2& p3) noexcept;
/** The exact length of a quadratic Bezier; its chord when the second-order coefficient vanishes. */
float quadraticBezierLength (const glm::vec2& p0, const glm::vec2& control, const glm::vec2& p2) noexcept;
/** The length of a cubic Bezier as the sum of 512 chords. */
float cubicBezierLength (const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3) noexcept;
/** The length of a segment of kind (a Path2dSegment::Kind); 0 for another kind. */
float computeSegmentLength (int kind, const glm::vec2& p0, const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& p3) noexcept;

//==============================================================================
/**
    One control point of a path: its `position` ("Canvas2dPosition", (0, 0) when new) and its
    `tangents` ("Path2dTangents": linked, both sides linear when new). Six components animate: the
    position's x and y, then the tangents' four.

    When a side's interpolation turns curved while its handle is (almost) zero, the point gives that
    handle an automatic direction from its neighbours (not while it loads or is copied).
*/
class Path2dControlPoint : public zek::Object
{
public:
    Path2dControlPoint();
    ~Path2dControlPoint() override;

    Canvas2dPosition position;
    Path2dTangents tangents;

    /** Handles this short or shorter count as absent. */
    static constexpr float minimumHandleLength = 1.0e-6f;
    /** Vertices of a curved segment in line geometry. */
    static constexpr int verticesPerCurve = 256;
    /** Chords of a cubic measured for its length and distances. */
    static constexpr int chordsPerCubic = 512;

    //==============================================================================
    /** The kind of the segment from a to b (a Path2dSegment::Kind) without computing its points. */
    static int getSegmentKind (const Path2dControlPoint& a, const Path2dControlPoint& b);
    /** The control polygon of the segment from a to b, every point (handles as absolute positions)
        through matrix with the perspective divide. */
    static Path2dSegment computeSegment (const Path2dControlPoint& a, const Path2dControlPoint& b, const glm::mat4& matrix);
    /** The point at t of the segment from a to b under matrix. Where the derivative vanishes, the
        tangent is the chord's direction, or (1, 0) for a segment of one point. */
    static Path2dSegmentPoint evaluateSegment (const Path2dControlPoint& a, const Path2dControlPoint& b,
                                               const glm::mat4& matrix, float t);
    static Path2dSegmentPoint evaluateSegment (const Path2dSegment& segment, float t);
    /** evaluateSegment's position and tangent (normalised once more). */
    static std::pair<glm::vec2, glm::vec2> evaluateSegmentPositionAndTangent (const Path2dControlPoint& a, const Path2dControlPoint& b,
                                                                             const glm::mat4& matrix, float t);
    /** The distance from position to the segment from a to b under matrix; FLT_MAX for an unknown kind. */
    static Path2dSegmentDistance distanceToSegment (const Path2dControlPoint& a, const Path2dControlPoint& b,
                                                    const glm::vec2& position, const glm::mat4& matrix);
    static Path2dSegmentDistance distanceToSegment (const Path2dSegment& segment, const glm::vec2& position) noexcept;
    /** The box of the untransformed segment from a to b, with the extremes of its curve. */
    static Box2d computeSegmentBounds (const Path2dControlPoint& a, const Path2dControlPoint& b);
    /** Adds the vertices after a of the untransformed segment from a to b to geometry: b for a line,
        verticesPerCurve points of a curve (texture u = t). Returns how many it added. */
    static int sampleSegment (const Path2dControlPoint& a, const Path2dControlPoint& b, BufferArrayGeometry& geometry);
    /** Shapes the handles around a point newTangents inserted at t of the curved segment from a to
        b: a's outgoing handle shrinks by t, b's incoming one by 1 - t, the new handles follow the
        curve's tangent. Nothing for a line. */
    static void splitSegmentTangents (Path2dControlPoint& a, Path2dControlPoint& b, Path2dTangents& newTangents, float t);

    /** The automatic handles of this point between previous and next (either may be null). */
    glm::vec2 computeAutoIncomingHandle (const Path2dControlPoint* previous, const Path2dControlPoint* next) const;
    glm::vec2 computeAutoOutgoingHandle (const Path2dControlPoint* previous, const Path2dControlPoint* next) const;

    /** The path holding this point (its nearest Path2d ancestor), and the points before and after it
        there; none when the point is not in that path's `points`. */
    Path2d* getPath() const;
    Path2dControlPoint* getPreviousPoint() const;
    Path2dControlPoint* getNextPoint() const;

    //==============================================================================
    int getNumComponents() const override   { return 6; }
    /** 0 and 1: the position's x and y; 2 to 5: the tangents' components. */
    zek::Object* getComponent (int index) override;
    bool areChangesAtomic() const override  { return true; }
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    void giveAutomaticHandle (bool outputSide);
};

/** The meta-class "Path2dControlPoint": base "Object", `position` and `tangents`. */
class Path2dControlPointClass : public zek::CppClassOf<Path2dControlPoint, Path2dControlPointClass>
{ public: Path2dControlPointClass(); };

} // namespace palvo
