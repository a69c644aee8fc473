#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

/**
    Adds an object the user picks to its target selection. A modal box "Add a " + the element's
    friendly name edits a weak pointer of the selection's element class (its class attribute
    "target", else Object); when the user confirms with an object chosen, that object is appended,
    unless already selected, in the transaction "Add " + its name + " in selection". A cancelled box
    or no object chosen changes nothing. Caption: always "Add". Message thread only; the box runs a
    modal loop.
*/
class InsertInSelectionCommand : public Command<zek::ObjectSelection>
{
public:
    InsertInSelectionCommand() = default;
    explicit InsertInSelectionCommand (zek::ObjectSelection* target) : Command (target) {}

    juce::String getCaption() override      { return "Add"; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "InsertInSelectionCommand": concrete, base "Command(ObjectSelection)". */
class InsertInSelectionCommandClass : public zek::CppClassOf<InsertInSelectionCommand, InsertInSelectionCommandClass>
{
public:
    InsertInSelectionCommandClass();
};

} // namespace flox
