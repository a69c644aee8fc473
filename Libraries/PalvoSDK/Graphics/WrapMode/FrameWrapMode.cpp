/*
 * Defines the wrap mode enumeration by pairing a table of names with the integer values of the
 * enum.
 */
#include "PalvoSDK/Graphics/WrapMode/FrameWrapMode.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

FrameWrapMode::FrameWrapMode (juce::int64 initialValue) : Enumeration (FrameWrapModeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (FrameWrapMode)

namespace
{
    const char* const frameWrapModeNames[] =
    {
        "transparent", "black", "white", "repeat", "mirroredRepeat", "edge", "blurredEdge"
    };

    // Position gives the value, so "repeat" at index 3 is FrameWrapMode::repeat. This checks the
    // count; the order must be kept by hand.
    static_assert (std::size (frameWrapModeNames) == FrameWrapMode::numModes);
}

FrameWrapModeClass::FrameWrapModeClass()
{
    reserveElements (FrameWrapMode::numModes);

    for (int value = 0; value < FrameWrapMode::numModes; ++value)
        addElement (frameWrapModeNames[value], {}, value);
}

} // namespace palvo
