#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** A side of a rectangle, clockwise from the top.
    A new value holds top. The values are stored in descriptions and sent to peers: never
    renumbered. */
class Direction : public zek::Enumeration
{
public:
    enum : int { top = 0, right = 1, bottom = 2, left = 3 };
    explicit Direction (juce::int64 initialValue = top);
};

/** The meta-class "Direction"; its elements carry their names only (no captions, no description). */
class DirectionClass : public zek::EnumerationClassOf<Direction, DirectionClass>
{
public:
    DirectionClass();
};

} // namespace flox
