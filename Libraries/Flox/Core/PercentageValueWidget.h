#pragma once

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

/**
    The base of the editors of fractions (sliders, knobs): it accepts any target whose class's default
    value converts to a Percentage.

    A drag sets the value many times unrecorded and once recorded at the end; the first unrecorded
    change keeps the value from before the drag, so that the recorded change goes back to it when
    undone, and the whole drag is one step of the history.
*/
class PercentageValueWidget : public ObjectValueWidget
{
public:
    PercentageValueWidget() = default;
    ~PercentageValueWidget() override;

    /** cls's default instance converts to a Percentage. */
    bool hasTargetClass (zek::Class* cls) override;

    /** The target converted to a Percentage; 0 without a target. */
    double getValue();
    /** When the target is editable, assigns a Percentage of value (clamped to 0..1). recorded: one
        undoable change "Set <target> to <value>" (from the value before the drag, when one was in
        progress); not recorded: applied without history. */
    void setValue (double value, bool recorded);

protected:
    /** Ends a gesture that records nothing: the value kept at its first unrecorded change is let go,
        so that the next gesture keeps its own. */
    void forgetDragStartValue()     { releaseDragStartValue(); }

private:
    zek::Object* dragStartValue = nullptr;
    // The target the start value was taken from: a start value never goes to another target.
    zek::Object* dragStartValueTarget = nullptr;

    void releaseDragStartValue();
};

/** The meta-class "PercentageValueWidget": abstract; "mustBeConvertibleTo" is Percentage. */
class PercentageValueWidgetClass : public zek::CppClassOf<PercentageValueWidget, PercentageValueWidgetClass>
{
public:
    PercentageValueWidgetClass();
};

} // namespace flox
