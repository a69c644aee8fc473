#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    Closes the tab of its target widget: the nearest vector layout above the widget lets it go. A
    tabbed layout takes it out of its widgets without notification and rebuilds its tabs on its next
    update (TabbedLayout::closeWidgetLater), so that a tab may close itself from its own button; any
    other vector layout removes it at once. The widget goes unless something else holds it. Nothing
    without a target, when no vector layout is above it, or when it is not one of that layout's
    widgets. No transaction; its caption is the class's.

    The tabs of a tabbed layout close through it (TabBarButton::closeTab). Message thread only.
*/
class CloseTabWidgetCommand : public Command<Widget>
{
public:
    CloseTabWidgetCommand();
    explicit CloseTabWidgetCommand (Widget* widget);
    ~CloseTabWidgetCommand() override;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "CloseTabWidgetCommand": base "Command(Widget)". */
class CloseTabWidgetCommandClass : public zek::CppClassOf<CloseTabWidgetCommand, CloseTabWidgetCommandClass>
{
public:
    CloseTabWidgetCommandClass();
};

} // namespace flox
