/*
 * Ties the enumeration value to its meta-class, which registers the five tab bar positions by name
 * in value order, from 0 for top to 4 for hidden.
 */
#include "Flox/Layout/TabsLocation.h"

namespace flox
{

TabsLocation::TabsLocation (juce::int64 initialValue)
    : Enumeration (TabsLocationClass::getInstance(), initialValue)
{
}

TabsLocationClass::TabsLocationClass()
{
    reserveElements (5);
    addElement ("top", {}, TabsLocation::top);
    addElement ("bottom", {}, TabsLocation::bottom);
    addElement ("left", {}, TabsLocation::left);
    addElement ("right", {}, TabsLocation::right);
    addElement ("hidden", {}, TabsLocation::hidden);
}

} // namespace flox
