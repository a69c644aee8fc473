#include "PalvoSDK/Layer/Shape/Path2d.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

#include <glm/geometric.hpp>

#include <cfloat>

namespace palvo
{

namespace
{
    /** The control point holding tangent: its owner, or the nearest ancestor that is one. */
    const Path2dControlPoint* findPointOf (const Canvas2dTangent& tangent)
    {
        for (auto* ancestor = tangent.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* point = dynamic_cast<const Path2dControlPoint*> (ancestor))
                return point;

        return nullptr;
    }
}

Path2d::Path2d()
{
    closed.setParent (this);
    points.setParent (this);
    points.setFlag (zek::Object::propagateChildrenChanges);
}

Path2d::~Path2d() = default;

//==============================================================================
Path2dControlPoint* Path2d::addPoint (const glm::vec2& position)
{
    auto* point = new Path2dControlPoint();
    point->position.setVec2 (position, zek::Notify::no);
    points.append (point, true);
    return point;
}

void Path2d::lineTo (const glm::vec2& position)
{
    auto* last = points.isEmpty() ? nullptr : getPoint (points.getNumElements() - 1);

    if (last == nullptr)
        return;

    last->tangents.outputInterpolation.setValue (PathInterpolation::linear);
    auto* point = new Path2dControlPoint();
    point->position.setVec2 (position, zek::Notify::no);
    point->tangents.inputInterpolation.setValue (PathInterpolation::linear);
    points.append (point, true);
}

bool Path2d::quadTo (const glm::vec2& control, const glm::vec2& end)
{
    return curveTo (PathInterpolation::quadratic, control, control, end);
}

bool Path2d::cubicTo (const glm::vec2& control1, const glm::vec2& control2, const glm::vec2& end)
{
    return curveTo (PathInterpolation::cubic, control1, control2, end);
}

bool Path2d::curveTo (int interpolation, const glm::vec2& control1, const glm::vec2& control2, const glm::vec2& end)
{
    auto* last = points.isEmpty() ? nullptr : getPoint (points.getNumElements() - 1);

    if (last == nullptr)
        return false;

    {
        zek::ScopedLoadingState loading (last->tangents);
        last->tangents.outputInterpolation.setValue (interpolation);
        last->tangents.positive.setVec2 (control1 - last->position.toVec2());
    }

    auto* point = new Path2dControlPoint();
    point->position.setVec2 (end, zek::Notify::no);

    {
        zek::ScopedLoadingState loading (point->tangents);
        point->tangents.inputInterpolation.setValue (interpolation);
        point->tangents.negative.setVec2 (control2 - end);
    }

    points.append (point, true);
    return true;
}

bool Path2d::endsMeet() const
{
    const auto n = points.getNumElements();

    if (n < 2)
        return false;

    auto* first = getPoint (0);
    auto* last = getPoint (n - 1);
    return first != nullptr && last != nullptr && glm::length (last->position.toVec2() - first->position.toVec2()) < 1.0e-5f;
}

void Path2d::closeIfEndsMeet()
{
    if (! endsMeet())
        return;

    auto* first = getPoint (0);
    auto* last = getPoint (points.getNumElements() - 1);

    {
        zek::ScopedLoadingState loading (first->tangents);
        first->tangents.inputInterpolation.setValue (last->tangents.inputInterpolation.getValue());
        first->tangents.negative.setVec2 (last->tangents.negative.toVec2());
    }

    points.removeLast (true);
    closed.setValue (true);
}

//==============================================================================
int Path2d::getNumSegments() const
{
    const auto n = points.getNumElements();

    if (n < 2)
        return 0;

    return closed.getValue() ? n : n - 1;
}

int Path2d::getNextIndex (int index) const
{
    const auto n = points.getNumElements();

    if (n == 0 || (! closed.getValue() && index == n - 1))
        return -1;

    return (index + 1) % n;
}

int Path2d::getPreviousIndex (int index) const
{
    const auto n = points.getNumElements();

    if (n == 0 || (! closed.getValue() && index == 0))
        return -1;

    return index == 0 ? n - 1 : index - 1;
}

Box2d Path2d::computeBounds() const
{
    Box2d box;
    const auto n = points.getNumElements();

    for (int i = 0; i < getNumSegments(); ++i)
        if (auto* a = getPoint (i), *b = getPoint ((i + 1) % n); a != nullptr && b != nullptr)
            box.addBox (Path2dControlPoint::computeSegmentBounds (*a, *b));

    return box;
}

Path2d::NearestSegment Path2d::findNearestSegment (const glm::vec2& position, const glm::mat4& matrix) const
{
    const auto n = points.getNumElements();
    NearestSegment nearest { FLT_MAX, n, 0.0f };
    const auto last = closed.getValue() ? n : n - 1;

    for (int i = 1; i <= last; ++i)
    {
        auto* a = getPoint (i - 1);
        auto* b = getPoint (i % n);

        if (a == nullptr || b == nullptr)
            continue;

        const auto d = Path2dControlPoint::distanceToSegment (*a, *b, position, matrix);

        if (d.distance < nearest.distance)
        {
            if (glm::length (b->position.toVec2() - position) <= 2.0f)
                nearest = { d.distance, i + 1, 0.0f };
            else
                nearest = { d.distance, i, d.t };
        }
    }

    return nearest;
}

void Path2d::buildLineGeometry (BufferArrayGeometry& geometry) const
{
    auto* first = points.isEmpty() ? nullptr : getPoint (0);

    if (first == nullptr)
        return;

    const auto n = points.getNumElements();
    const auto numSegments = getNumSegments();
    const auto firstIndex = geometry.addVertex (glm::vec3 (first->position.toVec2(), 0.0f), { 0.0f, 0.0f, -1.0f }, { 0.0f, 0.0f });
    juce::uint32 count = 1;

    for (int i = 0; i < numSegments; ++i)
        if (auto* a = getPoint (i), *b = getPoint ((i + 1) % n); a != nullptr && b != nullptr)
            count += (juce::uint32) Path2dControlPoint::sampleSegment (*a, *b, geometry);

    geometry.beginPolyline (getName(), (juce::uint64) numSegments * (juce::uint64) Path2dControlPoint::verticesPerCurve);

    for (juce::uint32 k = 0; k < count; ++k)
        geometry.addIndex (firstIndex + k);

    if (closed.getValue())
        geometry.endClosedPolyline();
    else
        geometry.endPolyline();
}

//==============================================================================
bool Path2d::isTangentSideUsed (const Canvas2dTangent& tangent, bool outputSide, zek::VariableDependenciesDeclarator& dependencies)
{
    auto* point = findPointOf (tangent);

    if (point == nullptr)
        return false;

    auto& interpolation = const_cast<PathInterpolation&> (outputSide ? point->tangents.outputInterpolation
                                                                     : point->tangents.inputInterpolation);
    dependencies.declareDependency (interpolation);
    return interpolation.getValue() != PathInterpolation::linear;
}

bool Path2d::isTangentSideQuadratic (const Canvas2dTangent& tangent, bool outputSide)
{
    auto* point = findPointOf (tangent);

    if (point == nullptr)
        return false;

    const auto& interpolation = outputSide ? point->tangents.outputInterpolation : point->tangents.inputInterpolation;
    return interpolation.getValue() == PathInterpolation::quadratic;
}

bool Path2d::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "points")
    {
        const auto& stored = importer.getCurrentState();
        const auto numStored = stored != nullptr ? stored->getNumVariables() : 0;

        if (numStored > maximumStoredPoints)
        {
            juce::String element;

            for (auto* ancestor = getParent(); ancestor != nullptr && element.isEmpty(); ancestor = ancestor->getParent())
                if (auto* owner = dynamic_cast<Element*> (ancestor))
                    element = owner->getShortPath();

            if (element.isEmpty())
                element = importer.getContextName (getName().isNotEmpty() ? getName() : juce::String ("Path2d"));

            importer.reportError (element, "Path refused: " + juce::String (numStored) + " points, more than "
                                               + juce::String (maximumStoredPoints));
            return false;
        }
    }

    return Object::loadVariable (importer, name);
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
