/*
 * Describes to the class system an audio device factory that produces a null device, through its
 * class attributes alone.
 */
#include "PalvoSDK/Engine/Device/NullAudioDeviceFactory.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (NullAudioDeviceFactory)

NullAudioDeviceFactoryClass::NullAudioDeviceFactoryClass()
    : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "AudioDevice" }, { "producesNullDevice", "true" } }, {} })
{
}

} // namespace palvo
