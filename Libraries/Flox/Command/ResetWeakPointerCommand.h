#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

//==============================================================================
/**
    Disconnects its weak-pointer target, in the transaction named by its caption followed by " " +
    the name of the target's parent (when it has one). Nothing happens when the target points to
    nothing. With askConfirmation it first asks "Are you sure you want to disconnect <object>?" and
    goes on only on "Yes" (a context that cannot ask answers no). Its caption is its name, else
    "Reset". Message thread only; the question runs a modal loop.
*/
class ResetWeakPointerCommand : public Command<zek::ObjectWeakPointer>
{
public:
    ResetWeakPointerCommand();
    ResetWeakPointerCommand (zek::ObjectWeakPointer* target, const juce::String& name, bool askConfirmation);

    juce::String getCaption() override;

    /** Whether the user confirms the disconnection; not a declared variable. */
    zek::Boolean askConfirmation;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "ResetWeakPointerCommand": base "Command(ObjectWeakPointer)". */
class ResetWeakPointerCommandClass : public zek::CppClassOf<ResetWeakPointerCommand, ResetWeakPointerCommandClass>
{
public:
    ResetWeakPointerCommandClass() : CppClassOf ({ "Command(ObjectWeakPointer)" }) {}
};

} // namespace flox
