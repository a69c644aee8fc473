#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    Shows a hidden widget or hides a shown one: its visibility becomes active in the transaction
    "Show <caption>", else inactive in "Hide <caption>". The caption is the widget's display text;
    the command is tickable, ticked while the widget is active. Message thread only.
*/
class ToggleVisibilityWidgetCommand : public Command<Widget>
{
public:
    ToggleVisibilityWidgetCommand() = default;
    explicit ToggleVisibilityWidgetCommand (Widget* widget);

    juce::String getCaption() override;
    bool isTickable() override          { return true; }
    void updateState() override;
    void targetChanged() override       { updateState(); }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "ToggleVisibilityWidgetCommand": base "Command(Widget)". */
class ToggleVisibilityWidgetCommandClass : public zek::CppClassOf<ToggleVisibilityWidgetCommand, ToggleVisibilityWidgetCommandClass>
{
public:
    ToggleVisibilityWidgetCommandClass() : CppClassOf ({ "Command(Widget)" }) {}
};

} // namespace flox
