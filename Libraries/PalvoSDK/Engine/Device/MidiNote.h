#pragma once

#include "Zek/Atomic/StringWithChoices.h"

namespace palvo
{

//==============================================================================
/**
    A MIDI note chosen by name. Its text starts empty; its choices are the names of the 128 notes 0
    to 127 in order, as JUCE's MIDI messages name them: with sharps and the octave number, middle C
    (note 60) in octave 3, so that note 0 is "C-2", note 21 "A-1", note 60 "C3" and note 108 "C7".
    No declared variables.
*/
class MidiNote : public zek::StringWithChoices
{
public:
    MidiNote();

    /** The note number of the text: its index among the choices, -1 when it is none of them (as
        the empty text of a new note). */
    int getNoteNumber() const                       { return getValueIndex(); }

    /** The name of note number (0 to 127); empty for any other number. */
    static juce::String getNoteName (int number);
    /** The names of the notes first to last (both included, within 0 to 127), in order. */
    static juce::StringArray getNoteNames (int first, int last);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiNote" (base "StringWithChoices"). */
class MidiNoteClass : public zek::CppClassOf<MidiNote, MidiNoteClass>
{ public: MidiNoteClass(); };

} // namespace palvo
