#pragma once

#include "Flox/Core/PercentageValueWidget.h"

namespace flox
{

//==============================================================================
/**
    The base of the percentage editors driven by dragging (faders, knobs, sliders). A gesture runs
    from the press to the release: while it runs, values are written unrecorded, and its end records
    at most one undoable change, from the value at the press to the value at the release.

    Two kinds of gesture:
    - relative (beginRelativeDrag): the value follows changes of a drag coordinate. Moving towards
      smaller coordinates raises the value by 1/1000 of the range per pixel times getDragSpeedFactor
      (0.1 with Shift, 10 with Ctrl, 0.01 with both), clamped to 0..1. While it runs the main mouse
      source moves unbounded (the pointer is hidden and not stopped by the screen edges);
    - direct (beginDirectDrag): the subclass writes the values itself (a slider jumps to the mouse).

    endDrag closes either: cancelled (Alt held at the release), the start value comes back; otherwise
    a value that moved is recorded as one step from the start value. Message thread only.
*/
class DraggablePercentageValueWidget : public PercentageValueWidget
{
public:
    DraggablePercentageValueWidget() = default;
    ~DraggablePercentageValueWidget() override;

    /** Starts a relative gesture: remembers the current value and the coordinate, and lets the
        mouse move unbounded. */
    void beginRelativeDrag (double coordinate);
    /** The relative gesture under the name the frame-strip widgets use. */
    void beginDrag (double coordinate)      { beginRelativeDrag (coordinate); }
    /** Starts a direct gesture: remembers the current value. */
    void beginDirectDrag();
    /** Moves the value by (last coordinate - coordinate) x getDragSpeedFactor / 1000, clamped to 0..1,
        unrecorded; the coordinate becomes the last one. */
    void dragTo (double coordinate, const juce::ModifierKeys& modifiers);
    /** Ends the gesture: cancelled, the start value is written recorded; otherwise a value that moved
        by more than 1e-6 is recorded as one step from the start value. Unbounded movement ends. */
    void endDrag (bool cancel);

    /** The value the running (or last) gesture started from. */
    double getDragStartValue() const noexcept       { return startValue; }
    /** The main mouse source moves unbounded for this widget's relative gesture. */
    bool isMovingUnbounded() const noexcept         { return unbounded; }

private:
    double startValue = 0.0;
    double lastCoordinate = 0.0;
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
