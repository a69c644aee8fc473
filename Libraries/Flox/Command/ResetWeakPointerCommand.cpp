/*
 * Clears a weak pointer after an optional yes/no question, in one transaction. The order in
 * execute matters: leave if there is nothing to disconnect, ask, look the target up once more,
 * then open the transaction and set the pointer to null inside it.
 */
#include "Flox/Command/ResetWeakPointerCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

ResetWeakPointerCommand::ResetWeakPointerCommand() = default;

ResetWeakPointerCommand::ResetWeakPointerCommand (zek::ObjectWeakPointer* initialTarget, const juce::String& initialName,
                                                  bool shouldAskConfirmation)
    : Command (initialTarget, initialName), askConfirmation (shouldAskConfirmation)
{
}

juce::String ResetWeakPointerCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : juce::String ("Reset");
}

void ResetWeakPointerCommand::execute (zek::ExecutionContext& context)
{
    auto* target = getTypedTarget();
    auto* pointed = target != nullptr ? target->get() : nullptr;

    if (pointed == nullptr)
        return;

    // With askConfirmation off, && stops before askQuestion and no question is put.
    if (askConfirmation.getValue()
         && ! context.askQuestion ("Are you sure you want to disconnect " + pointed->getName() + "?", "Yes", "No", true))
        return;

    // The question ran a modal loop: the pointer may have gone meanwhile.
    target = getTypedTarget();

    if (target == nullptr)
        return;

    auto* parent = target->getParent();
    // With the caption "Reset" and a parent named "Slot" the transaction reads "Reset Slot". It
    // lives until the function returns, so set falls inside it.
    const zek::TransactionScope transaction (parent != nullptr ? getCaption() + " " + parent->getName() : getCaption(),
                                             *target);
    target->set (nullptr, true);
}

} // namespace flox
