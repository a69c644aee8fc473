/*
 * Registers the four fill directions under their names, each bound to its explicit constant, so
 * the order of the calls does not decide the numbers.
 */
#include "Flox/ValueWidget/SliderOrientation.h"

namespace flox
{

SliderOrientation::SliderOrientation (juce::int64 initialValue)
    : Enumeration (SliderOrientationClass::getInstance(), initialValue)
{
}

SliderOrientationClass::SliderOrientationClass()
{
    reserveElements (4);
    addElement ("leftToRight", {}, SliderOrientation::leftToRight);
    addElement ("bottomToTop", {}, SliderOrientation::bottomToTop);
    addElement ("rightToLeft", {}, SliderOrientation::rightToLeft);
    addElement ("topToBottom", {}, SliderOrientation::topToBottom);
}

} // namespace flox
