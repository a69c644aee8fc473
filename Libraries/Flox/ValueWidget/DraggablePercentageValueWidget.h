#pragma once

#include "Flox/Core/PercentageValueWidget.h"

namespace flox
{

//==============================================================================
/**
    The base of the percentage editors driven by dragging (faders, knobs, sliders): it turns changes
    of a drag position into value changes. Moving towards smaller positions raises the value by
    1/1000 of the range per pixel times getDragSpeedFactor (0.1 with Shift, 10 with Ctrl, 0.01 with both),
    clamped to 0..1; the whole drag is one undoable step, and a cancelled drag restores the value it
    started from.

    While a drag runs the main mouse source moves unbounded (the pointer is not stopped by the screen
    edges). Message thread only.
*/
class DraggablePercentageValueWidget : public PercentageValueWidget
{
public:
    DraggablePercentageValueWidget() = default;
    ~DraggablePercentageValueWidget() override;

    /** Remembers the current value and position, and lets the mouse move unbounded. */
    void beginDrag (double position);
    /** Moves the value by (last position - position) x getDragSpeedFactor / 1000, clamped to 0..1, unrecorded. */
    void dragTo (double position, const juce::ModifierKeys& modifiers);
    /** Ends the drag: cancelled, the start value comes back (recorded); otherwise a value that moved
        is recorded as one step from the start value. */
    void endDrag (bool cancel);

private:
    double startValue = 0.0;
    double lastPosition = 0.0;
    bool unbounded = false;

    void setUnboundedMovement (bool shouldBeUnbounded);
};

/** The meta-class "DraggablePercentageValueWidget": abstract; base "PercentageValueWidget";
    "target" = Percentage. */
class DraggablePercentageValueWidgetClass : public zek::CppClassOf<DraggablePercentageValueWidget, DraggablePercentageValueWidgetClass>
{
public:
    DraggablePercentageValueWidgetClass();
};

} // namespace flox
