#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

//==============================================================================
/**
    Points its weak-pointer target at the object value points to, in the transaction named by its
    caption followed by " " + the name of the target's parent (when it has one). It is ticked while
    the target is set and points to the same object as value.

    Variables, after those of ObjectCommand: value (ObjectWeakPointer, editable). Message thread only.
*/
class SetWeakPointerCommand : public Command<zek::ObjectWeakPointer>
{
public:
    SetWeakPointerCommand();
    SetWeakPointerCommand (zek::ObjectWeakPointer* target, zek::Object* pointedObject, const juce::String& name);

    bool isTickable() override          { return true; }
    void updateState() override;
    void targetChanged() override       { updateState(); }

    zek::ObjectWeakPointer value;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SetWeakPointerCommand": base "Command(ObjectWeakPointer)", variable value. */
class SetWeakPointerCommandClass : public zek::CppClassOf<SetWeakPointerCommand, SetWeakPointerCommandClass>
{
public:
    SetWeakPointerCommandClass();
};

} // namespace flox
