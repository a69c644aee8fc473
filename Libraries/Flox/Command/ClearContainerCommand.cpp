/*
 * The constructor and each later change of the container run updateState, so enabled follows its
 * size. execute looks the target up afresh on both sides of its question.
 */
#include "Flox/Command/ClearContainerCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

ClearContainerCommand::ClearContainerCommand (zek::Container* initialTarget, const juce::String& initialName)
    : Command (initialTarget, initialName)
{
    synchronizeTarget();
    updateState();
}

juce::String ClearContainerCommand::getCaption()
{
    return "Clear " + getTargetName (false);
}

void ClearContainerCommand::updateState()
{
    auto* container = getTypedTarget();
    enabled.setValue (container != nullptr && container->size() > 0, zek::Notify::yes);
}

void ClearContainerCommand::execute (zek::ExecutionContext& context)
{
    if (getTypedTarget() == nullptr)
        return;

    // Taken before the question, so that the prompt and the transaction carry the same name even
    // if the container is renamed meanwhile.
    const auto targetName = getTargetName (false);

    if (! context.askQuestion ("Are you sure you want to clear " + targetName + "?", "Yes", "No", true))
        return;

    // The question ran a modal loop: the container may have gone meanwhile.
    if (auto* container = getTypedTarget())
    {
        const zek::TransactionScope transaction ("Clear " + targetName, *container);
        container->clear (true);
    }
}

} // namespace flox
