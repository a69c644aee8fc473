#include "Flox/Command/ApplicationCommandTarget.h"

namespace flox
{

void ApplicationCommandTarget::Release::operator() (ObjectCommand* command) const
{
    if (command != nullptr)
        command->releaseReference();
}

ApplicationCommandTarget::ApplicationCommandTarget() = default;

ApplicationCommandTarget::~ApplicationCommandTarget() = default;

void ApplicationCommandTarget::addCommand (juce::CommandID identifier, ObjectCommand* command)
{
    if (command != nullptr)
        command->addReference();

    std::unique_ptr<ObjectCommand, Release> held (command);

    if (identifier < firstCommandId)
        return;

    const auto index = (size_t) (identifier - firstCommandId);

    if (index >= commands.size())
        commands.resize (index + 1);

    commands[index] = std::move (held);
}

ObjectCommand* ApplicationCommandTarget::getCommand (juce::CommandID identifier) const
{
    if (identifier < firstCommandId)
        return nullptr;

    const auto index = (size_t) (identifier - firstCommandId);
    return index < commands.size() ? commands[index].get() : nullptr;
}

void ApplicationCommandTarget::getAllCommands (juce::Array<juce::CommandID>& result)
{
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i] != nullptr)
            result.add (firstCommandId + (juce::CommandID) i);
}

void ApplicationCommandTarget::getCommandInfo (juce::CommandID identifier, juce::ApplicationCommandInfo& result)
{
    auto* command = getCommand (identifier);

    if (command == nullptr)
        return;

    command->updateState();

    if (auto* cls = command->getClass())
        result.shortName = cls->getName();

    result.setActive (command->enabled.getValue());
    result.setTicked (command->ticked.getValue());
}

bool ApplicationCommandTarget::perform (const InvocationInfo&)
{
    return false;
}

} // namespace flox
