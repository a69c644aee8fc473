#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** Where a widget's component sits inside the bounds its layout grants it, along one axis:
    stretched over the whole length, at its start, centred, or at its end.
    A new value holds stretch. The values are stored in descriptions and sent to peers: never
    renumbered. */
class Alignment : public zek::Enumeration
{
public:
    enum : int { stretch = 0, origin = 1, center = 2, end = 3 };
    explicit Alignment (juce::int64 initialValue = stretch);
};

/** The meta-class "Alignment"; its elements carry their names only (no captions, no description). */
class AlignmentClass : public zek::EnumerationClassOf<Alignment, AlignmentClass>
{
public:
    AlignmentClass();
};

} // namespace flox
