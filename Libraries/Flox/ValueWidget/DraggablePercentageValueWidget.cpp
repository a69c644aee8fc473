#include "Flox/ValueWidget/DraggablePercentageValueWidget.h"

#include "Flox/Utilities/DragSpeedFactor.h"

namespace flox
{

DraggablePercentageValueWidget::~DraggablePercentageValueWidget()
{
    setUnboundedMovement (false);
}

void DraggablePercentageValueWidget::beginDrag (double position)
{
    startValue = getValue();
    lastPosition = position;
    setUnboundedMovement (true);
}

void DraggablePercentageValueWidget::dragTo (double position, const juce::ModifierKeys& modifiers)
{
    const double current = getValue();
    double value = current + (lastPosition - position) * getDragSpeedFactor (modifiers) / 1000.0;

    if (std::abs (value) < 1e-10)
        value = 0.0;

    value = juce::jlimit (0.0, 1.0, value);

    if (value != current)
        setValue (value, false);

    lastPosition = position;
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
            setValue (startValue, false);
            setValue (current, true);
        }
    }

    setUnboundedMovement (false);
}

void DraggablePercentageValueWidget::setUnboundedMovement (bool shouldBeUnbounded)
{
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
