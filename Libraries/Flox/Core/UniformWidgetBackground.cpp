/*
 * Fills a widget's background area with a single colour; both constructors make the background the
 * parent of its colour variable, and paint() reads that variable afresh on each call.
 */
#include "Flox/Core/UniformWidgetBackground.h"

namespace flox
{

UniformWidgetBackground::UniformWidgetBackground()
{
    color.setParent (this);
}

UniformWidgetBackground::UniformWidgetBackground (juce::Colour colour)
    : color (colour)
{
    color.setParent (this);
}

void UniformWidgetBackground::paint (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (color.getColour());
    g.fillRect (area);
}

UniformWidgetBackgroundClass::UniformWidgetBackgroundClass()
    : CppClassOf ({ "WidgetBackground", false, {},
                    { ZEK_VARIABLE (UniformWidgetBackground, color, "ColorWithAlpha", false) } })
{
}

} // namespace flox
