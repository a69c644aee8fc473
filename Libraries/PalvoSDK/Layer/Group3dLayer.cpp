#include "PalvoSDK/Layer/Group3dLayer.h"

#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Group3dLayer::Group3dLayer() : contentLayer (std::make_unique<LayerVectorScene>())
{
    for (auto* variable : std::initializer_list<zek::Object*> { &placement, &fields, &cameras, &layers, &modifiers3d, &effects })
        variable->setParent (this);

    contentLayer->setParent (this);
}

Group3dLayer::~Group3dLayer()
{
    contentLayer.reset();
}

void Group3dLayer::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    contentLayer->collectTargets (targets, activeOnly);
}

void Group3dLayer::postUpdate (FrameInformation& frame)
{
    if (auto* content = getContentPipelineRenderer())
        content->processFrame (getFrameNumber(), isEngineOnAir());

    MainAnimationElement<LayerBasedLayer>::postUpdate (frame);
}

PALVO_DEFINE_STATIC_CLASS (Group3dLayer)

Group3dLayerClass::Group3dLayerClass()
    : CppClassOf ({ "LayerBasedLayer", false, { { "friendlyName", "\"3D Group\"" } },
                    { ZEK_VARIABLE (Group3dLayer, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Group3dLayer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement void" } }),
                      ZEK_VARIABLE (Group3dLayer, fields, "OwnedVector(Field)", false),
                      ZEK_VARIABLE (Group3dLayer, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (Group3dLayer, layers, "OwnedVector(Layer)", false),
                      ZEK_VARIABLE (Group3dLayer, modifiers3d, "OwnedVector(GeometryModifier)", false),
                      ZEK_VARIABLE (Group3dLayer, effects, "OwnedVector(FragmentModifier)", false) } })
{
}

} // namespace palvo
