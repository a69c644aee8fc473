#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** How a tool bar is set off from the content next to it: none, singleLine or gradient.
    A new value holds none. The values are stored in descriptions: never renumbered. */
class SeparatorStyle : public zek::Enumeration
{
public:
    enum : int { none = 0, singleLine = 1, gradient = 2 };
    explicit SeparatorStyle (juce::int64 initialValue = none);
};

/** The meta-class "SeparatorStyle"; its elements carry their names only. */
class SeparatorStyleClass : public zek::EnumerationClassOf<SeparatorStyle, SeparatorStyleClass>
{
public:
    SeparatorStyleClass();
};

} // namespace flox
