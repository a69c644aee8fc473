#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Zek/Atomic/Triggerable.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a Triggerable (an object whose variables include a trigger): a horizontal
    row (margin 2) of the default editors of the target's variables, in their order, the trigger's
    button among them. Every editor after the first stretches horizontally; numeric editors stretch
    both ways.

    The row is made anew at every initialization and target update. Without a Triggerable target it
    shows "<bad target>". Message thread only.
*/
class TriggerableDefaultWidget : public StackBasedValueWidget<zek::Triggerable>
{
public:
    TriggerableDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit TriggerableDefaultWidget (zek::Triggerable* target);
    ~TriggerableDefaultWidget() override;

    /** The default value widget of each variable of target, in order. */
    void fillStack (zek::Triggerable& target) override;
};

/** The meta-class "TriggerableDefaultWidget": base "ValueWidget(Triggerable)", concrete, no variables. */
class TriggerableDefaultWidgetClass : public zek::CppClassOf<TriggerableDefaultWidget, TriggerableDefaultWidgetClass>
{
public:
    TriggerableDefaultWidgetClass() : CppClassOf ({ "ValueWidget(Triggerable)", false }) {}
};

} // namespace flox
