#include "PalvoSDK/Layer/Group3dLayer.h"

#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"

namespace palvo
{

Group3dLayer::Group3dLayer() : contentLayer (std::make_unique<LayerVectorScene>())
{
    for (auto* variable : std::initializer_list<zek::Object*> { &mainAnimation, &placement, &fields, &cameras, &layers, &modifiers3d, &effects })
        variable->setParent (this);

    contentLayer->setParent (this);
}

Group3dLayer::~Group3dLayer()
{
    contentLayer.reset();
}

void Group3dLayer::collectContentKinds (bool& has2dContent, bool& has3dContent)
{
    contentLayer->collectContentKinds (has2dContent, has3dContent);
}

void Group3dLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    contentLayer->render (graphicsRenderer, interpreter);
}

void Group3dLayer::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    contentLayer->collectTargets (targets, activeOnly);
}

bool Group3dLayer::usesDepthBuffer()
{
    return contentLayer->usesDepthBuffer();
}

PALVO_DEFINE_STATIC_CLASS (Group3dLayer)

Group3dLayerClass::Group3dLayerClass()
    : CppClassOf ({ "Layer", false, {},
                    { ZEK_VARIABLE (Group3dLayer, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Group3dLayer, placement, "ObjectOwnedPointer", false),
                      ZEK_VARIABLE (Group3dLayer, fields, "OwnedVector(Element)", false),
                      ZEK_VARIABLE (Group3dLayer, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (Group3dLayer, layers, "OwnedVector(Layer)", false),
                      ZEK_VARIABLE (Group3dLayer, modifiers3d, "OwnedVector(Element)", false),
                      ZEK_VARIABLE (Group3dLayer, effects, "OwnedVector(Element)", false) } })
{
}

} // namespace palvo
