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
