#include "Flox/ValueWidget/OwnedMenuWidget.h"

namespace flox
{

OwnedMenuWidget::OwnedMenuWidget()
{
    menu.setParent (this);
}

OwnedMenuWidget::OwnedMenuWidget (ObjectMenu* initialMenu)
    : OwnedMenuWidget()
{
    menu.set (initialMenu, false);
    aimAtMenu();
}

OwnedMenuWidget::~OwnedMenuWidget() = default;

void OwnedMenuWidget::aimAtMenu()
{
    if (auto* heldMenu = menu.get())
    {
        documentationClass.setClass (heldMenu->getClass(), zek::Notify::yes);
        setTarget (heldMenu, true);
    }
}

void OwnedMenuWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a new menu in the pointer re-aims the button, not a change inside the menu.
    if (&variable == &menu && &changedObject == &menu)
        aimAtMenu();

    MenuDefaultWidget::variableChanged (variable, changedObject);
}

void OwnedMenuWidget::destroy()
{
    // Nothing above hears of the target leaving a widget that is going.
    setParent (nullptr);
    clearTarget (true);
    MenuDefaultWidget::destroy();
}

//==============================================================================
OwnedMenuWidgetClass::OwnedMenuWidgetClass()
    : CppClassOf ({ "LegacyWidget", false, {},
                    { ZEK_VARIABLE (OwnedMenuWidget, menu, "OwnedPointer(ObjectMenu)", false),
                      ZEK_VARIABLE (OwnedMenuWidget, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
