/*
 * Shows the shapes of another list under an extra matrix without owning them: iteration and
 * counting go straight to the sub-list, and a missing one counts as zero shapes.
 */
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

void PlacedShapeList::set (const glm::mat4& matrix, ShapeList* list)
{
    placement.setMatrix (matrix);

    if (subList.get() != list)
        subList.set (list, true);
}

bool PlacedShapeList::visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    // With column vectors the placement acts first and the caller's matrix second: for a placement
    // that moves by (10, 0) and a matrix that scales by 2, the point (1, 0) lands at (22, 0).
    if (auto* list = subList.get())
        return list->forEachShape (resolution, matrix * placement.getMatrix(), callback);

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
