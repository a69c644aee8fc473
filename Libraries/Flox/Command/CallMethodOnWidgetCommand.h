#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    Calls one operation of its widget, for debugging; the method index chooses it:
    0 deinitialize then initialize, 1 reload every live instance of a designed widget's class,
    2 the component's resized(), 3 repaint the component, 4 signal a change of the widget,
    5 report "<name>::getDefaultSize() returned <w>, <h>" as a warning, 6 defaultSizeChanged(),
    7 childDefaultSizeChangedCallback() with the first child widget, 8 removeFromParent().
    Any other index does nothing. No transaction. It works on read-only widgets.

    The caption is the operation's text ("resized()"...), after "Call method " when the call prefix
    flag is set; index 1 always reads "Reload all instances of designed widget". Message thread only.
*/
class CallMethodOnWidgetCommand : public Command<Widget>
{
public:
    enum Method : int
    {
        methodReinitialize = 0,
        methodReloadDesignedWidgets,
        methodResized,
        methodRepaint,
        methodChanged,
        methodGetDefaultSize,
        methodDefaultSizeChanged,
        methodChildDefaultSizeChangedCallback,
        methodRemoveFromParent,
        numMethods
    };

    CallMethodOnWidgetCommand() = default;
    CallMethodOnWidgetCommand (Widget* widget, int methodIndex, bool callPrefix);

    int getMethodIndex() const noexcept     { return methodIndex; }
    bool hasCallPrefix() const noexcept     { return callPrefix; }

    juce::String getCaption() override;
    bool worksOnReadOnlyTarget() override   { return true; }

    /** The text of a method index ("" outside the range). */
    static juce::String getMethodText (int methodIndex);

protected:
    void execute (zek::ExecutionContext& context) override;

private:
    juce::int32 methodIndex = 0;
    bool callPrefix = false;
};

/** The meta-class "CallMethodOnWidgetCommand": base "Command(Widget)". */
class CallMethodOnWidgetCommandClass : public zek::CppClassOf<CallMethodOnWidgetCommand, CallMethodOnWidgetCommandClass>
{
public:
    CallMethodOnWidgetCommandClass() : CppClassOf ({ "Command(Widget)" }) {}
};

} // namespace flox
