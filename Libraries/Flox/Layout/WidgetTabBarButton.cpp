/*
 * Takes a tab's icon and label from its widget once, at construction and without notification;
 * with a null widget both stay as the base class left them.
 */
#include "Flox/Layout/WidgetTabBarButton.h"

#include "Flox/Utilities/IconPaths.h"

namespace flox
{

WidgetTabBarButton::WidgetTabBarButton (TabbedLayout& tabbedLayout, Widget* tabWidget)
    : TabBarButton (tabbedLayout, tabWidget)
{
    if (tabWidget != nullptr)
    {
        icon.setValue (getClassIconPath (tabWidget->getClass()), zek::Notify::no);
        label.setValue (tabWidget->toString(), zek::Notify::no);
    }

    setWantsKeyboardFocus (false);
}

WidgetTabBarButton::~WidgetTabBarButton() = default;

WidgetTabBarButtonClass::WidgetTabBarButtonClass()
    : CppClassOf ({ "TabBarButton", true })
{
}

} // namespace flox
