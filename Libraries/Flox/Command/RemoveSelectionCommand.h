#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

/**
    Aimed at one entry (a weak pointer) of a selection: removes the entry's object from the selection,
    or, with removeAllButThis, makes that object the whole selection; in one transaction named by the
    caption. Keeping one object alone is disabled while the selection holds fewer than two (enabled
    is computed again whenever the target changes and in updateState). Caption: "Remove all but this"
    or "Remove from selection".

    Variables, after those of ObjectCommand: removeAllButThis (Boolean, false). Message thread only.
*/
class RemoveSelectionCommand : public Command<zek::ObjectWeakPointer>
{
public:
    RemoveSelectionCommand();
    RemoveSelectionCommand (zek::ObjectWeakPointer* target, bool shouldRemoveAllButThis);

    juce::String getCaption() override;
    void updateState() override;
    void targetChanged() override           { updateState(); }
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean removeAllButThis;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "RemoveSelectionCommand": concrete, base "Command(ObjectWeakPointer)". */
class RemoveSelectionCommandClass : public zek::CppClassOf<RemoveSelectionCommand, RemoveSelectionCommandClass>
{
public:
    RemoveSelectionCommandClass();
};

} // namespace flox
