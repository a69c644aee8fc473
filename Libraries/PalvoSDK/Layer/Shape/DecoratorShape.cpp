/*
 * Answers CPU queries through forward, which gets the target from getDecorated and holds the
 * forwarding flag while the target runs. Placement has a guard of its own and also brings the edge
 * length and version in step with the target, so changes in the decorated shape show up here at
 * the next placement.
 */
#include "PalvoSDK/Layer/Shape/DecoratorShape.h"

#include "PalvoSDK/StaticClass.h"

#include "DecoratorShape.pglsl.h"

namespace palvo
{

DecoratorShape::DecoratorShape()
{
    shape.setParent (this);
}

DecoratorShape::~DecoratorShape() = default;

Shape* DecoratorShape::getDecorated() const
{
    auto* decorated = const_cast<zek::WeakPointer<Shape>&> (shape).get();
    // While forward runs, this gives null, so in a cycle A to B to A the second question to A gets
    // the neutral value and the recursion ends.
    return decorated == this || forwarding ? nullptr : decorated;
}

bool DecoratorShape::isClosed() const
{
    return forward (false, [] (Shape& s) { return s.isClosed(); });
}

float DecoratorShape::valueHook1 (float value)
{
    return forward (value, [value] (Shape& s) { return s.valueHook1 (value); });
}

float DecoratorShape::valueHook2 (float value)
{
    return forward (value, [value] (Shape& s) { return s.valueHook2 (value); });
}

Box2d DecoratorShape::computeBoundingBox() const
{
    return forward (Box2d(), [] (Shape& s) { return s.computeBoundingBox(); });
}

void DecoratorShape::buildPath (Path2d& path)
{
    // The zeros are dummies: forward must return a value, and building a path has none.
    forward (0, [&path] (Shape& s) { s.buildPath (path); return 0; });
}

bool DecoratorShape::computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal)
{
    // Cleared first because forward does not touch them when it has no target.
    position = tangent = normal = glm::vec2 (0.0f);
    return forward (false, [&] (Shape& s) { return s.computeEdgePoint (edgePosition, position, tangent, normal); });
}

float DecoratorShape::computeEdgeLength()
{
    return forward (0.0f, [] (Shape& s) { return (float) s.getEdgeLength().getValue(); });
}

void DecoratorShape::placeShape (const glm::mat4& matrix, const glm::vec2& resolution)
{
    ReentryScope scope (placing);

    // In a cycle the placement comes back here while the first call is still running, and stops.
    if (! scope.isEntered())
        return;

    auto* decorated = getDecorated();
    double decoratedLength = 0.0;

    if (decorated != nullptr)
    {
        // The target is placed before its length and version are read below.
        decorated->placeShape (matrix, resolution);
        decoratedLength = decorated->getEdgeLength().getValue();
    }

    // A target going from 10 to 12 stores 12 and makes this length stale; having no target counts
    // as 0.
    if (decoratedLength != lastDecoratedEdgeLength)
    {
        lastDecoratedEdgeLength = decoratedLength;
        setEdgeLengthDirty();
    }

    setVersion ((decorated != nullptr ? decorated->getVersion() : 0) + getNumChanges());
    Shape::placeShape (matrix, resolution);
}

PALVO_DEFINE_STATIC_CLASS (DecoratorShape)

DecoratorShapeClass::DecoratorShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DecoratorShape),
                     { "Shape", true, {}, { ZEK_VARIABLE (DecoratorShape, shape, "WeakPointer(Shape)", false) } })
{
}

} // namespace palvo
