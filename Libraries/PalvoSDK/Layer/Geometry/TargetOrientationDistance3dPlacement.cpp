#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"

#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

TargetOrientationDistance3dPlacement::TargetOrientationDistance3dPlacement() : distance (1.0)
{
    target.setParent (this);
    orientation.setParent (this);
    distance.setParent (this);
}

TargetOrientationDistance3dPlacement::TargetOrientationDistance3dPlacement (const glm::vec3& orbitTarget, double orbitDistance,
                                                                            const glm::vec3& angles)
    : TargetOrientationDistance3dPlacement()
{
    target.setVector (orbitTarget, zek::Notify::no);
    distance.setValue (orbitDistance, zek::Notify::no);
    orientation.setAngles (angles);
}

TargetOrientationDistance3dPlacement::~TargetOrientationDistance3dPlacement() = default;

glm::mat4 TargetOrientationDistance3dPlacement::computeMatrix()
{
    return makeTranslation (target) * makeRotation (orientation)
            * glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, (float) distance.getValue()))
            * makeInverseTranslation (anchor);
}

void TargetOrientationDistance3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    glm::vec3 translation, scale;
    glm::mat4 rotation;
    PositionOrientation3dPlacement::splitMatrix (matrix, translation, rotation, scale);

    const auto at = translation + glm::vec3 (rotation * glm::vec4 (anchor.getVector(), 0.0f));
    orientation.setFromMatrix (rotation);
    target.setVector (at - glm::vec3 (rotation[2]) * (float) distance.getValue());
}

void TargetOrientationDistance3dPlacement::setPosition (const glm::vec3& point)
{
    const auto origin = glm::vec3 (computeMatrix() * glm::vec4 (anchor.getVector(), 1.0f));
    target.setVector (target.getVector() + (point - origin));
}

PALVO_DEFINE_STATIC_CLASS (TargetOrientationDistance3dPlacement)

TargetOrientationDistance3dPlacementClass::TargetOrientationDistance3dPlacementClass()
    : CppClassOf ({ "Placement3d", false, {},
                    { ZEK_VARIABLE (TargetOrientationDistance3dPlacement, target, "Position3d", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TargetOrientationDistance3dPlacement, orientation, "EulerAngles", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TargetOrientationDistance3dPlacement, distance, "PositiveReal", false,
                                    { { "default", "1.0" }, { "oftenAnimated", "true" } }) } })
{
}

} // namespace palvo
