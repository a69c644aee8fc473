#pragma once

#include "Flox/Layout/TabBarButton.h"

namespace flox
{

//==============================================================================
/**
    The tab of one child widget of a tabbed layout: its icon is the class icon of the widget's class
    and its label the widget's caption (its text form). The look-and-feel's createTabBarButton makes
    one for every tab. Message thread only.
*/
class WidgetTabBarButton : public TabBarButton
{
public:
    WidgetTabBarButton (TabbedLayout& tabbedLayout, Widget* widget);
    ~WidgetTabBarButton() override;
};

/** The meta-class "WidgetTabBarButton": base "TabBarButton". Abstract for the class library: a tab
    button needs the tab bar of an initialized tabbed layout, so only the layout (through the
    look-and-feel) makes them. */
class WidgetTabBarButtonClass : public zek::CppClassOf<WidgetTabBarButton, WidgetTabBarButtonClass>
{
public:
    WidgetTabBarButtonClass();
};

} // namespace flox
