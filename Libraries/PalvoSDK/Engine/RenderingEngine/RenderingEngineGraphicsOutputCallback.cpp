#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineGraphicsOutputCallback.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (RenderingEngineGraphicsOutputCallback)

RenderingEngineGraphicsOutputCallbackClass::RenderingEngineGraphicsOutputCallbackClass() : CppClassOf ({ "GraphicsOutputCallback", false, {}, {} }) {}

} // namespace palvo
