#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

class TabBarButton;

//==============================================================================
/**
    The menu of a tab: the tab's extra menu (TabBarButton::createExtraMenu) when it has one, then,
    when the tab's widget and tabbed layout are both known, for a widget of the class
    "FileEditionLayout" the secret pop-out command (TabBarButton::popOutCommandMaker), then "Close" and, when the layout holds more
    than one widget, "Close All But This". Where the layout's tabs may not be closed
    (tabsCloseable false), both are hidden entries, offered only while Ctrl and Alt are held down.

    Variables: those of ObjectMenu (its target is the tab). Message thread only.
*/
class TabBarButtonMenu : public Menu<TabBarButton>
{
public:
    TabBarButtonMenu();
    explicit TabBarButtonMenu (TabBarButton* button);
    ~TabBarButtonMenu() override;

    void fill (ObjectMenuBuilder& builder) override;

private:
    zek::OwnedPointer<ObjectMenu> extraMenu;
};

/** The meta-class "TabBarButtonMenu": base "Menu(TabBarButton)". */
class TabBarButtonMenuClass : public zek::CppClassOf<TabBarButtonMenu, TabBarButtonMenuClass>
{
public:
    TabBarButtonMenuClass();
};

} // namespace flox
