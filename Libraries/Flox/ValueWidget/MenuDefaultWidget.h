#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"
#include "Zek/Atomic/AsyncTrigger.h"

namespace flox
{

//==============================================================================
/**
    The default widget of a menu: an icon button that opens its target menu as a popup under itself.

    The button is enabled (isEditable) while it has a menu and the menu is enabled (ObjectMenu::isEnabled:
    enabled, with an editable target). A change of the menu's own "enabled" takes effect at once; a
    change of anything else the answer read (the menu's target, that target's editability) is followed
    through the editability declarator and takes effect one service cycle later, when the enablement
    trigger is delivered. A disabled button is drawn dimmed and clicks do nothing.

    The style is an ImageButtonStyle with background whose icon is the menu's icon (ObjectMenu::getIconPath).
    Variables, after those of ObjectValueWidget: style. Message thread only.
*/
class MenuDefaultWidget : public ButtonBasedValueWidget<ValueWidget<ObjectMenu>>
{
public:
    MenuDefaultWidget();
    ~MenuDefaultWidget() override;

    /** The trigger that postpones the enablement update to the next service cycle. */
    zek::AsyncTrigger enablementTrigger;

    //==============================================================================
    /** The button's initialization, the menu's icon into an image style, then the enablement. */
    void initializeContent() override;
    /** Opens the menu as a popup under the button (even for a single entry), keeping this widget's
        and the enclosing widget's owners alive meanwhile; when it closes, mouseOver follows the mouse. */
    void clicked() override;
    /** Delivers the enablement trigger, then the button's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** A change of the menu's "enabled": the enablement at once. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** The enablement, the menu's icon into an image style, and a repaint. */
    void updateTarget() override;
    /** Fires the enablement trigger only. */
    void editabilityChanged (bool editable) override;

    /** isEditable = a menu is attached and enabled; the variables read are declared anew. */
    void updateEnablement();

    /** Whether a popup opened by clicked() is still open. */
    bool isShowingPopup() const noexcept        { return popupOpen; }

private:
    void setIconFromMenu();

    zek::TargetEditabilityInvalidator editabilityDeclarator { *this };
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    bool popupOpen = false;
};

/** The meta-class "MenuDefaultWidget": base "ValueWidget(ObjectMenu)", concrete; style. */
class MenuDefaultWidgetClass : public zek::CppClassOf<MenuDefaultWidget, MenuDefaultWidgetClass>
{
public:
    MenuDefaultWidgetClass();
};

} // namespace flox
