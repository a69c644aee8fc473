/*
 * Defines the alignment enumeration: the class registers four named values, and an Alignment
 * passes that class's instance to its base.
 */
#include "Flox/Core/Alignment.h"

namespace flox
{

Alignment::Alignment (juce::int64 initialValue)
    : Enumeration (AlignmentClass::getInstance(), initialValue)
{
}

AlignmentClass::AlignmentClass()
{
    reserveElements (4);
    addElement ("stretch", {}, Alignment::stretch);
    addElement ("origin", {}, Alignment::origin);
    addElement ("center", {}, Alignment::center);
    addElement ("end", {}, Alignment::end);
}

} // namespace flox
