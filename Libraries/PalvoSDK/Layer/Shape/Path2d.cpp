/*
 * Turns control points and their handles into segments, and the segments into a polyline and line
 * geometry. getSegment() works out the kind of a segment from its two points at each call,
 * sample() strings the segments together and buildLineGeometry() turns the samples into vertices
 * and indices; nothing is cached, so a changed point shows at the next call. The tangent queries
 * go the other way: they find a point by the address of its tangents, then look at its neighbour
 * or its interpolation.
 */
#include "PalvoSDK/Layer/Shape/Path2d.h"

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/StaticClass.h"
#include "Graphics/Type/PrimitiveType.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace palvo
{

namespace
{
    bool isActive (const PathInterpolation& interpolation, const glm::vec2& handle)
    {
        return interpolation.getValue() != PathInterpolation::linear && glm::length (handle) >= Path2d::minimumHandleLength;
    }

    glm::vec2 pointOn (const Path2d::Segment& s, float t)
    {
        const auto u = 1.0f - t;

        switch (s.kind)
        {
            case Path2d::SegmentKind::quadratic:
                return u * u * s.begin + 2.0f * u * t * s.control + t * t * s.end;
            case Path2d::SegmentKind::cubic:
                return u * u * u * s.begin + 3.0f * u * u * t * s.control + 3.0f * u * t * t * s.secondControl + t * t * t * s.end;
            case Path2d::SegmentKind::straight:
                break;
        }

        return u * s.begin + t * s.end;
    }
}

Path2d::Path2d()
{
    closed.setParent (this);
    points.setParent (this);
    points.setFlag (zek::Object::propagateChildrenChanges);
}

Path2d::~Path2d() = default;

int Path2d::getNumSegments() const
{
    const auto n = points.getNumElements();

    if (n < 2)
        return 0;

    return closed.getValue() ? n : n - 1;
}

Path2d::Segment Path2d::getSegment (int index) const
{
    Segment segment;

    if (index < 0 || index >= getNumSegments())
        return segment;

    auto* a = getPoint (index);
    // The remainder matters only for the closing segment: with 4 points, segment 3 runs from point
    // 3 to (3 + 1) % 4 = 0.
    auto* b = getPoint ((index + 1) % points.getNumElements());

    if (a == nullptr || b == nullptr)
        return segment;

    segment.begin = a->position.toVec2();
    segment.end = b->position.toVec2();

    const auto out = a->tangents.positive.toVec2();
    const auto in = b->tangents.negative.toVec2();
    const auto& outInterpolation = a->tangents.outputInterpolation;
    const auto& inInterpolation = b->tangents.inputInterpolation;
    const auto outActive = isActive (outInterpolation, out);
    const auto inActive = isActive (inInterpolation, in);

    if (! outActive && ! inActive)
        return segment;

    // An inactive side gets a zero offset, so in a cubic its control point falls on the segment's
    // own end.
    const auto outEnd = segment.begin + (outActive ? out : glm::vec2 (0.0f));
    const auto inEnd = segment.end + (inActive ? in : glm::vec2 (0.0f));

    // Asks for the interpolation values, not for active sides: one active side is enough to get
    // here, and a cubic setting on the other side counts even when its handle is too short.
    if (outInterpolation.getValue() == PathInterpolation::cubic || inInterpolation.getValue() == PathInterpolation::cubic)
    {
        segment.kind = SegmentKind::cubic;
        segment.control = outEnd;
        segment.secondControl = inEnd;
        return segment;
    }

    segment.kind = SegmentKind::quadratic;
    // With handle ends at (0.2, 0.4) and (0.8, 0.2) the control point is (0.5, 0.3).
    segment.control = outActive && inActive ? 0.5f * (outEnd + inEnd) : (outActive ? outEnd : inEnd);
    return segment;
}

std::vector<glm::vec2> Path2d::sample (int samplesPerCurve) const
{
    std::vector<glm::vec2> polyline;

    if (points.isEmpty())
        return polyline;

    samplesPerCurve = std::clamp (samplesPerCurve, 1, maximumSamplesPerCurve);

    if (auto* first = getPoint (0))
        polyline.push_back (first->position.toVec2());

    for (int i = 0; i < getNumSegments(); ++i)
    {
        const auto segment = getSegment (i);

        if (segment.kind == SegmentKind::straight)
        {
            polyline.push_back (segment.end);
            continue;
        }

        // Starts at 1 because the curve's begin is already the last point of the polyline. An open
        // path with one straight and one curved segment gives 1 + 1 + 4 = 6 points at 4 samples a
        // curve.
        for (int k = 1; k <= samplesPerCurve; ++k)
            polyline.push_back (pointOn (segment, (float) k / (float) samplesPerCurve));
    }

    return polyline;
}

int Path2d::indexOfTangent (const Canvas2dTangent& tangent) const
{
    // Compares addresses, not values, so a copy of a point's tangents is not found.
    for (int i = 0; i < points.getNumElements(); ++i)
        if (auto* point = getPoint (i); point != nullptr && &point->tangents == &tangent)
            return i;

    return -1;
}

bool Path2d::getNeighbourPosition (const Canvas2dTangent& tangent, Side side, glm::vec2& position)
{
    const auto index = indexOfTangent (tangent);
    const auto n = points.getNumElements();

    if (index < 0 || n < 2)
        return false;

    auto neighbour = side == Side::negative ? index - 1 : index + 1;

    if (neighbour < 0 || neighbour >= n)
    {
        if (! closed.getValue())
            return false;

        // With 3 points, -1 becomes 2 and 3 becomes 0; adding n first keeps the remainder from
        // being negative.
        neighbour = (neighbour + n) % n;
    }

    auto* point = getPoint (neighbour);

    if (point == nullptr)
        return false;

    position = point->position.toVec2();
    return true;
}

bool Path2d::isQuadratic (const Canvas2dTangent& tangent, Side side)
{
    const auto index = indexOfTangent (tangent);

    if (index < 0)
        return false;

    // indexOfTangent() skips null points, so a found index has a point to refer to.
    auto& tangents = getPoint (index)->tangents;
    const auto& interpolation = side == Side::negative ? tangents.inputInterpolation : tangents.outputInterpolation;
    return interpolation.getValue() == PathInterpolation::quadratic;
}

void Path2d::buildLineGeometry (BufferArrayGeometry& geometry) const
{
    const auto polyline = sample (256);

    if (polyline.empty())
        return;

    // The indices count from the vertices already in geometry, so this must be read before any are
    // added: with 10 there and 5 new ones, they run from 10 to 14.
    const auto first = geometry.getNumVertices();
    geometry.addPrimitive (getName(), closed.getValue() ? graphics::PrimitiveType::lineLoop : graphics::PrimitiveType::lineStrip,
                           (juce::uint64) polyline.size());

    for (auto& position : polyline)
        geometry.addVertex ({ position, 0.0f }, { 0.0f, 0.0f, -1.0f }, { 0.0f, 0.0f });

    for (juce::uint32 i = 0; i < (juce::uint32) polyline.size(); ++i)
        geometry.addIndex (first + i);
}

PALVO_DEFINE_STATIC_CLASS (Path2d)

Path2dClass::Path2dClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Path2d, closed, "Boolean", false),
                      ZEK_VARIABLE (Path2d, points, "OwnedVector(Path2dControlPoint)", false,
                                    { { "propagateChildrenChanges", "true" }, { "oftenAnimated", "true" } }) } })
{
}

} // namespace palvo
