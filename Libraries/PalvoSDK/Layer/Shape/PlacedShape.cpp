/*
 * Puts a transform between a placement matrix and the decorated shape, both when placing and when
 * measuring the box.
 */
#include "PalvoSDK/Layer/Shape/PlacedShape.h"

#include "PalvoSDK/StaticClass.h"

#include "PlacedShape.pglsl.h"

namespace palvo
{

PlacedShape::PlacedShape()
{
    transform.setParent (this);
}

PlacedShape::~PlacedShape() = default;

Box2d PlacedShape::computeBoundingBox() const
{
    return forward (Box2d(), [this] (Shape& s)
    {
        Box2d box;
        // Only this shape's own transform is applied, so the box does not include the matrix given
        // to placeShape.
        box.addTransformedBox (transform.getMatrix(), s.computeBoundingBox());
        return box;
    });
}

void PlacedShape::placeShape (const glm::mat4& matrix, const glm::vec2& resolution)
{
    ReentryScope scope (placing);

    // A nested call that arrives while this shape is still placing ends here, which stops endless
    // recursion.
    if (! scope.isEntered())
        return;

    auto* decorated = getDecorated();

    // Points go through transform first, then matrix: with a shift by 10 and a scale by 2, x = 1
    // lands at 22.
    if (decorated != nullptr)
        decorated->placeShape (matrix * transform.getMatrix(), resolution);

    // Read after the decorated shape is placed, so a version change made by that placement is
    // counted.
    setVersion (transform.getNumChanges() + shape.getNumChanges() + (decorated != nullptr ? decorated->getVersion() : 0));
    Shape::placeShape (matrix, resolution);
}

PALVO_DEFINE_STATIC_CLASS (PlacedShape)

PlacedShapeClass::PlacedShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PlacedShape),
                     { "DecoratorShape", false, {}, { ZEK_VARIABLE (PlacedShape, transform, "Matrix4d", false) } })
{
}

} // namespace palvo
