#include "Flox/Layout/GroupLayout.h"

#include <algorithm>
#include <cmath>

namespace flox
{

GroupLayout::GroupLayout()
{
    margin.setParent (this);
}

GroupLayout::~GroupLayout() = default;

int GroupLayout::getMarginPixels() const
{
    const double value = margin.getValue();

    // NaN and negative margins give no margin; huge ones are held to a size a component can have.
    if (! (value > 0.0))
        return 0;

    return (int) std::min (value, (double) (1 << 20));
}

int GroupLayout::getCaptionLineHeight() const
{
    return caption.getValue().isNotEmpty() ? captionHeight : 0;
}

juce::Rectangle<int> GroupLayout::getBorderArea() const
{
    auto area = getLocalBounds();
    area.removeFromTop (getCaptionLineHeight() / 2);
    return area;
}

juce::Rectangle<int> GroupLayout::getContentArea() const
{
    auto area = getLocalBounds();
    area.removeFromTop (getCaptionLineHeight());
    const int inset = borderThickness + getMarginPixels();
    area.removeFromTop (std::min (inset, area.getHeight()));
    area.removeFromBottom (std::min (inset, area.getHeight()));
    area.removeFromLeft (std::min (inset, area.getWidth()));
    area.removeFromRight (std::min (inset, area.getWidth()));
    return area;
}

void GroupLayout::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);

    const int inset = 2 * (borderThickness + getMarginPixels());
    width += inset;
    height += inset + getCaptionLineHeight();
}

void GroupLayout::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);

    const auto border = getBorderArea().toFloat().reduced (0.5f);
    const auto borderColour = isColourSpecified (borderColourId) ? findColour (borderColourId)
                                                                 : findColour (juce::GroupComponent::outlineColourId, true);
    const auto text = caption.getValue();

    if (text.isEmpty())
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (border, 3.0f, (float) borderThickness);
        return;
    }

    // The border is interrupted where the caption is written.
    const juce::Font font ((float) captionHeight * 0.75f);
    const int textWidth = std::min (font.getStringWidth (text) + 8, std::max (0, getWidth() - 16));
    const juce::Rectangle<int> textArea (8, 0, textWidth, captionHeight);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (textArea);
        g.setColour (borderColour);
        g.drawRoundedRectangle (border, 3.0f, (float) borderThickness);
    }

    g.setColour (isColourSpecified (captionColourId) ? findColour (captionColourId)
                                                     : findColour (juce::GroupComponent::textColourId, true));
    g.setFont (font);
    g.drawText (text, textArea, juce::Justification::centred, true);
}

void GroupLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    DecoratorLayout::variableChanged (variable, changedObject);

    if (&variable == &margin || &variable == &caption)
    {
        defaultSizeChanged();

        if (isInitialized())
            resized();

        repaint();
    }
}

GroupLayoutClass::GroupLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (GroupLayout, margin, "Real", false) } })
{
}

} // namespace flox
