#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Zek/Container/ObjectOption.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a group of settings switched on and off together (a zek::Optional): in one
    row, the default widget of each of its variables in their declared order, each attached to its
    own variable. The first variable of an optional is its "enabled" flag, so the row reads: the
    flag's toggle, then the editors of the other settings, which stretch across the row (numeric
    ones stretch in height as well). The row is built again at every target update; without an
    Optional target it holds only "<bad target>".
    Message thread only.
*/
class OptionalDefaultWidget : public StackBasedValueWidget<zek::Optional>
{
public:
    OptionalDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit OptionalDefaultWidget (zek::Optional* target);

    /** The default widget of every variable of target, all but the first stretched horizontally. */
    void fillStack (zek::Optional& target) override;
};

/** The meta-class "OptionalDefaultWidget": base "ValueWidget(Optional)", concrete, no variables. */
class OptionalDefaultWidgetClass : public zek::CppClassOf<OptionalDefaultWidget, OptionalDefaultWidgetClass>
{
public:
    OptionalDefaultWidgetClass() : CppClassOf ({ "ValueWidget(Optional)", false }) {}
};

} // namespace flox
