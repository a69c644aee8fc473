#pragma once

#include "Flox/ValueWidget/MenuDefaultWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A menu button that owns its menu: layouts and tables put one into an interface, and a saved
    interface carries the menu with the button. Setting "menu" aims the button at the new menu and
    names its class as the widget's documentation class; removing the menu keeps the last target
    until another menu is set.

    Variables, after those of LegacyWidget: menu, style. Message thread only.
*/
class OwnedMenuWidget : public MenuDefaultWidget
{
public:
    OwnedMenuWidget();
    /** Takes menu (a new, uncounted one, or one the caller gives up) into "menu". */
    explicit OwnedMenuWidget (ObjectMenu* menu);
    ~OwnedMenuWidget() override;

    zek::OwnedPointer<ObjectMenu> menu;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Leaves the parent and the target (observation included) before the widget goes. */
    void destroy() override;

private:
    void aimAtMenu();
};

/** The meta-class "OwnedMenuWidget": base "LegacyWidget", concrete; menu and style. */
class OwnedMenuWidgetClass : public zek::CppClassOf<OwnedMenuWidget, OwnedMenuWidgetClass>
{
public:
    OwnedMenuWidgetClass();
};

} // namespace flox
