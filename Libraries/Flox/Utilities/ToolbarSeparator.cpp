#include "Flox/Utilities/ToolbarSeparator.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

void ToolbarSeparator::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    // The line spans the component in its own coordinates: the cell's position in the parent plays
    // no part, or a separator placed lower in its parent would lose the top of its line.
    g.setColour (findColour (FloxLookAndFeel::backgroundColourId));
    const auto x = (float) getWidth() / 2.0f;
    g.drawLine (x, 0.0f, x, (float) getHeight(), 2.0f);
}

void ToolbarSeparator::computeDefaultSize (int& width, int& height)
{
    width = 18;
    height = 18;
}

} // namespace flox
