#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"

#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/StaticClass.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

PositionTargetRoll3dPlacement::PositionTargetRoll3dPlacement()
{
    position.setParent (this);
    target.setParent (this);
    roll.setParent (this);
}

PositionTargetRoll3dPlacement::~PositionTargetRoll3dPlacement() = default;

glm::mat4 PositionTargetRoll3dPlacement::makeLookAtRotation (const glm::vec3& from, const glm::vec3& to)
{
    const auto offset = to - from;

    if (glm::length (offset) == 0.0f)
        return glm::mat4 (1.0f);

    const auto forward = glm::normalize (offset);
    const auto up = std::abs (forward.y) > 0.999999f ? glm::vec3 (0.0f, 0.0f, 1.0f) : glm::vec3 (0.0f, 1.0f, 0.0f);
    const auto x = glm::normalize (glm::cross (forward, up));
    const auto y = glm::cross (x, forward);
    return glm::mat4 (glm::vec4 (x, 0.0f), glm::vec4 (y, 0.0f), glm::vec4 (-forward, 0.0f), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
}

glm::mat4 PositionTargetRoll3dPlacement::computeMatrix()
{
    const auto from = position.getVector();
    return makeTranslation (position) * makeLookAtRotation (from, target.getVector())
            * glm::rotate (glm::mat4 (1.0f), (float) roll.getValue(), glm::vec3 (0.0f, 0.0f, 1.0f))
            * makeInverseTranslation (anchor);
}

void PositionTargetRoll3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    glm::vec3 translation, scale;
    glm::mat4 rotation;
    PositionOrientation3dPlacement::splitMatrix (matrix, translation, rotation, scale);

    const auto from = translation + glm::vec3 (rotation * glm::vec4 (anchor.getVector(), 0.0f));
    auto distance = glm::length (target.getVector() - position.getVector());

    if (distance == 0.0f)
        distance = 1.0f;

    const auto to = from - glm::vec3 (rotation[2]) * distance;

    // What the look-at does not explain of the rotation is the roll about z.
    const auto rolled = glm::transpose (makeLookAtRotation (from, to)) * rotation;
    roll.setValue ((double) std::atan2 (rolled[0][1], rolled[0][0]));
    position.setVector (from);
    target.setVector (to);
}

void PositionTargetRoll3dPlacement::setPosition (const glm::vec3& point)
{
    const auto offset = point - position.getVector();
    target.setVector (target.getVector() + offset);
    position.setVector (point);
}

PALVO_DEFINE_STATIC_CLASS (PositionTargetRoll3dPlacement)

PositionTargetRoll3dPlacementClass::PositionTargetRoll3dPlacementClass()
    : CppClassOf ({ "Placement3d", false, {},
                    { ZEK_VARIABLE (PositionTargetRoll3dPlacement, position, "Position3d", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (PositionTargetRoll3dPlacement, target, "Position3d", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (PositionTargetRoll3dPlacement, roll, "SignedAngle", false, { { "oftenAnimated", "true" } }) } })
{
}

} // namespace palvo
