#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Atomic/Enumeration.h"

namespace flox
{

//==============================================================================
/**
    Sets its enumeration target to the element held in value, in the transaction "Set <target, after
    its parent's name> to <value's text>". Its caption is its name, else value's element name; it is
    ticked while the target holds value.

    Variables, after those of ObjectCommand: value (Enumeration, editable). Message thread only.
*/
class SetEnumerationCommand : public Command<zek::Enumeration>
{
public:
    SetEnumerationCommand();
    /** value takes the class of target (its elements and texts) and the element newValue. */
    SetEnumerationCommand (zek::Enumeration* target, juce::int64 newValue, const juce::String& name);

    juce::String getCaption() override;
    bool isTickable() override          { return true; }
    void updateState() override;
    void targetChanged() override       { updateState(); }

    zek::Enumeration value;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SetEnumerationCommand": base "Command(Enumeration)", variable value. */
class SetEnumerationCommandClass : public zek::CppClassOf<SetEnumerationCommand, SetEnumerationCommandClass>
{
public:
    SetEnumerationCommandClass();
};

} // namespace flox
