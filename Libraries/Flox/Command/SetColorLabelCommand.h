#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Standard/Color.h"

namespace flox
{

//==============================================================================
/**
    "Set Color Label": copies color into its colour target, in the transaction "Change color label"
    followed by " " + the name of the target's parent (when it has one).

    In a menu it shows a ColorLabelSelectorWidget that edits color (createMenuItemWidget): the entry
    starts from the target's present label, a click on a colour sets color and, releasing the
    mouse over the entry, triggers the entry, which runs the command. A click beside the colours
    thus applies the present label again, never a colour the user did not pick.

    Variables, after those of ObjectCommand: color (Color, editable). Message thread only.
*/
class SetColorLabelCommand : public Command<zek::Color>
{
public:
    SetColorLabelCommand();
    explicit SetColorLabelCommand (zek::Color* target);

    juce::String getCaption() override      { return "Set Color Label"; }

    /** A live entry (counted at 0, owned by the caller) holding a "ColorLabelSelectorWidget" over
        color, which first takes the target's colour. Null when the menu library or the widget class
        is missing. */
    MenuCustomWidget* createMenuItemWidget() override;

    zek::Color color;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SetColorLabelCommand": base "Command(Color)", variable color. */
class SetColorLabelCommandClass : public zek::CppClassOf<SetColorLabelCommand, SetColorLabelCommandClass>
{
public:
    SetColorLabelCommandClass();
};

} // namespace flox
