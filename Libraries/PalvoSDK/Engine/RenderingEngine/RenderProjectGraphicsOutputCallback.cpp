#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (RenderProjectGraphicsOutputCallback)

RenderProjectGraphicsOutputCallbackClass::RenderProjectGraphicsOutputCallbackClass() : CppClassOf ({ "GraphicsOutputCallback", false, {}, {} }) {}

} // namespace palvo
