#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Atomic/Trigger.h"

namespace flox
{

/**
    The base of the widgets that fire a trigger (buttons). Its targets are exactly Trigger; a target of
    another class counts as no target.
*/
class TriggerValueWidget : public ValueWidget<zek::Trigger>
{
public:
    TriggerValueWidget() = default;

    /** cls is Trigger. */
    bool hasTargetClass (zek::Class* cls) override;
    /** The target resolves and derives from Trigger. */
    bool hasTarget() override;

    /** Fires the target as one undoable change: "<trigger> <owner>" when the target has an owner, else
        "Trig <trigger>". The widget and the target's owners are kept alive meanwhile, so a trigger
        whose handler deletes them does not pull the ground from under the call. Nothing without a
        target. */
    void trigTarget();
};

/** The meta-class "TriggerValueWidget": abstract, base "ValueWidget(Trigger)". */
class TriggerValueWidgetClass : public zek::CppClassOf<TriggerValueWidget, TriggerValueWidgetClass>
{
public:
    TriggerValueWidgetClass() : CppClassOf ({ "ValueWidget(Trigger)", true }) {}
};

} // namespace flox
