#include "PalvoSDK/Engine/Device/MidiControlDevice.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MidiControlDevice::MidiControlDevice()
{
    interpretNoteOnVelocity0AsAnOff.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (MidiControlDevice)

MidiControlDeviceClass::MidiControlDeviceClass()
    : CppClassOf ({ "ControlDevice", true, {},
                    { ZEK_VARIABLE (MidiControlDevice, interpretNoteOnVelocity0AsAnOff, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
