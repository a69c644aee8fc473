#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** Which side of a split a double-click on its bar collapses: none, first or second.
    A new value holds none. The values are stored in descriptions: never renumbered. */
class ExpandMode : public zek::Enumeration
{
public:
    enum : int { none = 0, first = 1, second = 2 };
    explicit ExpandMode (juce::int64 initialValue = none);
};

/** The meta-class "ExpandMode"; its elements carry their names only. */
class ExpandModeClass : public zek::EnumerationClassOf<ExpandMode, ExpandModeClass>
{
public:
    ExpandModeClass();
};

} // namespace flox
