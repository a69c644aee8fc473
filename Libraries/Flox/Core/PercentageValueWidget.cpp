/*
 * Treats any target convertible to a Percentage as a fraction, and folds the unrecorded steps of a
 * drag and its final recorded one into a single change by holding a counted backup in between.
 */
#include "Flox/Core/PercentageValueWidget.h"

#include "Zek/Atomic/Percentage.h"

namespace flox
{

PercentageValueWidget::~PercentageValueWidget()
{
    releaseDragStartValue();
}

bool PercentageValueWidget::hasTargetClass (zek::Class* cls)
{
    if (cls == nullptr)
        return false;

    auto* defaultValue = cls->getDefaultObject();
    return defaultValue != nullptr && defaultValue->isConvertibleToClass (zek::PercentageClass::getInstance());
}

double PercentageValueWidget::getValue()
{
    auto* target = getTarget();

    if (target == nullptr)
        return 0.0;

    zek::Percentage value;
    target->convertTo (value);
    return value.getValue();
}

void PercentageValueWidget::setValue (double newValue, bool recorded)
{
    if (! isTargetEditable())
        return;

    const zek::Percentage value (newValue);

    if (! recorded)
    {
        // Only the first step of a drag takes a backup, and it must do so before assigning.
        // Dragging from 0.2 through 0.3 and 0.5 to a recorded 0.6 keeps 0.2, so undo returns
        // there.
        if (dragStartValue == nullptr || dragStartValueTarget != getTarget())
        {
            releaseDragStartValue();
            dragStartValue = retainTargetBackup();
            dragStartValueTarget = getTarget();
        }

        assignToTarget (value, {}, nullptr);
        return;
    }

    // Without the start value the recorded change would run from the last unrecorded step, and its
    // undo would leave the value where the drag had brought it.
    assignToTarget (value, getSetDescription (value), dragStartValueTarget == getTarget() ? dragStartValue : nullptr);
    // Released only after the assignment has read it; a backup left from another target goes too.
    releaseDragStartValue();
}

void PercentageValueWidget::releaseDragStartValue()
{
    dragStartValueTarget = nullptr;

    if (auto* start = std::exchange (dragStartValue, nullptr))
        start->releaseReference (true);
}

PercentageValueWidgetClass::PercentageValueWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", true, { { "mustBeConvertibleTo", "Percentage" } } })
{
}

} // namespace flox
