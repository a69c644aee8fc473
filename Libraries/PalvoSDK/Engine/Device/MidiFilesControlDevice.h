#pragma once

#include "PalvoSDK/Engine/Device/MidiControlDevice.h"

#include <mutex>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    The virtual MIDI port into which a MIDI-file player injects its messages: nothing declared of its
    own. Its class attribute "secret" is true: the object menus create it only once the user has
    confirmed a secret command.

    injectMidiMessage hands each message to the registered listeners, then to handleMidiMessage, on the
    injecting thread. It has no MIDI output.
*/
class MidiFilesControlDevice : public MidiControlDevice
{
public:
    /** Nothing: a virtual port has no output. */
    void sendMidiMessage (const juce::MidiMessage& message) override;
    /** Registers listener (not owned) once. Any thread; waits for an injection in progress. */
    void addMidiListener (MidiListener* listener) override;
    /** Unregisters listener. Any thread, a listener's own callback included; waits for an injection
        in progress on another thread. */
    void removeMidiListener (MidiListener* listener) override;

    /** Calls every listener registered when the injection starts (with no source), in the order they
        were registered, then handleMidiMessage, all under the listeners lock. The listeners are walked
        on a copy of the set, so that a listener that removes itself (or another) during its callback
        cannot break the walk; a listener removed during the walk is not called after its removal.
        Any thread. */
    void injectMidiMessage (const juce::MidiMessage& message);

    /** The number of registered listeners. Any thread. */
    int getNumMidiListeners() const;

    /** The first MidiFilesControlDevice of the engine object belongs to; null without engine or
        without such a device. The thread that owns the engine. */
    static MidiFilesControlDevice* findInEngine (const zek::Object& object);

    static zek::Class* getStaticClass() noexcept;

private:
    mutable std::recursive_mutex listenersLock;
    std::vector<MidiListener*> listeners;
};

/**
    The factory of the one MIDI files device: its class attributes name the device class
    ("deviceClass" MidiFilesControlDevice) and its identifier ("deviceIdentifier" "Midi Files"); like
    its device, it is "secret". Its type name is "Midi Files Control".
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
