/*
 * Ties the enumeration's names to its numeric values in the meta-class instance that each unit
 * value is constructed with.
 */
#include "Flox/Core/UICoordinatesUnit.h"

namespace flox
{

UICoordinatesUnit::UICoordinatesUnit (juce::int64 initialValue)
    : Enumeration (UICoordinatesUnitClass::getInstance(), initialValue)
{
}

UICoordinatesUnitClass::UICoordinatesUnitClass()
{
    reserveElements (2);
    addElement ("pixels", {}, UICoordinatesUnit::pixels);
    addElement ("percent", {}, UICoordinatesUnit::percent);
}

} // namespace flox
