#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

/** The JUCE justification flag word (juce::Justification::Flags) of a Justification element value:
    middleCenter gives verticallyCentred | horizontallyCentred (36), bottomRight bottom | right (18).
    The value must be one of the nine element values; any other gives the flags of middleCenter. */
int justificationToFlags (juce::int64 justification);

/** The value of the first Justification element whose flag word is exactly flags; middleCenter (0)
    when none is. */
juce::int64 flagsToJustification (int flags);

} // namespace zek
