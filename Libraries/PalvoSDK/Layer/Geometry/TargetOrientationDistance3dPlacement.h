#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement that orbits the point `target`: the object's eye stands `distance` (1 at first)
    behind the target along the forward direction f = R(orientation) · (0, 0, -1) and looks at it.
    The matrix is T(eye) · R(orientation) · T(-anchor) with eye = target - distance · f. The default
    camera's placement.
*/
class TargetOrientationDistance3dPlacement : public Placement3d
{
public:
    TargetOrientationDistance3dPlacement();
    /** A placement around orbitTarget at orbitDistance (a negative one is 0), turned by angles (x,
        y, z in radians). */
    TargetOrientationDistance3dPlacement (const glm::vec3& orbitTarget, double orbitDistance, const glm::vec3& angles);
    ~TargetOrientationDistance3dPlacement() override;

    Position3d target;
    EulerAngles orientation;
    zek::PositiveReal distance;

    /** T(eye) · R(orientation) · T(-anchor). */
    glm::mat4 computeMatrix() override;
    /** The orientation of matrix, and the target `distance` in front of where matrix puts the
        anchor; a distance of exactly 0 becomes 1 first. The scale is dropped. */
    void setFromMatrix (const glm::mat4& matrix) override;
    /** Moves the target so that the eye stands at point, the orientation and distance kept. */
    void setPosition (const glm::vec3& point) override;

    /** target - distance · R(orientation) · (0, 0, -1): where the object stands. */
    glm::vec3 getEyePosition() const;
    /** `distance` := max (newDistance, 0) with the eye kept where it is: the target moves along the
        view direction. One change notification of the placement for the whole move. */
    void setDistanceKeepingEye (double newDistance);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TargetOrientationDistance3dPlacement": base "Placement3d"; target (Position3d),
    orientation (EulerAngles), both often animated; distance (PositiveReal, "1.0"). */
class TargetOrientationDistance3dPlacementClass
    : public zek::CppClassOf<TargetOrientationDistance3dPlacement, TargetOrientationDistance3dPlacementClass>
{ public: TargetOrientationDistance3dPlacementClass(); };

} // namespace palvo
