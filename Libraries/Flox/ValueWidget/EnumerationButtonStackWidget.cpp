/*
 * Keeps one Boolean per enumeration element and shows it as a toggle button, with the element's
 * position standing for the value. rebuildButtons makes the Booleans and buttons for the current
 * target. After that, changes run in two directions: targetChanged turns on the Boolean at the
 * value's position, and a toggled Boolean reaches updateExclusively through variableChanged, which
 * clears the others and writes the target. The silent state held during that pass keeps its own
 * writes from starting another.
 */
#include "Flox/ValueWidget/EnumerationButtonStackWidget.h"

#include "Flox/Utilities/ButtonStyle.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"
#include "Flox/ValueWidget/EnumerationElements.h"

namespace flox
{

EnumerationButtonStackWidget::EnumerationButtonStackWidget()
{
    enumerationValues.setParent (this);
    // A toggled Boolean is a child of the vector; its change has to be passed up for
    // variableChanged to see it.
    enumerationValues.setFlag (zek::Object::propagateChildrenChanges);
}

EnumerationButtonStackWidget::~EnumerationButtonStackWidget() = default;

void EnumerationButtonStackWidget::rebuildButtons()
{
    // The buttons work on the Booleans, so they go before the vector is emptied.
    widget.clearWidgets();
    enumerationValues.clear (false);

    auto* target = getTypedTarget();
    auto* enumerationClass = target != nullptr ? target->getEnumerationClass() : nullptr;

    if (enumerationClass == nullptr)
        return;

    const int n = enumerationClass->getNumElements();
    enumerationValues.resize (n, false);

    for (int i = 0; i < n; ++i)
    {
        auto* button = instantiateValueWidget (BooleanDefaultWidgetClass::getInstance(), enumerationValues.getElement (i), this);

        // The Boolean stays, so later positions still match their elements.
        if (button == nullptr)
            continue;

        if (auto* booleanWidget = dynamic_cast<BooleanDefaultWidget*> (button))
            if (auto* style = booleanWidget->style.get())
            {
                style->setContent (getEnumerationElementIcon (*enumerationClass, i));
                style->customTooltip.setValue (getEnumerationElementCaption (*enumerationClass, i));
            }

        widget.addWidget (button, true);
    }

    // Through the exclusive update, which writes the value it already has.
    if (juce::isPositiveAndBelow (target->getValue(), (juce::int64) n))
        if (auto* on = dynamic_cast<zek::Boolean*> (enumerationValues.getElement ((int) target->getValue())))
            on->setValue (true);
}

void EnumerationButtonStackWidget::initializeContent()
{
    widget.editable.setValue (false);
    rebuildButtons();
    WidgetBasedValueWidget::initializeContent();
}

void EnumerationButtonStackWidget::deinitializeContent()
{
    // The Booleans stay until rebuildButtons replaces them at the next showing.
    widget.clearWidgets();
    WidgetBasedValueWidget::deinitializeContent();
}

void EnumerationButtonStackWidget::updateTarget()
{
    // Comes first because targetChanged indexes enumerationValues, which must match the new class.
    rebuildButtons();
    // The new target's changes must reach targetChanged, as they do for every value widget.
    synchronizeTarget();
}

void EnumerationButtonStackWidget::targetChanged()
{
    auto* target = getTypedTarget();

    // The test uses the 64-bit value, before the cast to int, so a large value cannot wrap round
    // to a valid position.
    if (target == nullptr || ! juce::isPositiveAndBelow (target->getValue(), (juce::int64) enumerationValues.getNumElements()))
        return;

    // The exclusive update turns the others off.
    if (auto* on = dynamic_cast<zek::Boolean*> (enumerationValues.getElement ((int) target->getValue())))
        on->setValue (true);
}

void EnumerationButtonStackWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &enumerationValues)
    {
        updateExclusively (changedObject);
        return;
    }

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

void EnumerationButtonStackWidget::updateExclusively (zek::Object& changedObject)
{
    // The setValue calls below report back here; this return ends that recursion.
    if (isInSilentUpdate())
        return;

    const zek::ScopedLoadingState silent (*this);
    auto* target = getTypedTarget();

    for (int i = 0; i < enumerationValues.getNumElements(); ++i)
    {
        auto* value = dynamic_cast<zek::Boolean*> (enumerationValues.getElement (i));

        if (value == nullptr)
            continue;

        // With three elements, turning on the third writes false, false, true to the Booleans and
        // 2 to the target. Turning it off again makes this false for each element, so the target
        // is not written.
        const bool on = value == &changedObject && value->getValue();
        value->setValue (on);

        if (on && target != nullptr)
            target->setValue (i);
    }
}

//==============================================================================
EnumerationButtonStackWidgetClass::EnumerationButtonStackWidgetClass()
    : CppClassOf ({ "ValueWidget(Enumeration)", false, {},
                    { ZEK_VARIABLE (EnumerationButtonStackWidget, widget, "StackLayout", false),
                      ZEK_VARIABLE (EnumerationButtonStackWidget, enumerationValues, "OwnedVector(Boolean)", false) } })
{
}

} // namespace flox
