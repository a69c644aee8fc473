#include "PalvoSDK/Layer/NullLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

NullLayer::NullLayer() = default;

PALVO_DEFINE_STATIC_CLASS (NullLayer)

NullLayerClass::NullLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {}

} // namespace palvo
