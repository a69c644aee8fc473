/*
 * Stores a placement as one matrix that still contains the anchor: reading takes the anchor out,
 * writing puts it back.
 */
#include "PalvoSDK/Layer/Geometry/Matrix3dPlacement.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Matrix3dPlacement::Matrix3dPlacement()
{
    matrix.setParent (this);
}

Matrix3dPlacement::~Matrix3dPlacement() = default;

void Matrix3dPlacement::setMatrix (const glm::mat4& newMatrix)
{
    matrix.setMatrix (newMatrix);
}

glm::mat4 Matrix3dPlacement::computeMatrix()
{
    return matrix.getMatrix() * makeInverseTranslation (anchor);
}

// T (anchor) · T (-anchor) is the identity, so computeMatrix() then returns target; anchor (1, 0,
// 0) with an identity target stores a translation of +1 in x.
void Matrix3dPlacement::setFromMatrix (const glm::mat4& target)
{
    setMatrix (target * makeTranslation (anchor));
}

PALVO_DEFINE_STATIC_CLASS (Matrix3dPlacement)

Matrix3dPlacementClass::Matrix3dPlacementClass()
    : CppClassOf ({ "Placement3d", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (Matrix3dPlacement, matrix, "Matrix4d", false) } })
{
}

} // namespace palvo
