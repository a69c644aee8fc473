#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    "Pop copy of widget": opens a window of the UI service showing a copy of its target widget (a new
    widget of its class with its values, children included), titled with the copy's name. The widget
    itself stays where it is. Nothing without a target or when no window can be opened now (no UI
    service with a main window). It only reads its target. No transaction.

    Message thread only.
*/
class PopCopyOfWidgetCommand : public Command<Widget>
{
public:
    PopCopyOfWidgetCommand();
    explicit PopCopyOfWidgetCommand (Widget* widget);
    ~PopCopyOfWidgetCommand() override;

    /** "Pop copy of widget". */
    juce::String getCaption() override      { return "Pop copy of widget"; }
    bool worksOnReadOnlyTarget() override   { return true; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "PopCopyOfWidgetCommand": base "Command(Widget)". */
class PopCopyOfWidgetCommandClass : public zek::CppClassOf<PopCopyOfWidgetCommand, PopCopyOfWidgetCommandClass>
{
public:
    PopCopyOfWidgetCommandClass();
};

} // namespace flox
