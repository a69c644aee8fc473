/*
 * Derives what a MIDI controller's users need from its kind, channel and number: the class of its
 * values, a key for merging and a display text. Each is computed on demand from the current
 * values, with nothing cached. The kind decides the value class and the form of the text, while
 * the key weighs all three fields alike.
 */
#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Trigger.h"

namespace palvo
{

MidiControllerIdentifier::MidiControllerIdentifier()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &kind, &channel, &controller })
        variable->setParent (this);
}

MidiControllerIdentifier::MidiControllerIdentifier (int kindValue, juce::int32 channelNumber, juce::int32 controllerNumber)
    : kind (kindValue), channel (channelNumber), controller (controllerNumber)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &kind, &channel, &controller })
        variable->setParent (this);
}

zek::Class* MidiControllerIdentifier::getValueClass() const
{
    // Must agree with the values MidiControlDevice pushes: note carries a Boolean, while noteOn
    // and noteOff carry a 7-bit velocity and fall to the default.
    switch ((int) kind.getValue())
    {
        case MidiMessageKind::note:                   return zek::BooleanClass::getInstance();
        case MidiMessageKind::pitchBend:              return zek::PositiveInteger14BitsClass::getInstance();
        case MidiMessageKind::realTime:               return MidiRealTimeMessageKind::getStaticClass();
        case MidiMessageKind::realTimeStart:
        case MidiMessageKind::realTimeStop:
        case MidiMessageKind::realTimeContinue:       return zek::TriggerClass::getInstance();
        case MidiMessageKind::machineControlCommand:  return MidiMachineControlCommand::getStaticClass();
        default:                                      return zek::PositiveInteger7BitsClass::getInstance();
    }
}

bool MidiControllerIdentifier::getMergeKey (juce::uint64& key) const
{
    // Kind starts at bit 48, channel at bit 32, controller fills the low 32 bits: channel 2,
    // controller 7 adds 0x200000007. Going through uint32 keeps a negative value from spreading
    // its sign into the higher fields.
    key = ((juce::uint64) (juce::uint32) kind.getValue() << 48)
          ^ ((juce::uint64) (juce::uint32) channel.getValue() << 32)
          ^ (juce::uint64) (juce::uint32) controller.getValue();
    return true;
}

juce::String MidiControllerIdentifier::toString() const
{
    return toText ((int) kind.getValue(), channel.getValue(), controller.getValue());
}

juce::String MidiControllerIdentifier::toText (int kindValue, juce::int32 channelNumber, juce::int32 controllerNumber)
{
    auto* cls = MidiMessageKindClass::getInstance();
    // A value the enumeration does not know gives -1 and is shown as its number.
    const auto index = cls != nullptr ? cls->findElementByValue (kindValue) : -1;
    const auto kindText = index >= 0 ? cls->getElementFriendlyName (index) : juce::String (kindValue);

    // A range test, so it depends on the numeric order of the kinds.
    if (kindValue >= MidiMessageKind::realTime && kindValue <= MidiMessageKind::machineControlCommand)
        return kindText;

    auto text = "Channel " + juce::String (channelNumber) + " - " + kindText;

    // A program change carries its program number as the event's value, so the controller would be
    // a meaningless 0 here.
    if (kindValue != MidiMessageKind::programChange)
        text << " " << juce::String (controllerNumber);

    return text;
}

PALVO_DEFINE_STATIC_CLASS (MidiControllerIdentifier)

MidiControllerIdentifierClass::MidiControllerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", false, {},
                    { ZEK_VARIABLE (MidiControllerIdentifier, kind, "MidiMessageKind", false),
                      ZEK_VARIABLE (MidiControllerIdentifier, channel, "PositiveInteger", false, { { "maximum", "16" } }),
                      ZEK_VARIABLE (MidiControllerIdentifier, controller, "PositiveInteger", false) } })
{
}

} // namespace palvo
