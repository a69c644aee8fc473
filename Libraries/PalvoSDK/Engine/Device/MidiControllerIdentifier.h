#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiEnumerations.h"
#include "Zek/Atomic/Integer.h"

namespace palvo
{

//==============================================================================
/**
    One controller of a MIDI control device: `kind` (MidiMessageKind, "controlChange" when new), the
    kind of message it listens to; `channel` (PositiveInteger, declared maximum 16), 1 to 16, 0 for
    system messages; and `controller` (PositiveInteger), the controller or note number, 0 when the kind
    has none. A new identifier is a control change on channel 0, controller 0.

    Its text: the kind's display text alone for the real-time and machine-control kinds;
    "Channel 3 - Program Change" for a program change; "Channel 1 - Control Change 7" otherwise.
*/
class MidiControllerIdentifier : public ControllerIdentifier
{
public:
    MidiControllerIdentifier();
    MidiControllerIdentifier (int kindValue, juce::int32 channelNumber, juce::int32 controllerNumber);

    MidiMessageKind kind;
    zek::PositiveInteger channel;
    zek::PositiveInteger controller;

    /** By kind: Boolean for notes, PositiveInteger14Bits for pitch bends, MidiRealTimeMessageKind,
        Trigger for the start, stop and continue kinds, MidiMachineControlCommand, and
        PositiveInteger7Bits for every other kind. */
    zek::Class* getValueClass() const override;
    /** Kind, channel and controller packed: equal identifiers share it. */
    bool getMergeKey (juce::uint64& key) const override;
    /** See the class comment. */
    juce::String toString() const override;

    /** The text of an identifier of these values, without making one. */
    static juce::String toText (int kindValue, juce::int32 channelNumber, juce::int32 controllerNumber);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiControllerIdentifier" (base "ControllerIdentifier"). */
class MidiControllerIdentifierClass : public zek::CppClassOf<MidiControllerIdentifier, MidiControllerIdentifierClass>
{ public: MidiControllerIdentifierClass(); };

} // namespace palvo
