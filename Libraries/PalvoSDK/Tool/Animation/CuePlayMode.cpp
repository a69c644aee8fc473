/*
 * Registers the four play directions of a cue as enumeration elements; each element's number is
 * its index in one name table, so the table must keep the order of the enum, while the assertion
 * compares only the counts.
 */
#include "PalvoSDK/Tool/Animation/CuePlayMode.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    const char* const cuePlayModeNames[] = { "forward", "backward", "pingPong", "reversePingPong" };
    static_assert (std::size (cuePlayModeNames) == CuePlayMode::numModes);
}

CuePlayMode::CuePlayMode (juce::int64 initialValue)
    : Enumeration (CuePlayModeClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (CuePlayMode)

CuePlayModeClass::CuePlayModeClass()
{
    reserveElements ((int) std::size (cuePlayModeNames));

    for (size_t i = 0; i < std::size (cuePlayModeNames); ++i)
        addElement (cuePlayModeNames[i], {}, (juce::int32) i);
}

} // namespace palvo
