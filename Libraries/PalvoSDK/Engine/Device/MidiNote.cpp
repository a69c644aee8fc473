/*
 * Names MIDI notes and offers all 128 names as choices, starting at note 0 so that a choice's
 * index is its note number.
 */
#include "PalvoSDK/Engine/Device/MidiNote.h"

#include "PalvoSDK/StaticClass.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace palvo
{

MidiNote::MidiNote()
{
    setChoices (getNoteNames (0, 127), zek::Notify::no);
}

juce::String MidiNote::getNoteName (int number)
{
    if (! juce::isPositiveAndBelow (number, 128))
        return {};

    constexpr int middleCOctave = 3;
    // JUCE counts 60 / 12 = 5 octaves and shifts them by 3 - 5, giving "C3".
    return juce::MidiMessage::getMidiNoteName (number, true, true, middleCOctave);
}

juce::StringArray MidiNote::getNoteNames (int first, int last)
{
    juce::StringArray names;

    // Clamps both ends: 100 to 200 gives the 28 names of 100 to 127, and first above last gives
    // none.
    for (int number = juce::jmax (0, first); number <= juce::jmin (127, last); ++number)
        names.add (getNoteName (number));

    return names;
}

PALVO_DEFINE_STATIC_CLASS (MidiNote)

MidiNoteClass::MidiNoteClass() : CppClassOf ({ "StringWithChoices", false, {}, {} }) {}

} // namespace palvo
