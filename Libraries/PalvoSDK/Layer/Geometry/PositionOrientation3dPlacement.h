#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"
#include "PalvoSDK/Type/EulerAngles.h"

namespace palvo
{

//==============================================================================
/**
    The 3D placement by a `position` (metres) and an `orientation` (Euler angles): the matrix is
    T(position) · R(orientation) · T(-anchor). When its `target` names a layer, every pre-update
    turns the orientation toward it (Placement3dTarget::computeTargetRotation), as a derived change
    that is no undoable edit. Rendering thread.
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
    /** With m' = matrix · T(anchor): the orientation of m' in the current order, the position its
        translation; a scale is dropped. */
    void setFromMatrix (const glm::mat4& matrix) override;
    /** `position` := point. */
    void setPosition (const glm::vec3& point) override;
    /** `orientation` := the angles of rotation in the current order. */
    virtual void setOrientationMatrix (const glm::mat4& rotation);
    /** Turns toward the target (when one is named), then the element's. */
    bool preUpdate (FrameInformation& frame) override;

    /** The world matrix of the placed object's parent: the second `worldMatrix` (Matrix4d) found
        walking up from the placement, the first being normally the placed object's own; the
        identity when either is missing. */
    glm::mat4 findParentWorldMatrix() const;

    /** The translation, the rotation (the columns of matrix normalised; the third negated when the
        matrix mirrors) and the per-axis scale (the column lengths, the z one negative for a
        mirroring matrix) whose product T · R · S is matrix. */
    static void splitMatrix (const glm::mat4& matrix, glm::vec3& translation, glm::mat4& rotation, glm::vec3& scale);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PositionOrientation3dPlacement": base "Placement3d"; position (Position3d),
    orientation (EulerAngles), both often animated and calibrable; target (Placement3dTarget,
    excluded from presets). */
class PositionOrientation3dPlacementClass : public zek::CppClassOf<PositionOrientation3dPlacement, PositionOrientation3dPlacementClass>
{ public: PositionOrientation3dPlacementClass(); };

} // namespace palvo
