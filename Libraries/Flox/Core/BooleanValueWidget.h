#pragma once

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

/**
    The base of the editors of on/off values: it accepts any target whose class's default value
    converts to a Boolean, reads the target as a Boolean and writes one through the accessor.
*/
class BooleanValueWidget : public ObjectValueWidget
{
public:
    BooleanValueWidget() = default;

    /** cls's default instance converts to a Boolean. */
    bool hasTargetClass (zek::Class* cls) override;

    /** The target converted to a Boolean; false without a target. */
    bool getValue();
    /** With a target: assigns a Boolean of that value through the accessor, described "Enable " or
        "Disable " followed by the target's name. */
    void setValue (bool shouldBeOn);
};

/** The meta-class "BooleanValueWidget": abstract; "mustBeConvertibleTo" and "target" are Boolean. */
class BooleanValueWidgetClass : public zek::CppClassOf<BooleanValueWidget, BooleanValueWidgetClass>
{
public:
    BooleanValueWidgetClass();
};

} // namespace flox
