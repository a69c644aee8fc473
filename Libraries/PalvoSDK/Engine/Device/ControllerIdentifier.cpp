#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ControllerIdentifier)

ControllerIdentifierClass::ControllerIdentifierClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
