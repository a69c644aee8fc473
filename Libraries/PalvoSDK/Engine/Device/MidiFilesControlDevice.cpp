#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (MidiFilesControlDevice)
PALVO_DEFINE_STATIC_CLASS (MidiFilesControlDeviceFactory)

MidiFilesControlDeviceClass::MidiFilesControlDeviceClass()
    : CppClassOf ({ "MidiControlDevice", false, { { "secret", "true" } }, {} })
{
}

MidiFilesControlDeviceFactoryClass::MidiFilesControlDeviceFactoryClass()
    : CppClassOf ({ "SingleDeviceFactory", false,
                    { { "deviceClass", "MidiFilesControlDevice" },
                      { "deviceIdentifier", "\"Midi Files\"" },
                      { "secret", "true" } },
                    {} })
{
}

} // namespace palvo
