#pragma once

#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Type/Canvas2dTangentOwner.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <vector>

namespace palvo
{

class BufferArrayGeometry;

//==============================================================================
/**
    A 2D outline: `points` ("OwnedVector(Path2dControlPoint)", in path order, empty when new; a
    change inside a point is seen as a change of `points`) joined by segments, and with `closed`
    ("Boolean", false) the last point joined back to the first. Positions are canvas fractions; a
    handle is an offset from its point.

    A segment from point A to point B is straight when neither A's positive handle nor B's negative
    handle is active (a side is active when its interpolation is not linear and its handle is at
    least 1e-6 long), cubic when either of those sides asks for `cubic`, else quadratic (through
    the active handle's end, or the middle of both handles' ends). Users' thread.
*/
class Path2d : public zek::Object,
               public Canvas2dTangentOwner
{
public:
    Path2d();
    ~Path2d() override;

    zek::Boolean closed;
    zek::OwnedVector<Path2dControlPoint> points;

    //==============================================================================
    enum class SegmentKind { straight, quadratic, cubic };

    /** One segment: its ends and the control points its kind uses (control for a quadratic,
        control and secondControl for a cubic). */
    struct Segment
    {
        SegmentKind kind = SegmentKind::straight;
        glm::vec2 begin {}, control {}, secondControl {}, end {};
    };

    /** Handles shorter than this are not active. */
    static constexpr float minimumHandleLength = 1.0e-6f;
    /** The most samples sample() takes of one curve. */
    static constexpr int maximumSamplesPerCurve = 1024;

    /** The number of segments: points - 1 for an open path, points for a closed one of two or more
        points, 0 below two points. */
    int getNumSegments() const;
    /** The segment from point index to the next (the first, for a closed path's last); a straight
        segment of nothing for an index out of range. */
    Segment getSegment (int index) const;
    /** The path as a polyline: the first point, then each segment's end for a straight segment, or
        samplesPerCurve points along a curve (limited to [1, maximumSamplesPerCurve]). Empty without
        points. */
    std::vector<glm::vec2> sample (int samplesPerCurve) const;
    /** Adds the path as lines to geometry: its vertices (256 a curve) in one line primitive, a loop
        for a closed path. Nothing for an empty path. */
    void buildLineGeometry (BufferArrayGeometry& geometry) const;

    //==============================================================================
    /** The point before (negative) or after (positive) the tangent's point, across the ends of a
        closed path. */
    bool getNeighbourPosition (const Canvas2dTangent& tangent, Side side, glm::vec2& position) override;
    /** The tangent's input (negative) or output (positive) interpolation is quadratic. */
    bool isQuadratic (const Canvas2dTangent& tangent, Side side) override;

    static zek::Class* getStaticClass() noexcept;

private:
    Path2dControlPoint* getPoint (int index) const   { return points.getTypedElement (index); }
    int indexOfTangent (const Canvas2dTangent& tangent) const;
};

/** The meta-class "Path2d": base "Object", `closed` and `points` (propagateChildrenChanges,
    oftenAnimated). */
class Path2dClass : public zek::CppClassOf<Path2d, Path2dClass>
{ public: Path2dClass(); };

} // namespace palvo
