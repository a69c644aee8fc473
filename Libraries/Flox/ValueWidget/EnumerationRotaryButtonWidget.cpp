/*
 * Keeps one button's icon in step with an enumeration value and moves the value on at each click.
 * Every route that can change the shown element, namely initialization, a new target and a change
 * of the target, passes through updateIcon. A click only writes the value and leaves the icon to
 * targetChanged.
 */
#include "Flox/ValueWidget/EnumerationRotaryButtonWidget.h"

#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/EnumerationElements.h"

namespace flox
{

EnumerationRotaryButtonWidget::EnumerationRotaryButtonWidget()
{
    // updateIcon fills an existing style and creates none, so the style has to be there before the
    // first update.
    style.set (new ImageButtonStyle(), false);
}

EnumerationRotaryButtonWidget::~EnumerationRotaryButtonWidget() = default;

void EnumerationRotaryButtonWidget::updateIcon()
{
    auto* s = style.get();
    auto* target = getTypedTarget();

    if (s == nullptr || target == nullptr)
        return;

    if (auto* enumerationClass = target->getEnumerationClass())
        s->setContent (getEnumerationElementIcon (*enumerationClass, (int) target->getValue()));
}

void EnumerationRotaryButtonWidget::initializeContent()
{
    updateIcon();
    ButtonBasedValueWidget::initializeContent();
    isEditable.setValue (isTargetEditable());
}

void EnumerationRotaryButtonWidget::updateTarget()
{
    updateIcon();
    ButtonBasedValueWidget::updateTarget();
}

void EnumerationRotaryButtonWidget::targetChanged()
{
    updateIcon();
}

void EnumerationRotaryButtonWidget::clicked()
{
    auto* target = getTypedTarget();
    auto* enumerationClass = target != nullptr ? target->getEnumerationClass() : nullptr;

    if (enumerationClass == nullptr || enumerationClass->getNumElements() <= 0)
        return;

    // A value below 0 names no element either: it steps into the list as well.
    const juce::int64 n = enumerationClass->getNumElements();
    // The second modulo is for negative values, since C++ remainders keep the sign. With n = 3,
    // value 2 gives 0, and -5 gives -4 % 3 = -1, then 2.
    target->setValue (((target->getValue() + 1) % n + n) % n);
}

//==============================================================================
EnumerationRotaryButtonWidgetClass::EnumerationRotaryButtonWidgetClass()
    : CppClassOf ({ "ValueWidget(Enumeration)", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (EnumerationRotaryButtonWidget, style, "OwnedPointer(ButtonStyle)", false,
                                    { { "default", "=> 'ImageButtonStyle void" } }) } })
{
}

} // namespace flox
