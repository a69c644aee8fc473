#pragma once

#include "PalvoSDK/Engine/Device/Device.h"

namespace palvo
{

//==============================================================================
/**
    A control device whose events are MIDI messages. Its declared variable, after those of
    ControlDevice: `interpretNoteOnVelocity0AsAnOff` (Boolean, true), whether a note-on of velocity 0
    counts as a note-off, as most instruments mean it. Abstract.
*/
class MidiControlDevice : public ControlDevice
{
public:
    MidiControlDevice();

    zek::Boolean interpretNoteOnVelocity0AsAnOff { true };

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiControlDevice" (base "ControlDevice", abstract). */
class MidiControlDeviceClass : public zek::CppClassOf<MidiControlDevice, MidiControlDeviceClass>
{ public: MidiControlDeviceClass(); };

} // namespace palvo
