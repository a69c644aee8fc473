#pragma once

#include "PalvoSDK/Engine/Device/MidiControlDevice.h"

namespace palvo
{

//==============================================================================
/**
    The MIDI control device that plays MIDI files: nothing declared of its own. Its class attribute
    "secret" is true: the object menus create it only once the user has confirmed a secret command.
*/
class MidiFilesControlDevice : public MidiControlDevice
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/**
    The factory of the one MIDI files device: its class attributes name the device class
    ("deviceClass" MidiFilesControlDevice) and its identifier ("deviceIdentifier" "Midi Files"); like
    its device, it is "secret".
*/
class MidiFilesControlDeviceFactory : public SingleDeviceFactory
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiFilesControlDevice" (base "MidiControlDevice"; secret). */
class MidiFilesControlDeviceClass : public zek::CppClassOf<MidiFilesControlDevice, MidiFilesControlDeviceClass>
{ public: MidiFilesControlDeviceClass(); };

/** The meta-class "MidiFilesControlDeviceFactory" (base "SingleDeviceFactory"; secret). */
class MidiFilesControlDeviceFactoryClass : public zek::CppClassOf<MidiFilesControlDeviceFactory, MidiFilesControlDeviceFactoryClass>
{ public: MidiFilesControlDeviceFactoryClass(); };

} // namespace palvo
