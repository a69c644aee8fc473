#pragma once

#include "PalvoSDK/Engine/Device/Device.h"

#include <memory>

namespace juce
{
class MidiInput;
class MidiMessage;
}

namespace palvo
{

//==============================================================================
/** Receives the MIDI messages of a MIDI control device, with the shape of JUCE's MIDI input callback. */
class MidiListener
{
public:
    virtual ~MidiListener() = default;

    /** One message; source is the port it came from, null for a virtual port. On the thread that
        receives MIDI (for a virtual port, the one that injects). */
    virtual void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) = 0;
};

//==============================================================================
/**
    A control device whose events are MIDI messages. Its declared variable, after those of
    ControlDevice: `interpretNoteOnVelocity0AsAnOff` (Boolean, true), whether a note-on of velocity 0
    counts as a note-off, as most instruments mean it. Abstract: the concrete device receives MIDI on a
    thread of its own and hands each message to handleMidiMessage.

    Each handled message becomes one or two controller events (MidiControllerIdentifier): a note gives
    (note, on or off as a Boolean) then (noteOn or noteOff, velocity); start, continue and stop give
    their trigger then (realTime, what arrived); every other handled message one event. The status of
    the device then tells the last one: "identifier = value".

    The receiving thread only records the message, in arrival order and with its arrival time, under
    a lock of the device's own that nothing else holds long; the frame makes the events and pushes them with those times, so that the rates
    and intervals are those of the arrivals. At most maxPendingEvents messages wait (as while the
    device is closed): beyond it the oldest is dropped, and the drops are reported once per frame.
*/
class MidiControlDevice : public ControlDevice
{
public:
    MidiControlDevice();
    ~MidiControlDevice() override;

    zek::Boolean interpretNoteOnVelocity0AsAnOff { true };

    /** Sends message to the device's MIDI output, when it has one. */
    virtual void sendMidiMessage (const juce::MidiMessage& message) = 0;
    /** Registers a listener that the device does not own; each is kept once. Any thread. */
    virtual void addMidiListener (MidiListener* listener) = 0;
    /** Unregisters a listener; nothing when it is not registered. Any thread. */
    virtual void removeMidiListener (MidiListener* listener) = 0;

    //==============================================================================
    /** Records one MIDI message for the next frame (see the class comment). Messages that make no event
        (song position, tune request, system exclusive other than machine control...) are ignored. A
        channel message shorter than its status needs (a note without its velocity...) is dropped,
        and the next frame warns: name + " dropped " + count + " MIDI messages shorter than their
        status needs". Called by the concrete device on its MIDI input thread; any thread. */
    void handleMidiMessage (const juce::MidiMessage& message);

    /** The number of MIDI messages waiting for the next frame. Any thread. */
    int getNumPendingMidiMessages() const;

    /** Makes the events of the messages recorded since the last frame, sets the pending status to the
        last of them, then publishes as every control device does. Rendering thread. */
    void update (FrameInformation& frame) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** While the frame pushes recorded messages, their arrival time; else the control device's clock. */
    double getEventTime() const override;

private:
    struct PendingMidi;
    std::unique_ptr<PendingMidi> pendingMidi;
};

/** The meta-class "MidiControlDevice" (base "ControlDevice", abstract). */
class MidiControlDeviceClass : public zek::CppClassOf<MidiControlDevice, MidiControlDeviceClass>
{ public: MidiControlDeviceClass(); };

} // namespace palvo
