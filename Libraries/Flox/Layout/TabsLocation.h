#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** The side of a tabbed layout that holds its tab bar, or hidden for no tab bar at all. A new value
    holds top. The values are stored in descriptions: never renumbered. */
class TabsLocation : public zek::Enumeration
{
public:
    enum : int { top = 0, bottom = 1, left = 2, right = 3, hidden = 4 };
    explicit TabsLocation (juce::int64 initialValue = top);
};

/** The meta-class "TabsLocation"; its elements carry their names only. */
class TabsLocationClass : public zek::EnumerationClassOf<TabsLocation, TabsLocationClass>
{
public:
    TabsLocationClass();
};

} // namespace flox
