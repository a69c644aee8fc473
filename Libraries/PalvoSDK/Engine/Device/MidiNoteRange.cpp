/*
 * Keeps a pair of note names whose choice lists depend on each other. The list of from starts at
 * note 0, so its index is a note number, while the list of to starts at the note chosen in from,
 * so its index is an offset. Both getNotes and variableChanged rely on that.
 */
#include "PalvoSDK/Engine/Device/MidiNoteRange.h"

#include "PalvoSDK/Engine/Device/MidiNote.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** The lowest and highest notes of a piano. */
    constexpr int midiNoteRangePianoLowest = 21, midiNoteRangePianoHighest = 108;
}

// The two piano limits must agree with the defaults "A-1" and "C7" declared in the meta-class
// below.
MidiNoteRange::MidiNoteRange()
    : from (MidiNote::getNoteName (midiNoteRangePianoLowest)),
      to (MidiNote::getNoteName (midiNoteRangePianoHighest))
{
    from.setChoices (MidiNote::getNoteNames (0, midiNoteRangePianoHighest), zek::Notify::no);
    to.setChoices (MidiNote::getNoteNames (midiNoteRangePianoLowest, 127), zek::Notify::no);

    for (auto* variable : std::initializer_list<zek::Object*> { &from, &to })
        variable->setParent (this);
}

std::pair<int, int> MidiNoteRange::getNotes() const
{
    const auto first = from.getValueIndex();
    // In a new range from has index 21 and to has index 87 in a list starting at 21, so the last
    // note is 21 + 87 = 108.
    return { first, first + to.getValueIndex() };
}

int MidiNoteRange::getNumNotes() const
{
    const auto notes = getNotes();
    return notes.second - notes.first + 1;
}

void MidiNoteRange::variableChanged (zek::Object& variable, zek::Object&)
{
    if (isInSilentUpdate())
        return;

    // Replacing the other end's choices can report back here; the silent state makes such a nested
    // call return at the check above.
    const zek::ScopedLoadingState silent (*this);

    if (&variable == &from)
    {
        if (const auto first = from.getValueIndex(); first >= 0)
            to.setChoices (MidiNote::getNoteNames (first, 127));
    }
    else if (&variable == &to)
    {
        // Both indexes are tested because -1 for either would make notes.second meaningless as an
        // upper limit.
        if (const auto notes = getNotes(); notes.first >= 0 && to.getValueIndex() >= 0)
            from.setChoices (MidiNote::getNoteNames (0, notes.second));
    }
}

PALVO_DEFINE_STATIC_CLASS (MidiNoteRange)

MidiNoteRangeClass::MidiNoteRangeClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MidiNoteRange, from, "StringWithChoices", false, { { "default", "\"A-1\"" } }),
                      ZEK_VARIABLE (MidiNoteRange, to, "StringWithChoices", false, { { "default", "\"C7\"" } }) } })
{
}

} // namespace palvo
