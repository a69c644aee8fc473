/*
 * Applies a stored state to the target object and works out whether the target already matches it.
 * Both the tick and the command itself go through loadObjectFromState, the first on a throwaway
 * object, the second on the target inside a transaction. The default-value variant differs only in
 * where its state comes from: it is exported from the target's default when the command is built.
 */
#include "Flox/Command/LoadFromStateObjectCommand.h"

#include "Zek/Core/Accessor.h"
#include "Zek/Core/State.h"

namespace flox
{

LoadFromStateObjectCommand::LoadFromStateObjectCommand (zek::Object* target, const zek::StatePtr& initialState, const juce::String& name)
    : ObjectCommand (target, name), state (initialState)
{
    state.setParent (this);

    // A null state skips the comparison; SetDefaultValueObjectCommand passes null and calls
    // updateTicked itself once it has a state.
    if (initialState != nullptr)
        updateTicked();
}

// Compares by loading the state into a fresh object of the target's class, so the target is never
// altered. A missing target, class or state, or a failed load, gives unticked.
void LoadFromStateObjectCommand::updateTicked()
{
    auto* target = getTarget();
    auto* cls = target != nullptr ? target->getClass() : nullptr;
    const auto& held = state.getState();
    bool equal = false;

    if (cls != nullptr && held != nullptr)
    {
        if (auto* probe = cls->createObject())
        {
            // Counted for the time of the test, so that the release below disposes of the probe.
            probe->addReference();
            equal = zek::loadObjectFromState (*probe, zek::getCurrentExecutionContext(), held, false)
                     && probe->equals (*target);
            probe->releaseReference();
        }
    }

    ticked.setValue (equal, zek::Notify::no);
}

void LoadFromStateObjectCommand::execute (zek::ExecutionContext& context)
{
    auto* target = getTarget();
    const auto& held = state.getState();

    if (target == nullptr || held == nullptr)
        return;

    zek::TransactionScope scope ("Set " + getCaption() + " to " + target->getName(), *target);
    zek::loadObjectFromState (*target, context, held, false);
    target->changed();
}

LoadFromStateObjectCommandClass::LoadFromStateObjectCommandClass()
    : CppClassOf ({ "ObjectCommand", false, {}, { ZEK_VARIABLE (LoadFromStateObjectCommand, state, "State", false) } })
{
}

//==============================================================================
SetDefaultValueObjectCommand::SetDefaultValueObjectCommand (zek::Object* target, const juce::String& name)
    : LoadFromStateObjectCommand (target, nullptr, name)
{
    // With no target or no default the state stays empty, and execute then does nothing.
    auto* defaultValue = target != nullptr ? target->getDefaultValue() : nullptr;

    if (defaultValue == nullptr)
        return;

    auto exported = zek::Object::exportState (*defaultValue, false, true);

    if (exported == nullptr)
        return;

    // The uids belong to the default object and must not be loaded into the target along with its
    // values.
    exported->clearUids();
    zek::StateObject::setState (state, exported, false);
    updateTicked();
}

SetDefaultValueObjectCommandClass::SetDefaultValueObjectCommandClass()
    : CppClassOf ({ "LoadFromStateObjectCommand" })
{
}

} // namespace flox
