#include "PalvoSDK/Engine/RenderingEngine/RenderCompoGraphicsOutputCallback.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (RenderCompoGraphicsOutputCallback)

RenderCompoGraphicsOutputCallbackClass::RenderCompoGraphicsOutputCallbackClass() : CppClassOf ({ "GraphicsOutputCallback", false, {}, {} }) {}

} // namespace palvo
