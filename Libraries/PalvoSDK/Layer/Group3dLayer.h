#pragma once

#include "PalvoSDK/Layer/Geometry/Camera.h"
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
    `effects` hold any object or element until the 3D modules bring their classes. It draws its
    layers inside its placement through its content layer; a group of the class
    "Push3dContentLayer" keeps the light list that the pre-pass fills with the lights inside it.
*/
class Group3dLayer : public Layer
{
public:
    Group3dLayer();
    ~Group3dLayer() override;

    MainAnimationOwnedPointer mainAnimation;
    zek::ObjectOwnedPointer placement;
    zek::OwnedVector<Element> fields;
    zek::OwnedVector<Camera> cameras;
    zek::OwnedVector<Layer> layers;
    zek::OwnedVector<Element> modifiers3d;
    zek::OwnedVector<Element> effects;

    /** The layer that draws `layers` (a LayerVectorScene owned by the group). */
    LayerVectorScene& getContentLayer() noexcept            { return *contentLayer; }
    /** The lights inside the group, as the last pre-pass found them (kept for "Push3dContentLayer"). */
    LightList& getLightList() noexcept                      { return lightList; }

    /** The content layer's answers. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override;
    bool usesDepthBuffer() override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<LayerVectorScene> contentLayer;
    LightList lightList;
};

/** The meta-class "Group3dLayer": base "Layer"; mainAnimation (MainAnimationOwnedPointer), placement
    (ObjectOwnedPointer), fields (OwnedVector(Element)), cameras (OwnedVector(Camera)), layers
    (OwnedVector(Layer)), modifiers3d and effects (OwnedVector(Element)). */
class Group3dLayerClass : public zek::CppClassOf<Group3dLayer, Group3dLayerClass>
{ public: Group3dLayerClass(); };

} // namespace palvo
