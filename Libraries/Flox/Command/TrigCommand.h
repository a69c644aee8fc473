#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Atomic/Trigger.h"

namespace flox
{

//==============================================================================
/** Fires its trigger target in the transaction "Trig <caption>"; its caption is its name, else the
    target's name. Message thread only. */
class TrigCommand : public Command<zek::Trigger>
{
public:
    TrigCommand() = default;
    TrigCommand (zek::Trigger* target, const juce::String& name) : Command (target, name) {}

    juce::String getCaption() override;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "TrigCommand": base "Command(Trigger)". */
class TrigCommandClass : public zek::CppClassOf<TrigCommand, TrigCommandClass>
{
public:
    TrigCommandClass() : CppClassOf ({ "Command(Trigger)" }) {}
};

} // namespace flox
