#include "PalvoSDK/Layer/Geometry/AffineCamera.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

AffineCamera::AffineCamera()
{
    frustum.setParent (this);
    placement.setFlag (zek::Object::propagateChildrenChanges, true);
    frustum.setFlag (zek::Object::propagateChildrenChanges, true);
}

AffineCamera::AffineCamera (Placement3d* newPlacement, Frustum* newFrustum) : AffineCamera()
{
    placement.set (newPlacement, false);
    frustum.set (newFrustum, false);
}

AffineCamera::~AffineCamera() = default;

glm::mat4 AffineCamera::getProjectionMatrix()
{
    auto* held = frustum.get();
    return held != nullptr ? held->getProjectionMatrix() : glm::mat4 (1.0f);
}

Frustum* AffineCamera::getMapping (glm::mat4& matrix)
{
    matrix = getWorldMatrix();
    return frustum.get();
}

PALVO_DEFINE_STATIC_CLASS (AffineCamera)

AffineCameraClass::AffineCameraClass()
    : CppClassOf ({ "Camera", false, { { "friendlyName", "\"Camera\"" } },
                    { ZEK_VARIABLE (AffineCamera, frustum, "OwnedPointer(Frustum)", false,
                                    { { "default", "=> 'FieldOfViewPerspectiveFrustum void" } }) } })
{
}

void AffineCameraClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'TargetOrientationDistance3dPlacement {orientation = void, distance = 3.5}",
                                                    "Declaration of AffineCamera::placement::default"));
}

} // namespace palvo
