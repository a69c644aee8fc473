/*
 * Fires a trigger inside a transaction scope opened just before the call, and does nothing when
 * there is no target.
 */
#include "Flox/Command/TrigCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

juce::String TrigCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : getTargetName (false);
}

void TrigCommand::execute (zek::ExecutionContext&)
{
    if (auto* trigger = getTypedTarget())
    {
        const zek::TransactionScope transaction ("Trig " + getCaption(), *trigger);
        trigger->trig();
    }
}

} // namespace flox
