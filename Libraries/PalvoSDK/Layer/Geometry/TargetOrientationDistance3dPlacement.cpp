/*
 * Places an object by a point it looks at, a rotation and a distance, deriving its own position as
 * target minus distance times the forward direction. `getEyePosition` holds that formula, and the
 * setters solve it the other way round, moving the target so that the eye ends up where it is
 * wanted.
 */
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"

#include "PalvoSDK/StaticClass.h"

#include <algorithm>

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

namespace
{
    /** R · (0, 0, -1): the way the object looks. */
    glm::vec3 getForward (const EulerAngles& orientation)
    {
        // The zero fourth component makes this a direction, which a translation would not affect.
        return glm::vec3 (orientation.toMatrix() * glm::vec4 (0.0f, 0.0f, -1.0f, 0.0f));
    }
}

glm::vec3 TargetOrientationDistance3dPlacement::getEyePosition() const
{
    // With no rotation, a target at the origin and a distance of 2, forward is (0, 0, -1) and the
    // eye is at (0, 0, 2).
    return target.getVector() - (float) distance.getValue() * getForward (orientation);
}

glm::mat4 TargetOrientationDistance3dPlacement::computeMatrix()
{
    // Read from the right: the anchor goes to the origin, the rotation turns about it, and the
    // last step carries it to the eye.
    return glm::translate (glm::mat4 (1.0f), getEyePosition()) * makeRotation (orientation) * makeInverseTranslation (anchor);
}

void TargetOrientationDistance3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    // A matrix with a non-finite entry leaves the placement as it was.
    if (! isFiniteMatrix (matrix))
        return;

    // Must come before the target is computed, which uses the new forward direction.
    orientation.setFromMatrix (matrix);

    // A matrix tells nothing about the distance, so the current one is kept; zero becomes 1, or
    // the target would coincide with the eye.
    if (distance.getValue() == 0.0)
        distance.setValue (1.0);

    // The eye is where the matrix puts the anchor.
    const auto eye = glm::vec3 (matrix * glm::vec4 (anchor.getVector(), 1.0f));
    target.setVector (eye + (float) distance.getValue() * getForward (orientation));
}

void TargetOrientationDistance3dPlacement::setPosition (const glm::vec3& point)
{
    // Shifting the target by the eye's displacement moves both alike, leaving orientation and
    // distance unchanged.
    target.setVector (target.getVector() + (point - getEyePosition()));
}

void TargetOrientationDistance3dPlacement::setDistanceKeepingEye (double newDistance)
{
    // Read before the distance changes, since the eye is derived from it. From an eye at (0, 0, 2)
    // with no rotation, a new distance of 5 puts the target at (0, 0, -3); a negative distance
    // counts as 0.
    const auto eye = getEyePosition();
    distance.setValue (std::max (newDistance, 0.0), zek::Notify::no);
    target.setVector (eye + (float) distance.getValue() * getForward (orientation), zek::Notify::no);
    // Both values were set quietly, so the change is announced once, when they agree again.
    markMoved();
    changed();
}

PALVO_DEFINE_STATIC_CLASS (TargetOrientationDistance3dPlacement)

TargetOrientationDistance3dPlacementClass::TargetOrientationDistance3dPlacementClass()
    : CppClassOf ({ "Placement3d", false, {},
                    { ZEK_VARIABLE (TargetOrientationDistance3dPlacement, target, "Position3d", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TargetOrientationDistance3dPlacement, orientation, "EulerAngles", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TargetOrientationDistance3dPlacement, distance, "PositiveReal", false,
                                    { { "default", "1.0" } }) } })
{
}

} // namespace palvo
