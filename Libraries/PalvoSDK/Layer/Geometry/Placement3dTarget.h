#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3dTargetAxis.h"
#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    What a position-orientation placement looks at: the layer `targetObject` toward which its local
    `axis` (`zPos` at first) is turned, and the layer `upVector` whose direction gives the up side
    (the parent's y axis without one). Both pointers accept geometry layers, null layers and lights
    that have a placement, and show "< None >" when empty. A plain record of its placement, left out
    of presets.
*/
class Placement3dTarget : public zek::Object
{
public:
    Placement3dTarget();
    ~Placement3dTarget() override;

    Placement3dTargetAxis axis;
    zek::WeakPointer<Layer> targetObject;
    zek::WeakPointer<Layer> upVector;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement3dTarget": base "Object"; axis (Placement3dTargetAxis, "zPos"),
    targetObject and upVector (WeakPointer(Layer), "< None >", enabledClasses
    {GeometryLayer,NullLayer,Light}, requiresPlacement). */
class Placement3dTargetClass : public zek::CppClassOf<Placement3dTarget, Placement3dTargetClass>
{ public: Placement3dTargetClass(); };

} // namespace palvo
