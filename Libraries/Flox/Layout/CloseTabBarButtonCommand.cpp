/*
 * Closes tabs of a tab bar through two commands that have a tab button as target. Each constructor
 * decides whether its command is enabled by looking up the tabbed layout that owns the button;
 * execute() then acts without testing the layout's editable state again. Both commands share the
 * owner search, and closing several tabs goes through the same closeTab() as closing one.
 */
#include "Flox/Layout/CloseTabBarButtonCommand.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/TabbedLayout.h"

namespace flox
{

TabbedLayout* CloseTabBarButtonCommand::findTabbedLayout (TabBarButton& button)
{
    // The search tests four owners at most, starting with the button's parent: a layout that is
    // the fifth owner is not found, and the constructors then leave the command enabled.
    int levels = 4;

    for (auto* owner = button.getParent(); owner != nullptr && levels > 0; owner = owner->getParent(), --levels)
        if (auto* layout = dynamic_cast<TabbedLayout*> (owner))
            return layout;

    return nullptr;
}

//==============================================================================
CloseTabBarButtonCommand::CloseTabBarButtonCommand() = default;

CloseTabBarButtonCommand::CloseTabBarButtonCommand (TabBarButton* button)
    : Command<TabBarButton> (button)
{
    auto* layout = button != nullptr ? findTabbedLayout (*button) : nullptr;
    enabled.setValue (layout == nullptr || layout->editable.getValue() || areSecretModifiersDown(), zek::Notify::no);
}

CloseTabBarButtonCommand::~CloseTabBarButtonCommand() = default;

void CloseTabBarButtonCommand::execute (zek::ExecutionContext&)
{
    auto* button = getTypedTarget();

    if (button != nullptr)
        button->closeTab();
}

CloseTabBarButtonCommandClass::CloseTabBarButtonCommandClass()
    : CppClassOf ({ "Command(TabBarButton)", false, { { "shortDescription", "\"Close\"" } } })
{
}

//==============================================================================
CloseAllButThisTabBarButtonCommand::CloseAllButThisTabBarButtonCommand() = default;

CloseAllButThisTabBarButtonCommand::CloseAllButThisTabBarButtonCommand (TabBarButton* button)
    : Command<TabBarButton> (button)
{
    auto* layout = button != nullptr ? CloseTabBarButtonCommand::findTabbedLayout (*button) : nullptr;
    enabled.setValue (layout == nullptr || layout->editable.getValue(), zek::Notify::no);
}

CloseAllButThisTabBarButtonCommand::~CloseAllButThisTabBarButtonCommand() = default;

void CloseAllButThisTabBarButtonCommand::execute (zek::ExecutionContext&)
{
    auto* button = getTypedTarget();
    auto* layout = button != nullptr ? CloseTabBarButtonCommand::findTabbedLayout (*button) : nullptr;
    auto* bar = layout != nullptr ? layout->getTabBar() : nullptr;

    if (bar == nullptr)
        return;

    // Counting down keeps the remaining indexes valid when a closed tab leaves the bar: with 4
    // tabs the order is 3, 2, 1, 0, and the target is passed over by pointer.
    for (int i = bar->getNumTabs(); --i >= 0;)
        if (auto* other = dynamic_cast<TabBarButton*> (bar->getTabButton (i)); other != nullptr && other != button)
            other->closeTab();
}

CloseAllButThisTabBarButtonCommandClass::CloseAllButThisTabBarButtonCommandClass()
    : CppClassOf ({ "Command(TabBarButton)", false, { { "shortDescription", "\"Close All But This\"" } } })
{
}

} // namespace flox
