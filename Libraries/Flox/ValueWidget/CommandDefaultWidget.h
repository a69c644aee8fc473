#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"

namespace flox
{

//==============================================================================
/**
    The default widget of a command: an icon button that runs its target command when clicked.

    The icon is the command's (ObjectCommand::getIconPath), in an ImageButtonStyle without background;
    a style whose icon the user replaced keeps it when the target changes, but a change of the
    command's "enabled" or "ticked" sets the command's icon again. The icon's frame is the command's
    ticked state (0 or 1) for a command with a ticked state, else 1 while the mouse is over it. The
    button is dimmed while the command is not editable or not enabled. A ticked command whose icon has
    a single frame is tinted with the selection colour at alpha 0.3.

    A click runs the command when it is enabled and its target editable (or it runs without one).
    Without a command the button paints only its background and does nothing.

    The widget may own its command (the owns-command flag of the constructor): it then deletes it when
    it goes. The command id is the application command number a toolbar gave (0: none); it is only kept.

    Variables, after those of ObjectValueWidget: style. Message thread only.
*/
class CommandDefaultWidget : public ButtonBasedValueWidget<ValueWidget<ObjectCommand>>
{
public:
    CommandDefaultWidget();
    /** command (may be null) becomes the target; with ownsCommand the widget deletes it when it goes. */
    CommandDefaultWidget (ObjectCommand* command, int commandId, bool ownsCommand);
    ~CommandDefaultWidget() override;

    int getCommandId() const noexcept           { return commandId; }
    bool ownsCommand() const noexcept           { return ownsItsCommand; }

    //==============================================================================
    /** Runs the command when it can run, then repaints. */
    void clicked() override;
    /** The background, then the style in the command's state (see the class comment). */
    void paint (juce::Graphics& g) override;
    /** The selection-colour tint of a ticked one-frame icon. */
    void paintOverChildren (juce::Graphics& g) override;

    /** A repaint, the command's icon while the style's is the automatic one, and isEditable. */
    void updateTarget() override;
    /** A change of the command's "enabled" or "ticked" sets its icon again and repaints. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

private:
    void setIconFromCommand();

    int commandId = 0;
    bool ownsItsCommand = false;
};

/** The meta-class "CommandDefaultWidget": base "ValueWidget(ObjectCommand)", concrete,
    "handlesNullTarget"; style. */
class CommandDefaultWidgetClass : public zek::CppClassOf<CommandDefaultWidget, CommandDefaultWidgetClass>
{
public:
    CommandDefaultWidgetClass();
};

} // namespace flox
