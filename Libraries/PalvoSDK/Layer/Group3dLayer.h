#pragma once

#include "PalvoSDK/Layer/Camera.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A group of 3D layers: the content of a 3D scene file. It owns its `mainAnimation`, its `cameras`
    and its `layers` (geometry layers, lights, empty layers and nested groups); its banks (animations,
    materials) are among its `tools`. Its `placement` (a 3D placement), `fields`, `modifiers3d` and
    `effects` hold any object or element until the 3D modules bring their classes. As far as it is
    built here it holds them and draws nothing.
*/
class Group3dLayer : public Layer
{
public:
    Group3dLayer();

    MainAnimationOwnedPointer mainAnimation;
    zek::ObjectOwnedPointer placement;
    zek::OwnedVector<Element> fields;
    zek::OwnedVector<Camera> cameras;
    zek::OwnedVector<Layer> layers;
    zek::OwnedVector<Element> modifiers3d;
    zek::OwnedVector<Element> effects;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Group3dLayer": base "Layer"; mainAnimation (MainAnimationOwnedPointer), placement
    (ObjectOwnedPointer), fields (OwnedVector(Element)), cameras (OwnedVector(Camera)), layers
    (OwnedVector(Layer)), modifiers3d and effects (OwnedVector(Element)). */
class Group3dLayerClass : public zek::CppClassOf<Group3dLayer, Group3dLayerClass>
{ public: Group3dLayerClass(); };

} // namespace palvo
