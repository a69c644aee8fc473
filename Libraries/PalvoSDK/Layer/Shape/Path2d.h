#pragma once

#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Type/Box2d.h"
#include "PalvoSDK/Type/Canvas2dTangentOwner.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"


namespace palvo
{

//==============================================================================
/**
    A 2D outline: `points` ("OwnedVector(Path2dControlPoint)", in path order, empty when new; a
    change inside a point is seen as a change of `points`) joined by segments, and with `closed`
    ("Boolean", false) the last point joined back to the first. Positions are canvas fractions; a
    handle is an offset from its point.

    The segment from point A to point B is a line when neither A's outgoing handle nor B's incoming
    handle counts (a handle counts when its side is not linear and it is longer than 1e-6), a cubic
    when either side asks for one (a missing handle standing at 1/3 or 2/3 of the chord), else a
    quadratic through A's handle, or B's when A's does not count. Users' thread.
*/
class Path2d : public zek::Object,
               public Canvas2dTangentOwner
{
public:
    Path2d();
    ~Path2d() override;

    zek::Boolean closed;
    zek::OwnedVector<Path2dControlPoint> points;

    /** More points than this in a stored path are refused when it loads. */
    static constexpr int maximumStoredPoints = 100000;

    //==============================================================================
    // Editing
    /** Appends a point at position (both sides linear, no handles); moveTo is the same. */
    Path2dControlPoint* addPoint (const glm::vec2& position);
    Path2dControlPoint* moveTo (const glm::vec2& position)     { return addPoint (position); }
    /** A straight segment from the last point to position; nothing on an empty path. */
    void lineTo (const glm::vec2& position);
    /** A quadratic segment from the last point through control to end; false on an empty path. */
    bool quadTo (const glm::vec2& control, const glm::vec2& end);
    /** A cubic segment from the last point through control1 and control2 to end; false on an empty path. */
    bool cubicTo (const glm::vec2& control1, const glm::vec2& control2, const glm::vec2& end);
    /** Whether the path has two points or more and its last lies within 1e-5 of its first. */
    bool endsMeet() const;
    /** When the ends meet, the last point gives its incoming side to the first and goes, and the
        path closes. */
    void closeIfEndsMeet();

    //==============================================================================
    // Queries
    /** The number of segments: points - 1 for an open path (0 below two points), points for a closed one. */
    int getNumSegments() const;
    /** The index after i: (i + 1) mod n, -1 after the last of an open path or on an empty one. */
    int getNextIndex (int index) const;
    /** The index before i: i - 1, n - 1 before the first of a closed path, -1 before the first of an
        open one or on an empty one. */
    int getPreviousIndex (int index) const;
    /** The box of the untransformed path (empty without segments of extent). */
    Box2d computeBounds() const;
    /** The segment nearest position under matrix: its distance, its index and parameter. The index
        counts from 1 (the segment ending at point index mod n); a query within 2 units of that end
        point snaps to the start (t = 0) of the following segment. FLT_MAX and index 0 without
        segments. */
    struct NearestSegment { float distance = 0.0f; int index = 0; float t = 0.0f; };
    NearestSegment findNearestSegment (const glm::vec2& position, const glm::mat4& matrix) const;
    /** Adds the path as one line primitive named after the path (its first point, then each
        segment's vertices), closed as a loop when the path is closed. Nothing for an empty path. */
    void buildLineGeometry (BufferArrayGeometry& geometry) const;

    //==============================================================================
    /** Whether tangent's side is curved (its interpolation not linear); the interpolation is
        declared to dependencies. False for a tangent of no point. */
    bool isTangentSideUsed (const Canvas2dTangent& tangent, bool outputSide, zek::VariableDependenciesDeclarator& dependencies) override;
    /** Whether tangent's side is quadratic. */
    bool isTangentSideQuadratic (const Canvas2dTangent& tangent, bool outputSide) override;

    /** Refuses, naming the element, a stored path of more than maximumStoredPoints points before
        they are made. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    Path2dControlPoint* getPoint (int index) const   { return points.getTypedElement (index); }
    bool curveTo (int interpolation, const glm::vec2& control1, const glm::vec2& control2, const glm::vec2& end);
};

/** The meta-class "Path2d": base "Object", `closed` and `points` (propagateChildrenChanges,
    oftenAnimated). */
class Path2dClass : public zek::CppClassOf<Path2d, Path2dClass>
{ public: Path2dClass(); };

} // namespace palvo
