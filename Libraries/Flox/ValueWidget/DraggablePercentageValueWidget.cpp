/*
 * Runs a drag gesture on a value between 0 and 1 and sees that it leaves at most one undo step. A
 * begin method stores the start value, the moves write unrecorded values, and endDrag() settles
 * the result against that start value.
 */
#include "Flox/ValueWidget/DraggablePercentageValueWidget.h"

#include "Flox/Utilities/DragSpeedFactor.h"

namespace flox
{

DraggablePercentageValueWidget::~DraggablePercentageValueWidget()
{
    setUnboundedMovement (false);
}

void DraggablePercentageValueWidget::beginRelativeDrag (double coordinate)
{
    startValue = getValue();
    lastCoordinate = coordinate;
    setUnboundedMovement (true);
}

void DraggablePercentageValueWidget::beginDirectDrag()
{
    startValue = getValue();
}

void DraggablePercentageValueWidget::dragTo (double coordinate, const juce::ModifierKeys& modifiers)
{
    const double current = getValue();
    // At a speed factor of 1, moving from 200 to 150 adds 50 / 1000 = 0.05.
    double value = current + (lastCoordinate - coordinate) * getDragSpeedFactor (modifiers) / 1000.0;

    // Turns tiny rounding remainders into an exact 0.
    if (std::abs (value) < 1e-10)
        value = 0.0;

    value = juce::jlimit (0.0, 1.0, value);

    if (value != current)
        setValue (value, false);

    // Updated even when the value is clamped, so a drag past the limit responds as soon as it
    // turns back.
    lastCoordinate = coordinate;
}

void DraggablePercentageValueWidget::endDrag (bool cancel)
{
    if (cancel)
    {
        setValue (startValue, true);
    }
    else
    {
        const double current = getValue();

        if (std::abs (current - startValue) > 1e-6)
        {
            // Going back to the start value unrecorded makes the recorded write below span the
            // whole gesture.
            setValue (startValue, false);
            setValue (current, true);
        }
        else
        {
            // Nothing is recorded: the value kept at the gesture's first unrecorded change must not
            // become the undo point of a later gesture.
            forgetDragStartValue();
        }
    }

    setUnboundedMovement (false);
}

void DraggablePercentageValueWidget::setUnboundedMovement (bool shouldBeUnbounded)
{
    // This makes repeated calls harmless, such as ending a direct drag that never switched the
    // mode on.
    if (unbounded == shouldBeUnbounded)
        return;

    unbounded = shouldBeUnbounded;

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        juce::Desktop::getInstance().getMainMouseSource().enableUnboundedMouseMovement (shouldBeUnbounded);
}

DraggablePercentageValueWidgetClass::DraggablePercentageValueWidgetClass()
    : CppClassOf ({ "PercentageValueWidget", true, { { "target", "Percentage" } } })
{
}

} // namespace flox
