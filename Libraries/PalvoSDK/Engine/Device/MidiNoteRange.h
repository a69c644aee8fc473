#pragma once

#include "Zek/Atomic/StringWithChoices.h"

#include <utility>

namespace palvo
{

//==============================================================================
/**
    A range of MIDI notes, by name (see MidiNote): `from` (StringWithChoices, "A-1" by default), which
    offers the notes 0 to 108, and `to` (StringWithChoices, "C7" by default), which offers the notes 21
    to 127. A new range spans the 88 notes of a piano, 21 to 108.

    The two ends keep each other's choices consistent: a change of `from` makes `to` offer the notes
    from `from` up to 127, a change of `to` makes `from` offer the notes 0 up to `to`. The replacement
    is a silent update of the range (it is not a change of its own), and nothing is replaced while the
    range loads or is copied, nor when the changed end holds a text that is not one of its choices.
    Its changes are atomic. The thread that owns it.
*/
class MidiNoteRange : public zek::Object
{
public:
    MidiNoteRange();

    zek::StringWithChoices from;
    zek::StringWithChoices to;

    /** The first and last note numbers: first is `from`'s index among its choices, last is first plus
        `to`'s index among its own (which start at first). */
    std::pair<int, int> getNotes() const;
    /** last − first + 1. */
    int getNumNotes() const;

    bool areChangesAtomic() const override          { return true; }
    /** Keeps the choices consistent (see the class comment). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MidiNoteRange" (base "Object"). */
class MidiNoteRangeClass : public zek::CppClassOf<MidiNoteRange, MidiNoteRangeClass>
{ public: MidiNoteRangeClass(); };

} // namespace palvo
