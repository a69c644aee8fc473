#pragma once

#include "PalvoSDK/Layer/Camera.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    A group of 3D layers: the content of a 3D scene file. It owns its `mainAnimation`, its `cameras`
    and its `layers` (geometry layers, lights, empty layers and nested groups); its banks (animations,
    materials) are among its `tools`. As far as it is built here it holds them and draws nothing.
*/
class Group3dLayer : public Layer
{
public:
    Group3dLayer();

    MainAnimationOwnedPointer mainAnimation;
    zek::OwnedVector<Camera> cameras;
    zek::OwnedVector<Layer> layers;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Group3dLayer": base "Layer"; mainAnimation (MainAnimationOwnedPointer), cameras
    (OwnedVector(Camera)), layers (OwnedVector(Layer)). */
class Group3dLayerClass : public zek::CppClassOf<Group3dLayer, Group3dLayerClass>
{ public: Group3dLayerClass(); };

} // namespace palvo
