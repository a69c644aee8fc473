#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

class TabBarButton;
class TabbedLayout;

//==============================================================================
/**
    "Close": closes the tab that is its target (TabBarButton::closeTab). Enabled when the tab's
    tabbed layout is not found, is editable, or when Ctrl and Alt were held down as the command was
    made. Message thread only.
*/
class CloseTabBarButtonCommand : public Command<TabBarButton>
{
public:
    CloseTabBarButtonCommand();
    explicit CloseTabBarButtonCommand (TabBarButton* button);
    ~CloseTabBarButtonCommand() override;

    /** Closing a tab changes no value of the tab. */
    bool worksOnReadOnlyTarget() override   { return true; }

    /** The tabbed layout of button: its parent, or the nearest among its next owners (4 levels). */
    static TabbedLayout* findTabbedLayout (TabBarButton& button);

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "CloseTabBarButtonCommand": base "Command(TabBarButton)", short description "Close". */
class CloseTabBarButtonCommandClass : public zek::CppClassOf<CloseTabBarButtonCommand, CloseTabBarButtonCommandClass>
{
public:
    CloseTabBarButtonCommandClass();
};

//==============================================================================
/**
    "Close All But This": closes every other tab of the target's tab bar, from the last to the first.
    Enabled when the tab's tabbed layout is not found or is editable. Message thread only.
*/
class CloseAllButThisTabBarButtonCommand : public Command<TabBarButton>
{
public:
    CloseAllButThisTabBarButtonCommand();
    explicit CloseAllButThisTabBarButtonCommand (TabBarButton* button);
    ~CloseAllButThisTabBarButtonCommand() override;

    bool worksOnReadOnlyTarget() override   { return true; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "CloseAllButThisTabBarButtonCommand": base "Command(TabBarButton)", short description
    "Close All But This". */
class CloseAllButThisTabBarButtonCommandClass
    : public zek::CppClassOf<CloseAllButThisTabBarButtonCommand, CloseAllButThisTabBarButtonCommandClass>
{
public:
    CloseAllButThisTabBarButtonCommandClass();
};

} // namespace flox
