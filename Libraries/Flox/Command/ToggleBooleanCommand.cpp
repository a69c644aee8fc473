/*
 * Writes the opposite value into a Boolean target inside a transaction, and mirrors the target's
 * value into the tick when updateState runs.
 */
#include "Flox/Command/ToggleBooleanCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

ToggleBooleanCommand::ToggleBooleanCommand (zek::Boolean* initialTarget, const juce::String& initialName, bool shouldShowTick)
    : Command (initialTarget, initialName), tickable (shouldShowTick)
{
    synchronizeTarget();
    updateState();
}

juce::String ToggleBooleanCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : getTargetName (false);
}

void ToggleBooleanCommand::updateState()
{
    auto* target = getTypedTarget();
    // A missing target or tickable false sets the tick to false instead of leaving its old value.
    ticked.setValue (tickable && target != nullptr && target->getValue(), zek::Notify::yes);
}

void ToggleBooleanCommand::execute (zek::ExecutionContext&)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // Read before the write because the label and the new value both depend on it: true gives
    // "Disable " and stores false.
    const bool wasOn = target->getValue();
    const zek::TransactionScope transaction ((wasOn ? "Disable " : "Enable ") + getCaption(), *target);
    target->setValue (! wasOn, zek::Notify::yes);
}

} // namespace flox
