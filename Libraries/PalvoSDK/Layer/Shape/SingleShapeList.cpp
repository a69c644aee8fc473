/*
 * Holds at most one shape and hands it out in two ways: forEachShape writes the pixel matrix into
 * the shape before the callback sees it, while visitShapes passes the matrix beside the shape
 * without placing it. Without a shape both answer true.
 */
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"

#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

SingleShapeList::SingleShapeList()
{
    placement.setParent (this);
    shape.setParent (this);
}

SingleShapeList::~SingleShapeList() = default;

void SingleShapeList::set (const glm::mat4& matrix, Shape* newShape)
{
    placement.setMatrix (matrix);
    shape.set (newShape, true);
}

bool SingleShapeList::forEachShape (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    auto* s = shape.get();

    if (s == nullptr)
        return true;

    // Read from the right: shape to list, list to canvas, canvas to pixels. A shift of 0.25 at 64
    // pixels becomes 16.
    s->placeShape (glm::scale (glm::mat4 (1.0f), glm::vec3 (resolution, 1.0f)) * matrix * placement.getMatrix(), resolution);
    return callback.process (*s);
}

bool SingleShapeList::visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    if (auto* s = shape.get())
        return visitor (*s, matrix * placement.getMatrix());

    return true;
}

int SingleShapeList::countShapes()
{
    return shape.get() != nullptr ? 1 : 0;
}

PALVO_DEFINE_STATIC_CLASS (SingleShapeList)

SingleShapeListClass::SingleShapeListClass()
    : CppClassOf ({ "ShapeList", false, {},
                    { ZEK_VARIABLE (SingleShapeList, placement, "Matrix4d", false),
                      ZEK_VARIABLE (SingleShapeList, shape, "WeakPointer(Shape)", false) } })
{
}

} // namespace palvo
