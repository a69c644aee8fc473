#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A wrapper over a command meant for expert use only. It shows everywhere like the command it wraps
    (caption, summary, icon, category, ticked state and menu entry are the wrapped command's), but
    menus list it only while the secret modifiers are held (areSecretModifiersDown) and draw it in
    secretCommandColour, and running it first asks the user to confirm in the "Secret command" box.
    The wrapped command's default key press is not published by the wrapper.

    Variables: command (OwnedPointer(ObjectCommand), none), after those of ObjectCommand. Over no
    command, every text reads "Empty command" and running it does nothing. Message thread only.
*/
class SecretCommand : public ObjectCommand
{
public:
    SecretCommand();
    /** Takes command over; without a target of its own the wrapper takes the wrapped command's. */
    explicit SecretCommand (ObjectCommand* command);
    ~SecretCommand() override;

    juce::String getCaption() override;
    juce::String getSummary() override;
    juce::String getMenuItemText() override;
    juce::String getIconPath() override;
    MenuCustomWidget* createMenuItemWidget() override;
    bool worksOnReadOnlyTarget() override;
    juce::String getCategory() override;
    juce::KeyPress getDefaultKeyPress() override    { return {}; }
    /** The wrapped command's updateState, then enabled follows the wrapped command's. */
    void updateState() override;
    bool isTickable() override;

    zek::OwnedPointer<ObjectCommand> command;

protected:
    /** Once confirmed, runs the wrapped command in the calling thread's context, in a section of its own. */
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SecretCommand": base "ObjectCommand", concrete, variable command. */
class SecretCommandClass : public zek::CppClassOf<SecretCommand, SecretCommandClass>
{
public:
    SecretCommandClass();
};

/** The text colour of secret entries in menus and popups (orange); plain entries are white. */
inline const juce::Colour secretCommandColour { 0xFFFFA500 };

/** Shows the modal "Secret command" box and returns whether the command may run. With allowCancel the
    box offers "Cancel" (Return) before "Use Secret command"; a cancel is then told in a second box,
    "You canceled the secret command.", and gives false. Where no box can be shown (not on the
    message thread, no display) it gives false: a secret command never runs unconfirmed. */
bool confirmSecretCommand (bool allowCancel);

} // namespace flox
