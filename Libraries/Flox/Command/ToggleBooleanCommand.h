#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

//==============================================================================
/**
    Turns its Boolean target over in the transaction "Enable <caption>" (when it was false) or
    "Disable <caption>" (when it was true). Its caption is its name, else the target's name. A
    tickable command (the default) shows the target's value as its tick; one made with tickable
    false never shows a tick. Message thread only.
*/
class ToggleBooleanCommand : public Command<zek::Boolean>
{
public:
    ToggleBooleanCommand() = default;
    ToggleBooleanCommand (zek::Boolean* target, const juce::String& name, bool tickable);

    juce::String getCaption() override;
    bool isTickable() override          { return tickable; }
    void updateState() override;
    void targetChanged() override       { updateState(); }

    /** Whether the command shows a tick; not a declared variable. */
    bool tickable = true;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "ToggleBooleanCommand": base "Command(Boolean)". */
class ToggleBooleanCommandClass : public zek::CppClassOf<ToggleBooleanCommand, ToggleBooleanCommandClass>
{
public:
    ToggleBooleanCommandClass() : CppClassOf ({ "Command(Boolean)" }) {}
};

} // namespace flox
