#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    "Open designer": opens a window "Designer" in which its target widget is designed. The window
    holds a split layout, side by side: first a value widget of the class registered as
    "WidgetTableEditor" over the widget, captioned "Design " + the widget's name, then a variables
    editor (the look-and-feel's variables editor class), which the table editor's weak-pointer
    variable "variablesEditor" points to.

    Nothing without a target, when no "WidgetTableEditor" class is registered or it makes no value
    widget, or when no window can be opened now (no UI service with a main window). It only reads
    its target. No transaction.

    Message thread only.
*/
class OpenDesignerWidgetCommand : public Command<Widget>
{
public:
    OpenDesignerWidgetCommand();
    explicit OpenDesignerWidgetCommand (Widget* widget);
    ~OpenDesignerWidgetCommand() override;

    /** "Open designer". */
    juce::String getCaption() override      { return "Open designer"; }
    bool worksOnReadOnlyTarget() override   { return true; }

    /** The class name of the editor of widgets the designer shows. */
    static constexpr const char* editorClassName = "WidgetTableEditor";

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "OpenDesignerWidgetCommand": base "Command(Widget)". */
class OpenDesignerWidgetCommandClass : public zek::CppClassOf<OpenDesignerWidgetCommand, OpenDesignerWidgetCommandClass>
{
public:
    OpenDesignerWidgetCommandClass();
};

} // namespace flox
