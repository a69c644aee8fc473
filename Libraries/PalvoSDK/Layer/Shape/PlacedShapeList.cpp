#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PlacedShapeList::PlacedShapeList()
{
    placement.setParent (this);
    subList.setParent (this);
}

PlacedShapeList::~PlacedShapeList() = default;

bool PlacedShapeList::visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    if (auto* list = subList.get())
        return list->forEachShape (matrix * placement.getMatrix(), visitor);

    return true;
}

int PlacedShapeList::countShapes()
{
    auto* list = subList.get();
    return list != nullptr ? list->getNumShapes() : 0;
}

PALVO_DEFINE_STATIC_CLASS (PlacedShapeList)

PlacedShapeListClass::PlacedShapeListClass()
    : CppClassOf ({ "ShapeList", false, {},
                    { ZEK_VARIABLE (PlacedShapeList, placement, "Matrix4d", false),
                      ZEK_VARIABLE (PlacedShapeList, subList, "WeakPointer(ShapeList)", false) } })
{
}

} // namespace palvo
