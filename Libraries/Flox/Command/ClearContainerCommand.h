#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/Container.h"

namespace flox
{

//==============================================================================
/**
    Empties its container target after the user confirms "Are you sure you want to clear <name>?"
    (a context that cannot ask answers no), in the transaction "Clear <name>". Its caption is always
    "Clear <name>"; it is enabled only while the container holds something (no target: disabled),
    recomputed whenever the container changes. Message thread only; the question runs a modal loop.
*/
class ClearContainerCommand : public Command<zek::Container>
{
public:
    ClearContainerCommand() = default;
    /** Aims at target, observes it and computes enabled. */
    ClearContainerCommand (zek::Container* target, const juce::String& name);

    juce::String getCaption() override;
    void updateState() override;
    void targetChanged() override       { updateState(); }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "ClearContainerCommand": base "Command(Container)". */
class ClearContainerCommandClass : public zek::CppClassOf<ClearContainerCommand, ClearContainerCommandClass>
{
public:
    ClearContainerCommandClass() : CppClassOf ({ "Command(Container)" }) {}
};

} // namespace flox
