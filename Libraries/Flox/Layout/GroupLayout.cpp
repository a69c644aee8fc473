#include "Flox/Layout/GroupLayout.h"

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
    const auto value = margin.getValue();
    return std::isfinite (value) && value > 0.0 ? (int) std::lround (juce::jmin (value, 10000.0)) : 0;
}

juce::Rectangle<int> GroupLayout::getContentArea() const
{
    const int m = getMarginPixels();
    auto area = getLocalBounds().reduced (m);
    area.removeFromTop (captionHeight);
    return area;
}

void GroupLayout::computeDefaultSize (int& width, int& height)
{
    const int m = getMarginPixels();

    if (auto* widget = content.get())
    {
        widget->layoutOptions.getDefaultSize (width, height);
    }
    else
    {
        width = 0;
        height = 0;
    }

    width += 2 * m;
    height += 2 * m + captionHeight;
}

void GroupLayout::paint (juce::Graphics& g)
{
    const auto colour = findColour (juce::GroupComponent::outlineColourId);
    const auto frame = getLocalBounds().toFloat().reduced (0.5f).withTrimmedTop ((float) captionHeight / 2.0f);

    g.setColour (colour);
    g.drawRoundedRectangle (frame, 3.0f, 1.0f);

    const auto text = caption.getValue();

    if (text.isNotEmpty())
    {
        g.setColour (findColour (juce::GroupComponent::textColourId));
        g.setFont (juce::Font ((float) captionHeight - 4.0f));
        g.drawText (text, getLocalBounds().withHeight (captionHeight).withTrimmedLeft (8), juce::Justification::centredLeft, true);
    }
}

void GroupLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    DecoratorLayout::variableChanged (variable, changedObject);

    if (&variable == &margin)
    {
        defaultSizeChanged();
        resized();
    }
}

GroupLayoutClass::GroupLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (GroupLayout, margin, "Real", false) } })
{
}

} // namespace flox
