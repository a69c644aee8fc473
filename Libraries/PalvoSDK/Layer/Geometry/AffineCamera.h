#pragma once

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"

namespace palvo
{

//==============================================================================
/**
    The camera users create: a placement (orbiting a target at 3.5 metres by default) and a
    `frustum` (a perspective frustum by default) that gives the projection, the identity without
    one. Changes inside the held placement and frustum are changes of the camera. Nested
    compositions may render through it.
*/
class AffineCamera : public Camera
{
public:
    AffineCamera();
    /** A camera owning newPlacement and newFrustum (either may be null). */
    AffineCamera (Placement3d* newPlacement, Frustum* newFrustum);
    ~AffineCamera() override;

    zek::OwnedPointer<Frustum> frustum;

    /** The frustum's projection; the identity without a frustum. */
    glm::mat4 getProjectionMatrix() override;
    bool canBeInherited() const override                            { return true; }
    /** Its world matrix and its frustum. */
    Frustum* getMapping (glm::mat4& matrix) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AffineCamera": base "Camera", friendlyName "Camera"; placement defaults to a
    TargetOrientationDistance3dPlacement at distance 3.5; frustum (OwnedPointer(Frustum), a
    FieldOfViewPerspectiveFrustum). */
class AffineCameraClass : public zek::CppClassOf<AffineCamera, AffineCameraClass>
{
public:
    AffineCameraClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
