#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** The direction in which a slider fills as its value grows: leftToRight, bottomToTop, rightToLeft
    or topToBottom. A new value holds leftToRight. The values are stored in descriptions: never
    renumbered. */
class SliderOrientation : public zek::Enumeration
{
public:
    enum : int { leftToRight = 0, bottomToTop = 1, rightToLeft = 2, topToBottom = 3 };
    explicit SliderOrientation (juce::int64 initialValue = leftToRight);
};

/** The meta-class "SliderOrientation": base "Enumeration"; its elements carry their names only. */
class SliderOrientationClass : public zek::EnumerationClassOf<SliderOrientation, SliderOrientationClass>
{
public:
    SliderOrientationClass();
};

} // namespace flox
