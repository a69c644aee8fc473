#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

// The enumerations of the MIDI control devices. Element names are stored in State texts and values in
// documents: never rename or renumber them. Their elements have no labels; a new value holds element 0.

//==============================================================================
/** What a MIDI controller listens to: "controlChange" 0, "noteOn", "noteOff", "note", "aftertouch",
    "pitchBend", "programChange", "channelPressure", "realTime", "realTimeStart", "realTimeStop",
    "realTimeContinue", "machineControlCommand" 12. */
class MidiMessageKind : public zek::Enumeration
{
public:
    enum : int { controlChange = 0, noteOn, noteOff, note, aftertouch, pitchBend, programChange, channelPressure,
                 realTime, realTimeStart, realTimeStop, realTimeContinue, machineControlCommand, numKinds };
    explicit MidiMessageKind (juce::int64 initialValue = controlChange);

    static zek::Class* getStaticClass() noexcept;
};

/** A MIDI machine control command: "stop" 0, "play", "deferredPlay", "fastforward", "rewind",
    "recordStart", "recordStop", "pause" 7. */
class MidiMachineControlCommand : public zek::Enumeration
{
public:
    enum : int { stop = 0, play, deferredPlay, fastforward, rewind, recordStart, recordStop, pause, numCommands };
    explicit MidiMachineControlCommand (juce::int64 initialValue = stop);

    static zek::Class* getStaticClass() noexcept;
};

/** A MIDI real-time message: "clock" 0, "start", "continue", "stop", "activeSense" 4. */
class MidiRealTimeMessageKind : public zek::Enumeration
{
public:
    enum : int { clock = 0, start, continuePlaying, stop, activeSense, numKinds };
    explicit MidiRealTimeMessageKind (juce::int64 initialValue = clock);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "MidiMessageKind": its thirteen elements in value order. */
class MidiMessageKindClass : public zek::EnumerationClassOf<MidiMessageKind, MidiMessageKindClass>
{ public: MidiMessageKindClass(); };

/** The meta-class "MidiMachineControlCommand": its eight elements in value order. */
class MidiMachineControlCommandClass : public zek::EnumerationClassOf<MidiMachineControlCommand, MidiMachineControlCommandClass>
{ public: MidiMachineControlCommandClass(); };

/** The meta-class "MidiRealTimeMessageKind": its five elements in value order. */
class MidiRealTimeMessageKindClass : public zek::EnumerationClassOf<MidiRealTimeMessageKind, MidiRealTimeMessageKindClass>
{ public: MidiRealTimeMessageKindClass(); };

} // namespace palvo
