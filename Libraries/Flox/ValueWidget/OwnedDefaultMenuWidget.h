#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"

namespace flox
{

//==============================================================================
/**
    A value widget for any object that shows a menu button holding the object's default menu
    (createDefaultMenu): the menu is made anew whenever the widget is shown and whenever its target
    changes, and the previous one goes with the button's pointer. Without a target, or for an object
    that has no menu, the button has none and is dimmed.

    Its content is an OwnedMenuWidget (the variable "widget"). Message thread only.
*/
class OwnedDefaultMenuWidget : public WidgetBasedValueWidget<zek::Object, OwnedMenuWidget>
{
public:
    OwnedDefaultMenuWidget();
    explicit OwnedDefaultMenuWidget (zek::Object* target);
    ~OwnedDefaultMenuWidget() override;

    void initializeContent() override;
    void updateTarget() override;

private:
    void rebuildMenu();
};

/** The meta-class "OwnedDefaultMenuWidget": base "ObjectValueWidget", concrete. */
class OwnedDefaultMenuWidgetClass : public zek::CppClassOf<OwnedDefaultMenuWidget, OwnedDefaultMenuWidgetClass>
{
public:
    OwnedDefaultMenuWidgetClass();
};

} // namespace flox
