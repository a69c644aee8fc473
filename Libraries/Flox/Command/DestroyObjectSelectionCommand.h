#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

/** Deletes the top-most objects of its target selection in one transaction "Delete " + the
    selection's text (destroyObjects). An empty selection, or one of roots only, changes nothing and
    records nothing. Caption: the command's name, else "Delete Selection". Message thread only. */
class DestroyObjectSelectionCommand : public Command<zek::ObjectSelection>
{
public:
    DestroyObjectSelectionCommand() = default;
    explicit DestroyObjectSelectionCommand (zek::ObjectSelection* target, const juce::String& name = {})
        : Command (target, name) {}

    juce::String getCaption() override;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "DestroyObjectSelectionCommand": concrete, base "Command(ObjectSelection)". */
class DestroyObjectSelectionCommandClass : public zek::CppClassOf<DestroyObjectSelectionCommand, DestroyObjectSelectionCommandClass>
{
public:
    DestroyObjectSelectionCommandClass();
};

} // namespace flox
