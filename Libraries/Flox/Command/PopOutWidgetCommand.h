#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    "Pop Out": moves its target widget into a window of its own. The widget leaves what holds it (an
    owned pointer is emptied, a vector layout lets it go), joins a new tabbed layout, and the layout
    becomes the content of a new window of the UI service titled "Window".

    Enabled (decided once, when made with a target) unless the widget sits in an owned pointer that is
    not editable or in a vector layout whose editable is false. It does nothing when no window can be
    opened now (no UI service with a main window) or when the widget is held by something it cannot
    leave: the widget is never taken out without a window to take it. No transaction.

    Message thread only.
*/
class PopOutWidgetCommand : public Command<Widget>
{
public:
    PopOutWidgetCommand();
    explicit PopOutWidgetCommand (Widget* widget);
    ~PopOutWidgetCommand() override;

    /** "Pop Out". */
    juce::String getCaption() override      { return "Pop Out"; }

    /** Whether widget may leave its place for a window: false in an owned pointer that is not
        editable or in a vector layout that is not editable. */
    static bool isPopOutAllowed (const Widget& widget);

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "PopOutWidgetCommand": base "Command(Widget)". */
class PopOutWidgetCommandClass : public zek::CppClassOf<PopOutWidgetCommand, PopOutWidgetCommandClass>
{
public:
    PopOutWidgetCommandClass();
};

} // namespace flox
