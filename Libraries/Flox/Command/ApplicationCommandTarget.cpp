/*
 * Maps JUCE command identifiers to a table of reference-counted commands, the slot being the
 * identifier minus firstCommandId. Each occupied slot holds one reference, which Release gives
 * back when the slot is overwritten or the table goes away. Queries and runs both look commands up
 * through getCommand, so empty slots and foreign identifiers are handled in one place. addCommand
 * and setTarget both set parents, so the two may be called in either order.
 */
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

    // Taking the reference before the identifier check lets a refused command leave through
    // Release: a new one goes from 0 to 1 and back to 0.
    std::unique_ptr<ObjectCommand, Release> held (command);

    if (identifier < firstCommandId)
        return;

    if (command != nullptr)
        if (auto* parent = getTarget())
            command->setParent (parent);

    const auto index = (size_t) (identifier - firstCommandId);

    // Identifier 4099 in an empty table gives index 3, so the table grows to four slots with 0 to
    // 2 empty.
    if (index >= commands.size())
        commands.resize (index + 1);

    commands[index] = std::move (held);
}

ObjectCommand* ApplicationCommandTarget::getCommand (juce::CommandID identifier) const
{
    if (identifier < firstCommandId)
        return nullptr;

    // The check above must come first: a negative difference would turn into a huge size_t.
    const auto index = (size_t) (identifier - firstCommandId);
    return index < commands.size() ? commands[index].get() : nullptr;
}

void ApplicationCommandTarget::setTarget (zek::Object* object)
{
    target.set (object, true);

    for (auto& command : commands)
        if (command != nullptr)
            command->setParent (object);
}

zek::Object* ApplicationCommandTarget::getTarget()
{
    return target.get();
}

juce::ApplicationCommandTarget* ApplicationCommandTarget::getNextCommandTarget()
{
    // The search starts at the parent, so a component never finds itself.
    if (auto* component = dynamic_cast<juce::Component*> (this))
        for (auto* parent = component->getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* parentTarget = dynamic_cast<juce::ApplicationCommandTarget*> (parent))
                return parentTarget;

    auto* mainWindow = mainWindowCommandTarget.callOr (nullptr);
    // A main window that is this target ends the chain; returning it would make the chain loop.
    return mainWindow != this ? mainWindow : nullptr;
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

    // Must run before the enabled and ticked flags are read below, or JUCE would get stale ones.
    command->updateState();

    result.shortName = command->getCaption();
    result.description = command->getSummary();
    result.categoryName = command->getCategory();
    result.setActive (command->enabled.getValue());
    result.setTicked (command->ticked.getValue());

    const auto key = command->getDefaultKeyPress();

    // Key code 0 stands for no key press.
    if (key.getKeyCode() != 0)
        result.defaultKeypresses.add (key);
}

bool ApplicationCommandTarget::perform (const InvocationInfo& info)
{
    auto* command = getCommand (info.commandID);

    if (command == nullptr)
        return false;

    // Held for the run: a command that rebuilds the table must not pull itself away meanwhile.
    command->addReference();
    command->executeInDefaultContext();
    command->releaseReference();
    return true;
}

} // namespace flox
