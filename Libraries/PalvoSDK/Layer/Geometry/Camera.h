#pragma once

#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/MakeCurrentCameraTrigger.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "Zek/Atomic/Integer.h"

#include <glm/mat4x4.hpp>

namespace palvo
{

class GraphicsRenderer;
class Layer;
class LayerInterpreter;

//==============================================================================
/**
    A placed 3D element through which 3D content is seen: its placement gives its position and
    orientation in the space of its container, its projection (getProjectionMatrix) the projection
    to texture space. Firing `makeCurrent` makes it the current camera of the nearest holder of a
    "currentCamera" weak pointer above it (the trigger is shown only when there is one).

    `numComposReferencingThisAsCurrentCamera` counts the loaded compositions that render through it
    (never shown; the compositions keep it); `cameraId` is shown one-based; its focus is not automatic.
    Abstract: the kinds give the projection. Rendering thread, except editing.
*/
class Camera : public Placed3dElement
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
    /** The projection to texture space. */
    virtual glm::mat4 getProjectionMatrix() = 0;
    /** Whether a nested composition may render through this camera: false here. */
    virtual bool canBeInherited() const                             { return false; }
    /** Whether the camera suits compo, with status filled when not: true here. */
    virtual bool checkCamera (Element& compo, zek::SuccessStatus& status);
    /** Whether 2D content is drawn through the camera: true. */
    virtual bool acceptsTextureRenderers() const                    { return true; }

    /** The inverse of the world matrix. */
    glm::mat4 getViewMatrix();
    /** Sets the camera's view and projection on graphicsRenderer (the 3D draws enter the camera
        themselves), lets layer draw under interpreter and restores what the renderer had. A projection that cannot be drawn
        through (isUsableProjection) draws nothing. */
    void renderScene (Layer& layer, GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter);

    /** The weak pointer "currentCamera" of the camera or its nearest ancestor that has one, or null. */
    zek::ObjectWeakPointer* findCurrentCameraPointer() const;

    //==============================================================================
    /** `makeCurrent` (on the rendering service, or for a camera of no engine) points the
        "currentCamera" found above at the camera; a change of the placement reaches the focus. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `numComposReferencingThisAsCurrentCamera` never; `makeCurrent` while a "currentCamera" exists. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Grey (170, 170, 170). */
    juce::Colour getDisplayColour() const override                  { return juce::Colour (170, 170, 170); }

    static zek::Class* getStaticClass() noexcept;
};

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
