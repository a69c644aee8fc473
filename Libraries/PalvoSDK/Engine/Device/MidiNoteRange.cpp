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

MidiNoteRange::MidiNoteRange()
    : from (MidiNote::getNoteName (midiNoteRangePianoLowest)),
      to (MidiNote::getNoteName (midiNoteRangePianoHighest))
{
    from.setChoices (MidiNote::getNoteNames (0, midiNoteRangePianoHighest), zek::Notify::no);
    to.setChoices (MidiNote::getNoteNames (midiNoteRangePianoLowest, 127), zek::Notify::no);

    for (auto* variable : std::initializer_list<zek::Object*> { &from, &to })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (MidiNoteRange)

MidiNoteRangeClass::MidiNoteRangeClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MidiNoteRange, from, "StringWithChoices", false, { { "default", "\"A-1\"" } }),
                      ZEK_VARIABLE (MidiNoteRange, to, "StringWithChoices", false, { { "default", "\"C7\"" } }) } })
{
}

} // namespace palvo
