#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"
#include "PalvoSDK/Type/EulerAngles.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement by a `position` (metres) and an `orientation` (Euler angles): the matrix is
    T(position) · R(orientation) · T(-anchor). When its `target` names a layer, every update turns
    the orientation so that the target's local axis points at that layer (its up side toward
    `upVector`'s layer, or the parent's y axis). Rendering thread.
*/
class PositionOrientation3dPlacement : public Placement3d
{
public:
    PositionOrientation3dPlacement();
    ~PositionOrientation3dPlacement() override;

    Position3d position;
    EulerAngles orientation;
    Placement3dTarget target;

    /** T(position) · R(orientation) · T(-anchor). */
    glm::mat4 computeMatrix() override;
    /** Position and orientation from matrix; its scale is dropped. */
    void setFromMatrix (const glm::mat4& matrix) override;
    /** `position` := point. */
    void setPosition (const glm::vec3& point) override;
    /** Turns toward the target (when it names a layer), then the element's. */
    bool preUpdate (FrameInformation& frame) override;

    /** Turns `orientation` so that the local axis of axis points from `position` at point, the
        object's y axis toward up (both in the parent's coordinates); nothing when point is the
        position. */
    void turnAxisToward (juce::int64 axis, const glm::vec3& point, const glm::vec3& up);

    /** The translation, the rotation (the columns of matrix normalised; the third negated when the
        matrix mirrors) and the per-axis scale (the column lengths, the z one negative for a
        mirroring matrix) whose product T · R · S is matrix. */
    static void splitMatrix (const glm::mat4& matrix, glm::vec3& translation, glm::mat4& rotation, glm::vec3& scale);

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The parent's coordinates of a point given in world coordinates (the owning layer's world
        matrix without this placement's; the world itself without a layer). */
    glm::vec3 worldToParent (const glm::vec3& point);
};

/** The meta-class "PositionOrientation3dPlacement": base "Placement3d"; position (Position3d),
    orientation (EulerAngles), both often animated and calibrable; target (Placement3dTarget,
    excluded from presets). */
class PositionOrientation3dPlacementClass : public zek::CppClassOf<PositionOrientation3dPlacement, PositionOrientation3dPlacementClass>
{ public: PositionOrientation3dPlacementClass(); };

} // namespace palvo
