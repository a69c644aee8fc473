#include "Zek/Standard/JustificationFlags.h"

namespace zek
{

namespace
{
    // Indexed by the Justification element value: the element order is the order of this table.
    constexpr int flagsOfElement[] =
    {
        36,     // middleCenter: verticallyCentred | horizontallyCentred
        33,     // middleLeft:   verticallyCentred | left
        34,     // middleRight:  verticallyCentred | right
        12,     // topCenter:    top | horizontallyCentred
         9,     // topLeft:      top | left
        10,     // topRight:     top | right
        20,     // bottomCenter: bottom | horizontallyCentred
        17,     // bottomLeft:   bottom | left
        18      // bottomRight:  bottom | right
    };

    constexpr juce::int64 numElements = (juce::int64) (sizeof (flagsOfElement) / sizeof (flagsOfElement[0]));
    static_assert (numElements == 9, "one flag word per Justification element");
}

int justificationToFlags (juce::int64 justification)
{
    if (justification < 0 || justification >= numElements)
    {
        // The caller passed a value that is no Justification element.
        jassertfalse;
        return flagsOfElement[0];
    }

    return flagsOfElement[justification];
}

juce::int64 flagsToJustification (int flags)
{
    for (juce::int64 i = 0; i < numElements; ++i)
        if (flagsOfElement[i] == flags)
            return i;

    return 0;
}

} // namespace zek
