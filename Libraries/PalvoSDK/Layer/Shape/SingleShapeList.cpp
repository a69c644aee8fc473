#include "PalvoSDK/Layer/Shape/SingleShapeList.h"

#include "PalvoSDK/StaticClass.h"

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

    if (shape.get() != newShape)
        shape.set (newShape, true);
}

bool SingleShapeList::visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    auto* s = shape.get();

    if (s == nullptr)
        return true;

    s->placeShape (getResolutionScaling (resolution) * matrix * placement.getMatrix(), resolution);
    return callback.process (*s);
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
