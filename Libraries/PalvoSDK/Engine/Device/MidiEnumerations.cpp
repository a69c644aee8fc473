/*
 * Fills three MIDI enumerations from name tables. Each meta-class constructor passes its table to
 * addMidiElements, and the enumeration constructors fetch that meta-class through getInstance()
 * and hand it to the Enumeration base together with the start value. A name's place in its table
 * is therefore its stored number.
 */
#include "PalvoSDK/Engine/Device/MidiEnumerations.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    const char* const midiMessageKindNames[] =
    {
        "controlChange", "noteOn", "noteOff", "note", "aftertouch", "pitchBend", "programChange",
        "channelPressure", "realTime", "realTimeStart", "realTimeStop", "realTimeContinue", "machineControlCommand",
    };
    // Checks only the count: two swapped names still compile but exchange their values, so the
    // table must follow the enum's order.
    static_assert (std::size (midiMessageKindNames) == MidiMessageKind::numKinds);

    // Here "fastforward" stands at index 3, matching MidiMachineControlCommand::fastforward.
    const char* const midiMachineControlCommandNames[] =
    {
        "stop", "play", "deferredPlay", "fastforward", "rewind", "recordStart", "recordStop", "pause",
    };
    static_assert (std::size (midiMachineControlCommandNames) == MidiMachineControlCommand::numCommands);

    // The enumerator for "continue" is called continuePlaying because continue is a C++ keyword;
    // the stored name keeps the plain word.
    const char* const midiRealTimeMessageKindNames[] = { "clock", "start", "continue", "stop", "activeSense" };
    static_assert (std::size (midiRealTimeMessageKindNames) == MidiRealTimeMessageKind::numKinds);

    /** Appends the names in order, element i holding value i, without labels. */
    template <size_t N>
    void addMidiElements (zek::EnumerationClass& cls, const char* const (&names)[N])
    {
        cls.reserveElements ((int) N);

        // For "pitchBend" i is 5, the value of MidiMessageKind::pitchBend.
        for (size_t i = 0; i < N; ++i)
            cls.addElement (names[i], {}, (juce::int32) i);
    }
}

MidiMessageKind::MidiMessageKind (juce::int64 initialValue)
    : Enumeration (MidiMessageKindClass::getInstance(), initialValue)
{
}

MidiMachineControlCommand::MidiMachineControlCommand (juce::int64 initialValue)
    : Enumeration (MidiMachineControlCommandClass::getInstance(), initialValue)
{
}

MidiRealTimeMessageKind::MidiRealTimeMessageKind (juce::int64 initialValue)
    : Enumeration (MidiRealTimeMessageKindClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (MidiMessageKind)
PALVO_DEFINE_STATIC_CLASS (MidiMachineControlCommand)
PALVO_DEFINE_STATIC_CLASS (MidiRealTimeMessageKind)

MidiMessageKindClass::MidiMessageKindClass()                        { addMidiElements (*this, midiMessageKindNames); }
MidiMachineControlCommandClass::MidiMachineControlCommandClass()    { addMidiElements (*this, midiMachineControlCommandNames); }
MidiRealTimeMessageKindClass::MidiRealTimeMessageKindClass()        { addMidiElements (*this, midiRealTimeMessageKindNames); }

} // namespace palvo
