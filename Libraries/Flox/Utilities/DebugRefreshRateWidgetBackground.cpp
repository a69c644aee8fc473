/*
 * Moves one shared hue by a random step on each paint and fills with it.
 */
#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"

#include <cmath>

namespace flox
{

namespace
{
    // Message thread only, like the backgrounds that move it.
    float sharedRefreshHue = 0.0f;
}

float DebugRefreshRateWidgetBackground::getSharedHue() noexcept
{
    return sharedRefreshHue;
}

void DebugRefreshRateWidgetBackground::paint (juce::Graphics& g, juce::Rectangle<int> area)
{
    sharedRefreshHue += juce::Random().nextFloat();

    // The stored hue ends in (-1, 0]: 0.3 becomes -0.7, from which the floor below gives 0.3
    // again.
    while (sharedRefreshHue > 0.0f)
        sharedRefreshHue -= 1.0f;

    const auto hue = sharedRefreshHue - std::floor (sharedRefreshHue);
    g.setColour (juce::Colour::fromHSV (hue, 1.0f, 1.0f, 1.0f));
    g.fillRect (area);
}

} // namespace flox
