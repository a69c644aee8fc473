#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

/**
    Records its target selection on the object clipboard as cut (cut true) or copied: tables then show
    the cut objects as about to move. Nothing moves or is deleted here; a drop or another command
    does that. Enabled when it has a target selection holding at least one object. Caption "Cut" or
    "Copy"; no key.

    Variables, after those of ObjectCommand: cut (Boolean, false).
*/
class CutOrCopySelectionCommand : public Command<zek::ObjectSelection>
{
public:
    CutOrCopySelectionCommand();
    CutOrCopySelectionCommand (zek::ObjectSelection* target, bool shouldCut);

    juce::String getCaption() override;
    void updateState() override;

    zek::Boolean cut;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "CutOrCopySelectionCommand": concrete, base "Command(ObjectSelection)". */
class CutOrCopySelectionCommandClass : public zek::CppClassOf<CutOrCopySelectionCommand, CutOrCopySelectionCommandClass>
{
public:
    CutOrCopySelectionCommandClass();
};

} // namespace flox
