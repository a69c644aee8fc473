#include "Flox/Core/DebugRefreshRateWidgetBackground.h"

namespace flox
{

void DebugRefreshRateWidgetBackground::paint (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Steps of the golden angle: consecutive paints never look alike.
    const auto hue = std::fmod (numPaints * 0.618034f, 1.0f);
    ++numPaints;

    g.setColour (juce::Colour::fromHSV (hue, 0.8f, 0.9f, 0.5f));
    g.fillRect (area);
}

} // namespace flox
