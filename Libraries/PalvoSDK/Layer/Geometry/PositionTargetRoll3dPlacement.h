#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Atomic/Angle.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement that stands at `position` and looks at the point `target`, turned by `roll`
    about the line of sight: the object's -z axis points at the target, its y axis up (toward the
    parent's y axis, or its z axis when looking along y) before the roll. The matrix is
    L(position, target) · Rz(roll) · T(-anchor).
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
    /** Position, target (along the matrix's -z axis, at the current distance, 1 when that is 0) and
        roll from matrix; its scale is dropped. */
    void setFromMatrix (const glm::mat4& matrix) override;
    /** Moves position and target together so that the position is point. */
    void setPosition (const glm::vec3& point) override;

    /** The rotation that makes -z point from `from` to `to` with y up as the class says; the
        identity when both are the same point. */
    static glm::mat4 makeLookAtRotation (const glm::vec3& from, const glm::vec3& to);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PositionTargetRoll3dPlacement": base "Placement3d"; position and target
    (Position3d), roll (SignedAngle), all often animated. */
class PositionTargetRoll3dPlacementClass : public zek::CppClassOf<PositionTargetRoll3dPlacement, PositionTargetRoll3dPlacementClass>
{ public: PositionTargetRoll3dPlacementClass(); };

} // namespace palvo
