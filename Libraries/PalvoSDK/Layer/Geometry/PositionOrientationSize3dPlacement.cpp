#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PositionOrientationSize3dPlacement::PositionOrientationSize3dPlacement()
{
    size.setParent (this);
    size.setClass (zek::findClass ("Size3d(Real)"));
    size.linked.setValue (true, zek::Notify::no);
    size.setSize (1.0, 1.0, 1.0);
}

PositionOrientationSize3dPlacement::~PositionOrientationSize3dPlacement() = default;

glm::mat4 PositionOrientationSize3dPlacement::computeMatrix()
{
    return makeTranslation (position) * makeRotation (orientation) * makeScale (size) * makeInverseTranslation (anchor);
}

void PositionOrientationSize3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    glm::vec3 translation, scale;
    glm::mat4 rotation;
    splitMatrix (matrix, translation, rotation, scale);

    const auto anchored = glm::vec3 (rotation * glm::vec4 (scale * anchor.getVector(), 0.0f));
    orientation.setFromMatrix (rotation);

    size.setSize (scale.x, scale.y, scale.z);

    position.setVector (translation + anchored);
}

PALVO_DEFINE_STATIC_CLASS (PositionOrientationSize3dPlacement)

PositionOrientationSize3dPlacementClass::PositionOrientationSize3dPlacementClass()
    : CppClassOf ({ "PositionOrientation3dPlacement", false, {},
                    { ZEK_VARIABLE (PositionOrientationSize3dPlacement, size, "Size3d(Real)", false,
                                    { { "default", "{linked=true,x=1.0,y=1.0,z=1.0}" }, { "oftenAnimated", "true" },
                                      { "calibrable", "true" } }) } })
{
}

} // namespace palvo
