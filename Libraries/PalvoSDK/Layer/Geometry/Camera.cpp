/*
 * Turns a placed element into a point of view. The view is the inverse of the placement composed
 * with the nearest enclosing world matrix, and renderThroughCamera lends it with the projection to
 * the renderer for one layer's draw. A trigger lets the camera install itself in the nearest
 * current camera pointer above it. The focus parameters target the camera's own placement, a link
 * that both copying and attaching establish.
 */
#include "PalvoSDK/Layer/Geometry/Camera.h"

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Element/Tool.h"

namespace palvo
{

Camera::Camera()
{
    numComposReferencingThisAsCurrentCamera.setParent (this);
    makeCurrent.setParent (this);
    focusParameters.setParent (this);
    cameraId.setParent (this);

    // Agrees with the "{automatic = false}" default in the meta-class, and is set without
    // notification while the camera is still being built.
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
        // The nearest matrix wins and ends the walk, so it has to include already whatever lies
        // above its element. Elements without one are passed over; if none is found before the
        // composition or the root, the placement matrix stands alone.
        if (auto* world = dynamic_cast<graphics::Matrix4d*> (above->findVariable ("worldMatrix")))
        {
            parentMatrix = world->getMatrix();
            break;
        }
    }

    return parentMatrix * getPlacementMatrix();
}

// Sets no condition of its own and leaves the status untouched.
bool Camera::checkCamera (Element&, zek::SuccessStatus&)
{
    return true;
}

glm::mat4 Camera::getViewMatrix()
{
    // Needs an invertible world matrix; a scale of zero on an axis has no inverse.
    return glm::inverse (getWorldMatrix());
}

glm::mat4 Camera::getViewProjectionMatrix (double aspectRatio)
{
    // The projection is computed for the ratio passed in, whereas projectToImage and
    // renderThroughCamera use the camera's own projection.
    return computeProjectionMatrix (aspectRatio) * getViewMatrix();
}

glm::vec2 Camera::projectToImage (const glm::vec3& point, const glm::ivec2& resolution)
{
    const auto projected = getProjectionMatrix() * getViewMatrix() * glm::vec4 (point, 1.0f);
    // A w of 0 is replaced by 1, so the division cannot give infinity or NaN for such a point.
    const auto w = projected.w != 0.0f ? projected.w : 1.0f;
    // No offset is added: for a width of 1920, an x / w of 0 gives 0, 0.5 gives 960 and -0.5 gives
    // -960. Coordinates thus count from the centre of the projection, not from a corner.
    return { projected.x / w * (float) resolution.x, projected.y / w * (float) resolution.y };
}

void Camera::renderThroughCamera (Layer& layer, GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    const auto projection = getProjectionMatrix();

    // A degenerate frustum (an aspect ratio of 0, a non-finite angle) shows nothing rather than NaN.
    if (! Frustum::isUsableProjection (projection))
        return;

    // Read before setCamera replaces them, and after the early return, which leaves the renderer
    // as it was.
    const auto previousProjection = graphicsRenderer.getProjectionMatrix();
    const auto previousView = graphicsRenderer.getViewMatrix();

    // Put back what the renderer had, also when the layer's draw throws, with this camera passed
    // again. The 3D draws enter the camera themselves; 2D ones stay in the window.
    struct Restore
    {
        ~Restore()      { renderer.setCamera (projection, view, camera); }

        GraphicsRenderer& renderer;
        glm::mat4 projection, view;
        Camera* camera;
    } restore { graphicsRenderer, previousProjection, previousView, this };

    graphicsRenderer.setCamera (projection, getViewMatrix(), this);
    renderLayer (interpreter, graphicsRenderer, layer);
}

void Camera::traverse (PlacementAwareElementVisitor& visitor)
{
    // The camera itself is visited even when inactive; its tools are visited only when both it and
    // they are active, and under its placement.
    visitor.visitCamera (*this);

    if (activation.getValue() != zek::ActivationState::active)
        return;

    visitor.pushPlacement (placement.get());

    for (int i = 0; i < tools.getNumElements(); ++i)
        if (auto* tool = tools.getTypedElement (i); tool != nullptr && tool->activation.getValue() == zek::ActivationState::active)
            visitor.visitTool (*tool);

    visitor.popPlacement();
}

zek::ObjectWeakPointer* Camera::findCurrentCameraPointer() const
{
    // Starts at the camera and follows object parents, not only elements. A "currentCamera"
    // variable that is no weak pointer is passed over and the search goes on upwards.
    for (const zek::Object* object = this; object != nullptr; object = object->getParent())
        if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (object->findVariable ("currentCamera")))
            return pointer;

    return nullptr;
}

Geometry* Camera::getGeometry (glm::mat4& matrix)
{
    // Written before the lookup, so the matrix is set even when null is returned. It is the
    // placement alone, without the enclosing world matrix that getWorldMatrix adds.
    matrix = getPlacementMatrix();
    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? resources->getHelperGeometry (getClass()) : nullptr;
}

//==============================================================================
bool Camera::copyTo (zek::Object& target) const
{
    if (! Placed3dElement::copyTo (target))
        return false;

    // A duplicate is nobody's current camera, and focuses through its own placement.
    if (auto* copy = dynamic_cast<Camera*> (&target); copy != nullptr && copy != this)
    {
        copy->numComposReferencingThisAsCurrentCamera.setValue (0, zek::Notify::no);

        // A copy that already targets its own placement is left alone. For one not attached yet,
        // attachVariables completes the link later.
        if (copy->focusParameters.targetPlacement.get() != &copy->placement)
            copy->focusParameters.targetPlacement.set (&copy->placement, copy->isAttached());
    }

    return true;
}

void Camera::attachVariables()
{
    Placed3dElement::attachVariables();

    // A copy may already point at its own placement, unobserved until now.
    focusParameters.targetPlacement.set (&placement, false);
    // Called explicitly, since the pointer may have held this same placement before the set above.
    focusParameters.followTargetPlacement();
}

void Camera::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The trigger acts in the rendering service or where there is no engine, and is ignored during
    // silent updates. Firing it again on the camera already designated changes nothing.
    if (&variable == &makeCurrent && ! isInSilentUpdate() && (isRunningInRenderingService() || getEngine() == nullptr))
    {
        if (auto* pointer = findCurrentCameraPointer(); pointer != nullptr && pointer->get() != this)
            pointer->set (this, true);
    }

    Placed3dElement::variableChanged (variable, changedObject);
}

bool Camera::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &numComposReferencingThisAsCurrentCamera)
        return false;

    // Same search as in variableChanged, so the trigger is shown only where it has a pointer to
    // set.
    if (&variable == &makeCurrent && findCurrentCameraPointer() == nullptr)
        return false;

    return Placed3dElement::isVariableVisible (variable, declarator);
}

// Null has two meanings: the element is not a placed one, and matrix is untouched, or its own
// getMapping answered null.
Frustum* getCameraPose (Element& element, glm::mat4& matrix)
{
    auto* placed = dynamic_cast<Placed3dElement*> (&element);
    return placed != nullptr ? placed->getMapping (matrix) : nullptr;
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

// The excluded placements are named in text, so renaming one of those classes has to be repeated
// here by hand.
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
