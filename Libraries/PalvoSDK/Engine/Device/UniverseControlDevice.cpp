#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (UniverseControlDevice)

UniverseControlDeviceClass::UniverseControlDeviceClass() : CppClassOf ({ "ControlDevice", true, {}, {} }) {}

} // namespace palvo
