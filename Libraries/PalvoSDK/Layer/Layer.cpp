#include "PalvoSDK/Layer/Layer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Layer::Layer() = default;
Scene::Scene() = default;

PALVO_DEFINE_STATIC_CLASS (Layer)
PALVO_DEFINE_STATIC_CLASS (Scene)

LayerClass::LayerClass() : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"layer\"" } }, {} }) {}
SceneClass::SceneClass() : CppClassOf ({ "Layer", false, { { "documentExtension", "\"scene\"" } }, {} }) {}

} // namespace palvo
