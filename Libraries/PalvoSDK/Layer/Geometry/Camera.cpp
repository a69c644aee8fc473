#include "PalvoSDK/Layer/Geometry/Camera.h"

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Camera::Camera()
{
    numComposReferencingThisAsCurrentCamera.setParent (this);
    makeCurrent.setParent (this);
    focusParameters.setParent (this);
    cameraId.setParent (this);

    focusParameters.automatic.setValue (false, zek::Notify::no);
}

Camera::~Camera() = default;

glm::mat4 Camera::getWorldMatrix()
{
    glm::mat4 parentMatrix (1.0f);

    // The composition that holds the camera is the origin of its space.
    for (auto* above = getParentElement(); above != nullptr && dynamic_cast<CompoMarker*> (above) == nullptr;
         above = above->getParentElement())
    {
        if (auto* world = dynamic_cast<graphics::Matrix4d*> (above->findVariable ("worldMatrix")))
        {
            parentMatrix = world->getMatrix();
            break;
        }
    }

    return parentMatrix * getPlacementMatrix();
}

bool Camera::checkCamera (Element&, zek::SuccessStatus&)
{
    return true;
}

glm::mat4 Camera::getViewMatrix()
{
    return glm::inverse (getWorldMatrix());
}

void Camera::renderScene (Layer& layer, GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    const auto projection = getProjectionMatrix();

    // A degenerate frustum (an aspect ratio of 0, a non-finite angle) shows nothing rather than NaN.
    if (! Frustum::isUsableProjection (projection))
        return;

    const auto previousProjection = graphicsRenderer.getProjectionMatrix();
    const auto previousView = graphicsRenderer.getViewMatrix();
    auto* previousCamera = graphicsRenderer.getCamera();

    // Put back what the renderer had, also when the layer's draw throws. The 3D draws enter the
    // camera themselves; 2D ones stay in the window.
    struct Restore
    {
        ~Restore()      { renderer.setCamera (projection, view, camera); }

        GraphicsRenderer& renderer;
        glm::mat4 projection, view;
        Camera* camera;
    } restore { graphicsRenderer, previousProjection, previousView, previousCamera };

    graphicsRenderer.setCamera (projection, getViewMatrix(), this);
    renderLayer (interpreter, graphicsRenderer, layer);
}

zek::ObjectWeakPointer* Camera::findCurrentCameraPointer() const
{
    for (const zek::Object* object = this; object != nullptr; object = object->getParent())
        if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (object->findVariable ("currentCamera")))
            return pointer;

    return nullptr;
}

void Camera::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &makeCurrent && ! isInSilentUpdate() && (isRunningInRenderingService() || getEngine() == nullptr))
    {
        if (auto* pointer = findCurrentCameraPointer(); pointer != nullptr && pointer->get() != this)
            pointer->set (this, true);
    }
    else if (&variable == &placement && ! isInSilentUpdate())
    {
        focusParameters.followPlacement();
    }

    Placed3dElement::variableChanged (variable, changedObject);
}

bool Camera::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &numComposReferencingThisAsCurrentCamera)
        return false;

    if (&variable == &makeCurrent && findCurrentCameraPointer() == nullptr)
        return false;

    return Placed3dElement::isVariableVisible (variable, declarator);
}

PALVO_DEFINE_STATIC_CLASS (Camera)

CameraClass::CameraClass()
    : CppClassOf ({ "Placed3dElement", true, { { "mainValue", "\"makeCurrent\"" } },
                    { ZEK_VARIABLE (Camera, numComposReferencingThisAsCurrentCamera, "PositiveInteger", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Camera, makeCurrent, "MakeCurrentCameraTrigger", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Camera, focusParameters, "FocusParameters", false,
                                    { { "default", "{automatic = false}" }, { "displayAsParameterGroup", "false" } }),
                      ZEK_VARIABLE (Camera, cameraId, "PositiveInteger", false, { { "oneBased", "true" } }) } })
{
}

void CameraClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement void", "Declaration of Camera::placement::default"));
    setVariableAttribute ("placement", "excludeClass",
                          zek::State::readFromText (context, "{\n        Matrix3dPlacement,\n        Mirror3dPlacement,\n        PositionOrientationSize3dPlacement,\n"
                                                             "        PreMatrixDecorator3dPlacement,\n        RelativeToCamera3dPlacement\n      }\n",
                                                    "Declaration of Camera::placement::excludeClass"));
}

} // namespace palvo
