#include "PalvoSDK/Layer/Group3dLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Group3dLayer::Group3dLayer()
{
    mainAnimation.setParent (this);
    cameras.setParent (this);
    layers.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (Group3dLayer)

Group3dLayerClass::Group3dLayerClass()
    : CppClassOf ({ "Layer", false, {},
                    { ZEK_VARIABLE (Group3dLayer, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Group3dLayer, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (Group3dLayer, layers, "OwnedVector(Layer)", false) } })
{
}

} // namespace palvo
