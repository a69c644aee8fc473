#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** The side of a widget on which its text label sits. A new value holds the first element, top, as
    every enumeration made by its class; layouts give their labels left themselves.
    The values are stored in descriptions: never renumbered. */
class LabelPosition : public zek::Enumeration
{
public:
    enum : int { top = 0, left = 1, bottom = 2, right = 3 };
    explicit LabelPosition (juce::int64 initialValue = top);

    /** The value, with anything that is not an element read as left. */
    int getPosition() const noexcept;
    /** Whether the label sits beside the content (left or right) rather than above or below it. */
    bool isBeside() const noexcept      { const auto p = getPosition(); return p == left || p == right; }
};

/** The meta-class "LabelPosition"; its elements carry their names only. */
class LabelPositionClass : public zek::EnumerationClassOf<LabelPosition, LabelPositionClass>
{
public:
    LabelPositionClass();
};

} // namespace flox
