#pragma once

#include "Zek/Atomic/StringWithChoices.h"

namespace palvo
{

//==============================================================================
/**
    A range of MIDI notes, by name (see MidiNote): `from` (StringWithChoices, "A-1" by default), which
    offers the notes 0 to 108, and `to` (StringWithChoices, "C7" by default), which offers the notes 21
    to 127. A new range spans the 88 notes of a piano, 21 to 108.
*/
class MidiNoteRange : public zek::Object
{
public:
    MidiNoteRange();

    zek::StringWithChoices from;
    zek::StringWithChoices to;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiNoteRange" (base "Object"). */
class MidiNoteRangeClass : public zek::CppClassOf<MidiNoteRange, MidiNoteRangeClass>
{ public: MidiNoteRangeClass(); };

} // namespace palvo
