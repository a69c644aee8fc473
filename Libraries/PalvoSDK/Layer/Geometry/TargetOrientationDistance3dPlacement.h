#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement that orbits the point `target`: the object stands at `distance` (1 at first)
    from it along the z axis that `orientation` turns, facing it with its -z axis. The matrix is
    T(target) · R(orientation) · T(0, 0, distance) · T(-anchor). The default camera's placement.
*/
class TargetOrientationDistance3dPlacement : public Placement3d
{
public:
    TargetOrientationDistance3dPlacement();
    /** A placement around orbitTarget at orbitDistance, turned by angles (x, y, z in radians). */
    TargetOrientationDistance3dPlacement (const glm::vec3& orbitTarget, double orbitDistance, const glm::vec3& angles);
    ~TargetOrientationDistance3dPlacement() override;

    Position3d target;
    EulerAngles orientation;
    zek::PositiveReal distance;

    glm::mat4 computeMatrix() override;
    /** Orientation from matrix and the target in front of the object at the current distance; the
        matrix's scale is dropped. */
    void setFromMatrix (const glm::mat4& matrix) override;
    /** Moves the target so that the object stands at point. */
    void setPosition (const glm::vec3& point) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TargetOrientationDistance3dPlacement": base "Placement3d"; target (Position3d),
    orientation (EulerAngles), distance (PositiveReal, "1.0"), all often animated. */
class TargetOrientationDistance3dPlacementClass
    : public zek::CppClassOf<TargetOrientationDistance3dPlacement, TargetOrientationDistance3dPlacementClass>
{ public: TargetOrientationDistance3dPlacementClass(); };

} // namespace palvo
