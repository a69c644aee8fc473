#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"

namespace palvo
{

//==============================================================================
/** A camera of a 3D scene, held in the `cameras` of a group of 3D layers. As far as it is built
    here it adds nothing to an annotated element; the kinds of projections come with the 3D module. */
class Camera : public AnnotatedElement
{
public:
    Camera();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Camera": base "AnnotatedElement". */
class CameraClass : public zek::CppClassOf<Camera, CameraClass>
{ public: CameraClass(); };

} // namespace palvo
