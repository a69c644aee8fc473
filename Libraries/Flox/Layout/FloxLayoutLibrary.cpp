/*
 * Makes the widget classes of the Layout module known under their names for as long as the library
 * object lives. The constructor registers the table of meta-classes, then gives the look-and-feel
 * a function that makes tab buttons; the destructor undoes both steps in reverse. That function,
 * makeWidgetTabBarButton(), runs later, when the look-and-feel calls it, and makes a button only
 * for a tabbed layout with a tab bar. Constructor and destructor share one constant table, so what
 * was added is also what is taken out.
 */
#include "Flox/Layout/FloxLayoutLibrary.h"

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/AutoFoldingStackLayout.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/Layout/CloseTabBarButtonCommand.h"
#include "Flox/Layout/CollapsibleLayout.h"
#include "Flox/Layout/DirectionalButtonsLayout.h"
#include "Flox/Layout/ExpandMode.h"
#include "Flox/Layout/ExpandableLayout.h"
#include "Flox/Layout/FixedLayout.h"
#include "Flox/Layout/GridLayout.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Layout/MultiColumnListLayout.h"
#include "Flox/Layout/ReducibleLayout.h"
#include "Flox/Layout/RotaryLayout.h"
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
    /** In registration order; removal walks it backwards. The comments hold the places of the
        layouts still to come. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<DecoratorLayoutClass>                    ("DecoratorLayout"),
        zek::registerClass<ButtonPopupLayoutClass>                  ("ButtonPopupLayout"),
        zek::registerClass<SeparatorStyleClass>                     ("SeparatorStyle"),
        zek::registerClass<ToolsAndContentLayoutClass>              ("ToolsAndContentLayout"),
        zek::registerClass<ViewportLayoutClass>                     ("ViewportLayout"),
        zek::registerClass<WidgetSlotClass>                         ("WidgetSlot"),
        zek::registerClass<WidgetOverlayClass>                      ("WidgetOverlay"),
        zek::registerClass<LabelPositionClass>                      ("LabelPosition"),
        zek::registerClass<LabelLayoutClass>                        ("LabelLayout"),
        zek::registerClass<LabeledDefaultValueWidgetClass>          ("LabeledDefaultValueWidget"),
        zek::registerClass<ExpandModeClass>                         ("ExpandMode"),
        zek::registerClass<SplitLayoutClass>                        ("SplitLayout"),
        zek::registerClass<CollapsibleLayoutClass>                  ("CollapsibleLayout"),
        zek::registerClass<ExpandableLayoutClass>                   ("ExpandableLayout"),
        zek::registerClass<ReducibleLayoutClass>                    ("ReducibleLayout"),
        zek::registerClass<VectorLayoutClass>                       ("VectorLayout"),
        zek::registerClass<TabBarButtonClass>                       ("TabBarButton"),
        zek::registerClass<WidgetTabBarButtonClass>                 ("WidgetTabBarButton"),
        zek::registerClass<CloseTabBarButtonCommandClass>           ("CloseTabBarButtonCommand"),
        zek::registerClass<CloseAllButThisTabBarButtonCommandClass> ("CloseAllButThisTabBarButtonCommand"),
        zek::registerClass<TabBarButtonMenuClass>                   ("TabBarButtonMenu"),
        zek::registerClass<TabsLocationClass>                       ("TabsLocation"),
        zek::registerClass<TabbedLayoutClass>                       ("TabbedLayout"),
        zek::registerClass<StackLayoutClass>                        ("StackLayout"),
        zek::registerClass<AutoFoldingStackLayoutClass>             ("AutoFoldingStackLayout"),
        zek::registerClass<DirectionalButtonsLayoutClass>           ("DirectionalButtonsLayout"),
        zek::registerClass<MultiColumnListLayoutClass>              ("MultiColumnListLayout"),
        zek::registerClass<GridLayoutClass>                         ("GridLayout"),
        zek::registerClass<FixedLayoutClass>                        ("FixedLayout"),
        zek::registerClass<GroupLayoutClass>                        ("GroupLayout"),
        zek::registerClass<RotaryLayoutClass>                       ("RotaryLayout"),
    };

    /** The look-and-feel's tab buttons: one for a child of a tabbed layout that has its tab bar. */
    juce::TabBarButton* makeWidgetTabBarButton (Widget& tabbedLayout, Widget* widget)
    {
        // The parameter is a plain Widget, so the cast checks its type at run time;
        // WidgetTabBarButton needs the TabbedLayout itself.
        auto* layout = dynamic_cast<TabbedLayout*> (&tabbedLayout);
        // Null for another kind of widget or a layout without a tab bar, so the caller must be
        // ready for no button. Otherwise the button comes from new and nothing here keeps it: the
        // caller has to take it over. The widget is handed on unchecked, null included.
        return layout != nullptr && layout->getTabBar() != nullptr ? new WidgetTabBarButton (*layout, widget) : nullptr;
    }
}

FloxLayoutLibrary::FloxLayoutLibrary()
{
    // Several meta-classes name their base by string, such as "CollapsibleLayout" for
    // ExpandableLayout and "VectorLayout" for GridLayout. In the table those bases stand above the
    // classes that name them; keep that order when adding a class.
    addRegistrations (registrations);
    // From here on the look-and-feel, which belongs to Core, can make buttons of a class defined
    // in Layout.
    FloxLookAndFeel::tabBarButtonMaker.install (&makeWidgetTabBarButton);
}

FloxLayoutLibrary::~FloxLayoutLibrary()
{
    // The hook goes first, so no tab button is made through it while the classes are being taken
    // out. The function must be the one given to install().
    FloxLookAndFeel::tabBarButtonMaker.remove (&makeWidgetTabBarButton);
    removeRegistrations (registrations);
}

} // namespace flox
