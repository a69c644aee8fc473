/*
 * Makes a camera out of a placement, which gives the pose, and an owned frustum, which gives the
 * projection. The frustum may be absent, so each query tests the pointer and falls back to the
 * identity, false or null. Changes arrive in variableChanged, which reconciles focus distance and
 * clipping planes before the base class handles the change. The meta-class supplies the default
 * frustum and its own default for the inherited placement.
 */
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"

namespace palvo
{

AffineCamera::AffineCamera()
{
    frustum.setParent (this);
    // Edits inside the held objects have to travel up to the camera: variableChanged recognises
    // the frustum's near and far planes by their address.
    placement.setFlag (zek::Object::propagateChildrenChanges, true);
    frustum.setFlag (zek::Object::propagateChildrenChanges, true);
}

// Delegating first means the frustum has its parent and both pointers their flags before they are
// filled.
AffineCamera::AffineCamera (Placement3d* newPlacement, Frustum* newFrustum) : AffineCamera()
{
    placement.set (newPlacement, false);
    frustum.set (newFrustum, false);
}

AffineCamera::~AffineCamera() = default;

glm::mat4 AffineCamera::computeProjectionMatrix (double aspectRatio)
{
    auto* held = frustum.get();
    return held != nullptr ? held->computeProjectionMatrix (aspectRatio) : glm::mat4 (1.0f);
}

glm::mat4 AffineCamera::getProjectionMatrix()
{
    auto* held = frustum.get();
    return held != nullptr ? held->getProjectionMatrix() : glm::mat4 (1.0f);
}

bool AffineCamera::isAxisAlignedOrthographic()
{
    auto* held = frustum.get();
    auto* placed = placement.get();
    return held != nullptr && ! held->isPerspective() && placed != nullptr && placed->isAxisAligned();
}

bool AffineCamera::isPerspective()
{
    auto* held = frustum.get();
    return held != nullptr && held->isPerspective();
}

Frustum* AffineCamera::getMapping (glm::mat4& matrix)
{
    // The matrix is written even when no frustum is held, so a caller has to test the returned
    // pointer to know whether there is a projection.
    matrix = getWorldMatrix();
    return frustum.get();
}

void AffineCamera::traverse (PlacementAwareElementVisitor& visitor)
{
    Camera::traverse (visitor);

    if (auto* held = frustum.get())
    {
        // Camera::traverse has already popped the placement, or returned before pushing it for an
        // inactive camera, so it is pushed again here.
        visitor.pushPlacement (placement.get());
        acceptElement (*held, visitor);
        visitor.popPlacement();
    }
}

void AffineCamera::renderBuiltinHelpers (GraphicsRenderer& renderer, bool selected)
{
    // Nothing returns between this push and the pop at the end, which keeps the matrix stack
    // balanced when the resources, the mesh or the frustum are missing.
    renderer.pushModelMatrix (getPlacementMatrix());

    auto* resources = renderer.getStandardResources();

    if (auto* geometry = resources != nullptr ? resources->getHelperGeometry (getClass()) : nullptr)
    {
        // Pink while some composition renders through the camera.
        const auto colour = numComposReferencingThisAsCurrentCamera.getValue() > 0 ? glm::vec4 (1.0f, 0.5f, 0.5f, 1.0f)
                                                                                  : glm::vec4 (1.0f);
        renderer.renderGeometry (renderer.getUniformColorizer (colour), *geometry, graphics::GeometryType::triangles,
                                 nullptr, SurfaceSide::front);
    }

    if (auto* held = frustum.get(); held != nullptr && selected)
        held->drawHelpers (renderer);

    renderer.popModelMatrix();
}

//==============================================================================
juce::String AffineCamera::getDefaultName() const
{
    if (auto* held = frustum.get())
        return held->getDefaultName() + " Camera";

    return Camera::getDefaultName();
}

void AffineCamera::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::OwnedPointer<Frustum>&> (frustum));
    Camera::declareVariableDependencies (declarator);
}

void AffineCamera::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Without a frustum there are no planes to reconcile, and the change goes straight to the base
    // class.
    if (auto* held = frustum.get())
    {
        auto& clipping = held->clippingDistances;

        if (&changedObject == &focusParameters.distance)
        {
            clipping.updateFromFocusDistance (focusParameters);
        }
        else if ((&changedObject == clipping.getBegin() || &changedObject == clipping.getEnd()) && ! clipping.automatic.getValue())
        {
            // Manual clipping: the focus stays between the planes. Near above far leaves it alone.
            const auto near = clipping.getBeginValue(), far = clipping.getEndValue();
            const auto focus = focusParameters.distance.getValue();

            // With near 1 and far 10, a focus of 12 becomes 10 and one of 0.5 becomes 1, while 5
            // is not written at all. The first test also keeps jlimit from getting a lower bound
            // above its upper one.
            if (near <= far && (focus < near || focus > far))
            {
                // Both guards have to stay alive until the write below is done.
                const zek::ScopedLoadingState loading (focusParameters);
                const zek::VolatileTransactionScope scope (*this);
                focusParameters.distance.setValue (juce::jlimit (near, far, focus));
            }
        }
    }

    // Comes last, so that the base class sees the focus distance and the planes already
    // reconciled.
    Camera::variableChanged (variable, changedObject);
}

PALVO_DEFINE_STATIC_CLASS (AffineCamera)

AffineCameraClass::AffineCameraClass()
    : CppClassOf ({ "Camera", false, { { "friendlyName", "\"Camera\"" } },
                    { ZEK_VARIABLE (AffineCamera, frustum, "OwnedPointer(Frustum)", false,
                                    { { "default", "=> 'FieldOfViewPerspectiveFrustum void" } }) } })
{
}

// The base declaration runs first; the attribute then gives this class another placement default
// than the one CameraClass sets.
void AffineCameraClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'TargetOrientationDistance3dPlacement {orientation = void, distance = 3.5}",
                                                    "Declaration of AffineCamera::placement::default"));
}

} // namespace palvo
