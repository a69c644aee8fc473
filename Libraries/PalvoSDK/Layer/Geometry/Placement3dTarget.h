#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3dTargetAxis.h"
#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/mat4x4.hpp>

namespace palvo
{

//==============================================================================
/**
    What a position-orientation placement looks at: the layer `targetObject` toward which its local
    `axis` (`zPos` at first) is turned, and the layer `upVector` whose y axis gives the up side
    (the parent's y axis without one). Both pointers accept geometry layers, null layers and lights
    that have a placement, and show "< None >" when empty; the layers are read through their
    `worldMatrix`. A plain record of its placement, left out of presets.
*/
class Placement3dTarget : public zek::Object
{
public:
    Placement3dTarget();
    ~Placement3dTarget() override;

    Placement3dTargetAxis axis;
    zek::WeakPointer<Layer> targetObject;
    zek::WeakPointer<Layer> upVector;

    /** Whether `targetObject` or `upVector` names a layer. */
    bool hasTarget();

    /** The rotation that turns the placement toward the layers, in the frame whose world matrix is
        frame (the parent's world matrix times the translation to the placement's position): the
        axis toward the target layer's origin, the side away from the up layer's y axis (or the
        frame's y axis). The zero matrix means no change: neither layer is named, or only the
        target is and its origin is the frame's. With an up layer alone (or a target at the
        position) the y axis is the up direction and z is (1, 0, 0). */
    glm::mat4 computeTargetRotation (const glm::mat4& frame);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement3dTarget": base "Object"; axis (Placement3dTargetAxis, "zPos"),
    targetObject and upVector (WeakPointer(Layer), "< None >", enabledClasses
    {GeometryLayer,NullLayer,Light}, requiresPlacement). */
class Placement3dTargetClass : public zek::CppClassOf<Placement3dTarget, Placement3dTargetClass>
{ public: Placement3dTargetClass(); };

} // namespace palvo
