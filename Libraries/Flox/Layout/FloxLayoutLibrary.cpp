#include "Flox/Layout/FloxLayoutLibrary.h"

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/AutoFoldingStackLayout.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/Layout/CloseTabBarButtonCommand.h"
#include "Flox/Layout/DirectionalButtonsLayout.h"
#include "Flox/Layout/ExpandMode.h"
#include "Flox/Layout/FixedLayout.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Layout/SplitLayout.h"
#include "Flox/Layout/TabBarButtonMenu.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/ToolsAndContentLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Flox/Layout/WidgetTabBarButton.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<VectorLayoutClass>    ("VectorLayout"),
        zek::registerClass<FixedLayoutClass>     ("FixedLayout"),
        zek::registerClass<StackLayoutClass>     ("StackLayout"),
        zek::registerClass<AutoFoldingStackLayoutClass> ("AutoFoldingStackLayout"),
        zek::registerClass<DecoratorLayoutClass> ("DecoratorLayout"),
        zek::registerClass<GroupLayoutClass>     ("GroupLayout"),
        zek::registerClass<LabelPositionClass>   ("LabelPosition"),
        zek::registerClass<LabelLayoutClass>     ("LabelLayout"),
        zek::registerClass<LabeledDefaultValueWidgetClass> ("LabeledDefaultValueWidget"),
        zek::registerClass<ExpandModeClass>      ("ExpandMode"),
        zek::registerClass<SplitLayoutClass>     ("SplitLayout"),
        zek::registerClass<WidgetSlotClass>      ("WidgetSlot"),
        zek::registerClass<WidgetOverlayClass>   ("WidgetOverlay"),
        zek::registerClass<TabsLocationClass>    ("TabsLocation"),
        zek::registerClass<TabbedLayoutClass>    ("TabbedLayout"),
        zek::registerClass<TabBarButtonClass>    ("TabBarButton"),
        zek::registerClass<WidgetTabBarButtonClass> ("WidgetTabBarButton"),
        zek::registerClass<TabBarButtonMenuClass> ("TabBarButtonMenu"),
        zek::registerClass<CloseTabBarButtonCommandClass> ("CloseTabBarButtonCommand"),
        zek::registerClass<CloseAllButThisTabBarButtonCommandClass> ("CloseAllButThisTabBarButtonCommand"),
        zek::registerClass<SeparatorStyleClass>  ("SeparatorStyle"),
        zek::registerClass<ToolsAndContentLayoutClass> ("ToolsAndContentLayout"),
        zek::registerClass<ViewportLayoutClass>  ("ViewportLayout"),
        zek::registerClass<ButtonPopupLayoutClass> ("ButtonPopupLayout"),
        zek::registerClass<DirectionalButtonsLayoutClass> ("DirectionalButtonsLayout"),
    };

    /** The look-and-feel's tab buttons: one for a child of a tabbed layout that has its tab bar. */
    juce::TabBarButton* makeWidgetTabBarButton (Widget& tabbedLayout, Widget* widget)
    {
        auto* layout = dynamic_cast<TabbedLayout*> (&tabbedLayout);
        return layout != nullptr && layout->getTabBar() != nullptr ? new WidgetTabBarButton (*layout, widget) : nullptr;
    }
}

FloxLayoutLibrary::FloxLayoutLibrary()
{
    addRegistrations (registrations);
    FloxLookAndFeel::tabBarButtonMaker.install (&makeWidgetTabBarButton);
}

FloxLayoutLibrary::~FloxLayoutLibrary()
{
    FloxLookAndFeel::tabBarButtonMaker.remove (&makeWidgetTabBarButton);
    removeRegistrations (registrations);
}

} // namespace flox
