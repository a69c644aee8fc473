#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Atomic/Angle.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement that stands at `position` and looks at the point `target`, turned by `roll`
    about the line of sight: the object's -z axis points at the target, turned by a yaw about y then
    a pitch about x, so that its x axis stays level. The matrix is
    T(position) · Ry(yaw) · Rx(pitch) · Rz(roll) · T(-anchor). A target at the position or straight
    above or below it has no yaw: the rotation is then the roll alone.
*/
class PositionTargetRoll3dPlacement : public Placement3d
{
public:
    PositionTargetRoll3dPlacement();
    ~PositionTargetRoll3dPlacement() override;

    Position3d position;
    Position3d target;
    zek::SignedAngle roll;

    glm::mat4 computeMatrix() override;
    /** The position where matrix puts the anchor, the target one metre along its -z axis, and the
        roll that the look at the target leaves of its rotation; the scale is dropped. */
    void setFromMatrix (const glm::mat4& matrix) override;

    /** Ry(yaw) · Rx(pitch), which turns -z toward direction with the x axis level; the identity
        when direction is 0, not finite, or vertical. */
    static glm::mat4 makeLookRotation (const glm::vec3& direction);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PositionTargetRoll3dPlacement": base "Placement3d"; position and target
    (Position3d), roll (SignedAngle), all often animated. */
class PositionTargetRoll3dPlacementClass : public zek::CppClassOf<PositionTargetRoll3dPlacement, PositionTargetRoll3dPlacementClass>
{ public: PositionTargetRoll3dPlacementClass(); };

} // namespace palvo
