/*
 * Shows the current element's icon on a button and keeps a stack of element buttons ready as its
 * popup. initializeContent makes the stack and puts it in buttons; that change comes back through
 * variableChanged, which hands the stack to the layout as popup content. Afterwards updateTarget
 * passes a new target on to the stack, and targetChanged refreshes the icon.
 */
#include "Flox/ValueWidget/EnumerationButtonPopupWidget.h"

#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/EnumerationElements.h"

namespace flox
{

EnumerationButtonPopupWidget::EnumerationButtonPopupWidget()
{
    buttons.setParent (this);

    // A layout made by code takes other values than its class declares; without a style it would
    // not be drawn at all.
    widget.direction.setValue (Direction::left);
    widget.openInsideCurrentWindow.setValue (true);
    widget.style.set (new ImageButtonStyle(), false);
}

EnumerationButtonPopupWidget::~EnumerationButtonPopupWidget()
{
    // buttons is destroyed before the inherited widget, so the layout must drop its reference to
    // the stack first.
    widget.popupContent.set (nullptr, false);
}

void EnumerationButtonPopupWidget::initializeContent()
{
    auto* stack = new EnumerationButtonStackWidget();

    if (auto* target = getTypedTarget())
        stack->setTarget (target, true);

    buttons.set (stack, true);
    WidgetBasedValueWidget::initializeContent();
}

void EnumerationButtonPopupWidget::deinitializeContent()
{
    // An open popup would keep showing the stack, still editing the value, once the widget is gone.
    widget.closePopup();
    // The notification runs variableChanged with a null stack, which empties popupContent too.
    buttons.set (nullptr, true);
    WidgetBasedValueWidget::deinitializeContent();
}

void EnumerationButtonPopupWidget::updateTarget()
{
    // Null until initializeContent has run. A null target is passed on as well, so the stack does
    // not keep the old one.
    if (auto* stack = buttons.get())
        stack->setTarget (getTypedTarget(), true);

    WidgetBasedValueWidget::updateTarget();
}

void EnumerationButtonPopupWidget::targetChanged()
{
    auto* target = getTypedTarget();
    auto* style = widget.style.get();
    auto* enumerationClass = target != nullptr ? target->getEnumerationClass() : nullptr;

    // Without an enumeration class the button keeps the icon it had.
    if (enumerationClass == nullptr || style == nullptr)
        return;

    style->setContent (getEnumerationElementIcon (*enumerationClass, (int) target->getValue()));
    widget.repaint();
}

void EnumerationButtonPopupWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a change of the pointer itself counts here; one reported for another object goes to the
    // base.
    if (&variable == &buttons && &changedObject == &buttons)
    {
        auto* stack = buttons.get();

        if (stack != nullptr)
            if (auto* target = getTypedTarget())
                stack->setTarget (target, true);

        widget.popupContent.set (stack, true);
        return;
    }

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

//==============================================================================
EnumerationButtonPopupWidgetClass::EnumerationButtonPopupWidgetClass()
    : CppClassOf ({ "ValueWidget(Enumeration)", false, {},
                    { ZEK_VARIABLE (EnumerationButtonPopupWidget, buttons, "OwnedPointer(EnumerationButtonStackWidget)", false) } })
{
}

} // namespace flox
