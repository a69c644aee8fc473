/*
 * Reads and writes an on/off target through a temporary Boolean, so the target's own class may
 * differ as long as it converts. Both directions look the target up afresh and do nothing without
 * one.
 */
#include "Flox/Core/BooleanValueWidget.h"

#include "Zek/Atomic/Boolean.h"

namespace flox
{

bool BooleanValueWidget::hasTargetClass (zek::Class* cls)
{
    if (cls == nullptr)
        return false;

    // Convertibility is asked of an instance, so a class without a default object is refused.
    auto* defaultValue = cls->getDefaultObject();
    return defaultValue != nullptr && defaultValue->isConvertibleToClass (zek::BooleanClass::getInstance());
}

bool BooleanValueWidget::getValue()
{
    auto* target = getTarget();

    if (target == nullptr)
        return false;

    zek::Boolean value;
    target->convertTo (value);
    return value.getValue();
}

void BooleanValueWidget::setValue (bool shouldBeOn)
{
    if (getTarget() == nullptr)
        return;

    const zek::Boolean value (shouldBeOn);
    assignToTarget (value, (shouldBeOn ? "Enable " : "Disable ") + getTargetName (false), nullptr);
}

BooleanValueWidgetClass::BooleanValueWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", true, { { "mustBeConvertibleTo", "Boolean" }, { "target", "Boolean" } } })
{
}

} // namespace flox
