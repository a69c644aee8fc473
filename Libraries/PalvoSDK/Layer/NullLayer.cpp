#include "PalvoSDK/Layer/NullLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

NullLayer::NullLayer() = default;

void NullLayer::collectContentKinds (bool&, bool& has3dContent)
{
    has3dContent = true;
}

PALVO_DEFINE_STATIC_CLASS (NullLayer)

NullLayerClass::NullLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {}

} // namespace palvo
