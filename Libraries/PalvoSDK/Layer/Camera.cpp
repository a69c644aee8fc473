/*
 * Registers the meta-class of a scene camera, which adds no variables to its base.
 */
#include "PalvoSDK/Layer/Camera.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Camera::Camera() = default;

PALVO_DEFINE_STATIC_CLASS (Camera)

CameraClass::CameraClass() : CppClassOf ({ "AnnotatedElement", false, {}, {} }) {}

} // namespace palvo
