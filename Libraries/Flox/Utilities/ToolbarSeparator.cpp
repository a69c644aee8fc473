#include "Flox/Utilities/ToolbarSeparator.h"

namespace flox
{

void ToolbarSeparator::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    g.setColour (findColour (juce::GroupComponent::outlineColourId));
    const auto x = (float) getWidth() / 2.0f;
    g.drawLine (x, 2.0f, x, juce::jmax (2.0f, (float) getHeight() - 2.0f), 1.0f);
}

void ToolbarSeparator::computeDefaultSize (int& width, int& height)
{
    width = 8;
    height = 24;
}

} // namespace flox
