#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/MakeCurrentCameraTrigger.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "Zek/Atomic/Integer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace palvo
{

class GraphicsRenderer;
class Layer;
class LayerInterpreter;
class PlacementAwareElementVisitor;

//==============================================================================
/**
    A placed 3D element through which 3D content is seen: its world matrix gives the view, its
    projection (getProjectionMatrix) the projection to texture space. Firing `makeCurrent` makes it
    the current camera of the nearest holder of a "currentCamera" weak pointer above it (the trigger
    is shown only when there is one).

    `numComposReferencingThisAsCurrentCamera` counts the loaded compositions that render through it
    (never shown; the compositions keep it, a copy starts at 0); `cameraId` is shown one-based; its
    focus is not automatic and follows the distance its placement offers (FocusParameters). It is
    picked through the helper mesh of its class placed by its placement. Abstract: the kinds give
    the projection. Rendering thread, except editing.
*/
class Camera : public Placed3dElement,
               public GeometryBasedHitTestable
{
public:
    Camera();
    ~Camera() override;

    zek::PositiveInteger numComposReferencingThisAsCurrentCamera;
    MakeCurrentCameraTrigger makeCurrent;
    FocusParameters focusParameters;
    zek::PositiveInteger cameraId;

    //==============================================================================
    /** W · the placement's matrix, W being the "worldMatrix" of the nearest element above that has one
        (a layer), the search stopping at the composition that holds the camera; the identity when none. */
    virtual glm::mat4 getWorldMatrix();
    /** The projection to texture space for an image of aspectRatio. */
    virtual glm::mat4 computeProjectionMatrix (double aspectRatio) = 0;
    /** The projection to texture space for the camera's own aspect ratio. */
    virtual glm::mat4 getProjectionMatrix() = 0;
    /** Whether the projection is orthographic and the placement's axes are the world's (up to sign). */
    virtual bool isAxisAlignedOrthographic() = 0;
    /** Whether the projection has perspective. */
    virtual bool isPerspective() = 0;
    /** Whether a nested composition may render through this camera: false here. */
    virtual bool canBeInherited() const                             { return false; }
    /** Whether the camera suits compo, with status filled when not: true here. */
    virtual bool checkCamera (Element& compo, zek::SuccessStatus& status);
    /** Whether 2D content is drawn through the camera: true. */
    virtual bool acceptsTextureRenderers() const                    { return true; }

    /** The inverse of the world matrix. */
    glm::mat4 getViewMatrix();
    /** computeProjectionMatrix (aspectRatio) · getViewMatrix(). */
    glm::mat4 getViewProjectionMatrix (double aspectRatio);
    /** Where point (world) lands in an image of resolution, in pixels from the top-left corner:
        the projection · view applied with the division by w, u and v scaled by width and height. */
    glm::vec2 projectToImage (const glm::vec3& point, const glm::ivec2& resolution);
    /** Sets the camera's view and projection on graphicsRenderer (the 3D draws enter the camera
        themselves), lets layer draw under interpreter and restores what the renderer had, also when
        the draw throws. A projection that cannot be drawn through (isUsableProjection) draws nothing. */
    void renderThroughCamera (Layer& layer, GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter);
    /** visitor visits the camera; while it is active its tools are visited under its placement. */
    virtual void traverse (PlacementAwareElementVisitor& visitor);

    /** The weak pointer "currentCamera" of the camera or its nearest ancestor that has one, or null. */
    zek::ObjectWeakPointer* findCurrentCameraPointer() const;

    /** The helper mesh of the camera's class, placed by the placement (identity without one). */
    Geometry* getGeometry (glm::mat4& placement) override;

    //==============================================================================
    /** The ordinary copy; the copy is referenced by no composition and focuses through its own
        placement. */
    bool copyTo (zek::Object& target) const override;
    /** After the ordinary attachment the focus follows the camera's `placement`. */
    void attachVariables() override;
    /** `makeCurrent` (on the rendering service, or for a camera of no engine) points the
        "currentCamera" found above at the camera. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `numComposReferencingThisAsCurrentCamera` never; `makeCurrent` while a "currentCamera" exists. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Grey (170, 170, 170). */
    juce::Colour getDisplayColour() const override                  { return juce::Colour (170, 170, 170); }

    static zek::Class* getStaticClass() noexcept;
};

/** What a composition looking through element sees: for a camera or a stage element, writes its
    world matrix into matrix and answers its frustum (none for a stage element that has no mapping);
    for anything else answers none and leaves matrix alone. */
Frustum* getCameraPose (Element& element, glm::mat4& matrix);

/** The meta-class "Camera": abstract, base "Placed3dElement", mainValue "makeCurrent"; placement
    defaults to a PositionOrientation3dPlacement and excludes five placement classes;
    numComposReferencingThisAsCurrentCamera (PositiveInteger, read-only, advanced), makeCurrent
    (MakeCurrentCameraTrigger, advanced), focusParameters (FocusParameters, {automatic = false}),
    cameraId (PositiveInteger, oneBased). */
class CameraClass : public zek::CppClassOf<Camera, CameraClass>
{
public:
    CameraClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
