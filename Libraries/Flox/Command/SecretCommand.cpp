/*
 * Puts a confirmation box in front of another command and otherwise passes questions on to it.
 * Texts, icon, category and flags are read from command at the time of the call, with a fallback
 * when it is empty, while updateState copies its enabled flag. execute goes through
 * confirmSecretCommand, which can also be called on its own and answers no where
 * canShowSecretCommandBox finds no way to show a box.
 */
#include "Flox/Command/SecretCommand.h"

#include "Zek/Core/ModalLoopScope.h"

namespace flox
{

namespace
{
    const char* const emptySecretCommandText = "Empty command";

    bool canShowSecretCommandBox()
    {
        // Asking without creating keeps this test from bringing a message manager into being. The
        // order matters: the displays are read only once the calling thread is known to be the
        // message thread.
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread()
                && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
}

SecretCommand::SecretCommand()
{
    command.setParent (this);
}

// Delegates to the default constructor first, so command already has its parent when the wrapped
// command is stored.
SecretCommand::SecretCommand (ObjectCommand* wrapped)
    : SecretCommand()
{
    command.set (wrapped, false);

    if (! hasTarget() && wrapped != nullptr && wrapped->hasTarget())
        setTarget (wrapped->getTarget(), true);
}

SecretCommand::~SecretCommand()
{
    // The wrapped command goes before the base parts.
    command.set (nullptr, false);
}

juce::String SecretCommand::getCaption()
{
    return command.get() != nullptr ? command->getCaption() : juce::String (emptySecretCommandText);
}

juce::String SecretCommand::getSummary()
{
    return command.get() != nullptr ? command->getSummary() : juce::String (emptySecretCommandText);
}

juce::String SecretCommand::getMenuItemText()
{
    return command.get() != nullptr ? command->getMenuItemText() : juce::String (emptySecretCommandText);
}

juce::String SecretCommand::getIconPath()
{
    return command.get() != nullptr ? command->getIconPath() : ObjectCommand::getIconPath();
}

MenuCustomWidget* SecretCommand::createMenuItemWidget()
{
    return command.get() != nullptr ? command->createMenuItemWidget() : nullptr;
}

bool SecretCommand::worksOnReadOnlyTarget()
{
    return command.get() != nullptr && command->worksOnReadOnlyTarget();
}

juce::String SecretCommand::getCategory()
{
    return command.get() != nullptr ? command->getCategory() : ObjectCommand::getCategory();
}

void SecretCommand::updateState()
{
    // Without a wrapped command, enabled keeps the value it had.
    if (auto* wrapped = command.get())
    {
        // Refreshed first, else the copy below could take over a stale enabled value.
        wrapped->updateState();
        enabled.setValue (wrapped->enabled.getValue(), zek::Notify::yes);
    }
}

bool SecretCommand::isTickable()
{
    return command.get() != nullptr && command->isTickable();
}

void SecretCommand::execute (zek::ExecutionContext&)
{
    auto* wrapped = command.get();

    // An empty wrapper leaves before the box opens, so the user is not asked to confirm nothing.
    if (wrapped == nullptr || ! confirmSecretCommand (true))
        return;

    // The box ran a modal loop: the command is looked up again, it may have been replaced meanwhile.
    if (auto* current = command.get())
        current->executeInDefaultContext();
}

SecretCommandClass::SecretCommandClass()
    : CppClassOf ({ "ObjectCommand", false, {},
                    { ZEK_VARIABLE (SecretCommand, command, "OwnedPointer(ObjectCommand)", false) } })
{
}

//==============================================================================
bool confirmSecretCommand (bool allowCancel)
{
    if (! canShowSecretCommandBox())
        return false;

    juce::AlertWindow box ("Secret command", {}, juce::MessageBoxIconType::NoIcon);
    box.addTextBlock ("This command is marked as secret.");
    box.addTextBlock ("Untested features, the secret commands, are offered at no extra cost. "
                      "You use them at your own risk, without any guarantee.");
    box.addTextBlock ("By using them you waive any claim for malfunctions or errors, crashes included, caused "
                      "by these features and their consequences. No support is provided for them.");

    // Return lands on Cancel, so a hasty key press does not run the command.
    if (allowCancel)
        box.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::returnKey));

    box.addButton ("Use Secret command", 1);

    // Covers both boxes, as it lives until the function returns.
    const zek::ModalLoopScope modalLoop;

    // Cancel gives 0 and the other button 1. Without allowCancel there is no choice to refuse, so
    // the result is not looked at and closing the box counts as yes.
    if (box.runModalLoop() != 0 || ! allowCancel)
        return true;

    // The toolkit cannot swap an alert's buttons: the cancel is told in a second box.
    juce::AlertWindow told ("Secret command", "You canceled the secret command.", juce::MessageBoxIconType::NoIcon);
    told.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    told.runModalLoop();
    return false;
}

} // namespace flox
