/*
 * Builds ExpandMode values from a stored integer and gives the three integers their names in the
 * meta-class.
 */
#include "Flox/Layout/ExpandMode.h"

namespace flox
{

ExpandMode::ExpandMode (juce::int64 initialValue)
    : Enumeration (ExpandModeClass::getInstance(), initialValue)
{
}

ExpandModeClass::ExpandModeClass()
{
    reserveElements (3);
    addElement ("none", {}, ExpandMode::none);
    addElement ("first", {}, ExpandMode::first);
    addElement ("second", {}, ExpandMode::second);
}

} // namespace flox
