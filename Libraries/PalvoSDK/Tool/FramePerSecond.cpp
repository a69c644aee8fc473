/*
 * Formats a frame rate for display and describes its meta-class.
 */
#include "PalvoSDK/Tool/FramePerSecond.h"

#include <cmath>

namespace palvo
{

juce::String FramePerSecond::toString() const
{
    const auto rate = getValue();
    // 50 fps gives 1000 / 50 = 20.00 ms; the test avoids dividing by zero.
    const auto duration = rate > 0.0 ? 1000.0 / rate : 0.0;
    return juce::String (duration, 2) + " ms / " + juce::String ((juce::int64) std::llround (rate));
}

FramePerSecondClass::FramePerSecondClass()
    : CppClassOf ({ "PositiveReal", false, { { "friendlyName", "\"Frames per second (FPS)\"" },
                                             { "unit", "\"fps\"" } } })
{
}

} // namespace palvo
