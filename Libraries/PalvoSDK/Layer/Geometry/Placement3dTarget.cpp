#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Placement3dTarget::Placement3dTarget() : axis (Placement3dTargetAxis::zPos)
{
    axis.setParent (this);
    targetObject.setParent (this);
    upVector.setParent (this);
}

Placement3dTarget::~Placement3dTarget() = default;

PALVO_DEFINE_STATIC_CLASS (Placement3dTarget)

Placement3dTargetClass::Placement3dTargetClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Placement3dTarget, axis, "Placement3dTargetAxis", false, { { "default", "\"zPos\"" } }),
                      ZEK_VARIABLE (Placement3dTarget, targetObject, "WeakPointer(Layer)", false,
                                    { { "textWhenEmpty", "\"< None >\"" }, { "enabledClasses", "{GeometryLayer,NullLayer,Light}" },
                                      { "requiresPlacement", "true" } }),
                      ZEK_VARIABLE (Placement3dTarget, upVector, "WeakPointer(Layer)", false,
                                    { { "textWhenEmpty", "\"< None >\"" }, { "enabledClasses", "{GeometryLayer,NullLayer,Light}" },
                                      { "requiresPlacement", "true" } }) } })
{
}

} // namespace palvo
