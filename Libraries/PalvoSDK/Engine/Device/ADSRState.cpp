/*
 * Registers the envelope stages as named enumeration elements, each taking its value from its
 * place in the name table.
 */
#include "PalvoSDK/Engine/Device/ADSRState.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    const char* const adsrStateNames[] = { "noteOff", "attack", "decay", "sustain", "release" };
    // Catches a missing or extra name when compiling, but not names out of the enum's order.
    static_assert (std::size (adsrStateNames) == ADSRState::numStates);
}

ADSRState::ADSRState (juce::int64 initialValue)
    : Enumeration (ADSRStateClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (ADSRState)

ADSRStateClass::ADSRStateClass()
{
    reserveElements ((int) std::size (adsrStateNames));

    for (size_t i = 0; i < std::size (adsrStateNames); ++i)
        addElement (adsrStateNames[i], {}, (juce::int32) i);
}

} // namespace palvo
