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

    The focus distance drives the frustum's automatic clipping distances; with manual ones, a
    change of near or far brings the focus distance back between them. It is named after its
    frustum ("Perspective Camera", "Orthographic Camera") and drawn as the helper mesh of its
    class, white, or pink while a composition renders through it, with the frustum's helpers when
    selected.
*/
class AffineCamera : public Camera
{
public:
    AffineCamera();
    /** A camera owning newPlacement and newFrustum (either may be null). */
    AffineCamera (Placement3d* newPlacement, Frustum* newFrustum);
    ~AffineCamera() override;

    zek::OwnedPointer<Frustum> frustum;

    /** The frustum's projection for aspectRatio; the identity without a frustum. */
    glm::mat4 computeProjectionMatrix (double aspectRatio) override;
    /** The frustum's projection; the identity without a frustum. */
    glm::mat4 getProjectionMatrix() override;
    /** An orthographic frustum, and a placement whose matrix is axis-aligned. */
    bool isAxisAlignedOrthographic() override;
    /** A perspective frustum. */
    bool isPerspective() override;
    bool canBeInherited() const override                            { return true; }
    /** Its world matrix and its frustum. */
    Frustum* getMapping (glm::mat4& matrix) override;
    /** The camera's visit, then the frustum under the placement, whether the camera is active or not. */
    void traverse (PlacementAwareElementVisitor& visitor) override;

    /** Under the placement: the helper mesh of the class in white, or (1, 0.5, 0.5) while a
        composition renders through the camera; with selected, the frustum's helpers. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool selected) override;

    //==============================================================================
    /** The frustum's name followed by " Camera"; the element's default name without a frustum. */
    juce::String getDefaultName() const override;
    /** The frustum, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The focus distance sets the automatic clipping distances; a change of manual near or far
        clamps the focus distance into them. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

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
