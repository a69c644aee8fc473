#include "Flox/Layout/LabelLayout.h"

#include <algorithm>

namespace flox
{

LabelLayout::LabelLayout()
    : LabelLayout (nullptr, {}, left)
{
}

LabelLayout::LabelLayout (Widget* initialContent, const juce::String& initialLabelText, int initialLabelPosition)
    : labelText (initialLabelText),
      labelPosition (initialLabelPosition),
      labelWidth (100)
{
    labelText.setParent (this);
    labelPosition.setParent (this);
    labelWidth.setParent (this);

    if (initialContent != nullptr)
        content.set (initialContent, false);
}

LabelLayout::~LabelLayout() = default;

int LabelLayout::getLabelPosition() const noexcept
{
    const auto position = labelPosition.getValue();
    return position >= top && position <= right ? position : (int) left;
}

int LabelLayout::getLabelWidthPixels() const noexcept
{
    return std::max (0, (int) labelWidth.getValue());
}

juce::String LabelLayout::getLabelTextToShow() const
{
    return labelText.getValue();
}

juce::Rectangle<int> LabelLayout::splitArea (bool wantLabel) const
{
    auto area = getLocalBounds();
    juce::Rectangle<int> label;

    switch (getLabelPosition())
    {
        case top:       label = area.removeFromTop (labelLineHeight); break;
        case bottom:    label = area.removeFromBottom (labelLineHeight); break;
        case right:     label = area.removeFromRight (getLabelWidthPixels()); break;
        default:        label = area.removeFromLeft (getLabelWidthPixels()); break;
    }

    return wantLabel ? label : area;
}

juce::Rectangle<int> LabelLayout::getLabelArea() const
{
    return splitArea (true);
}

juce::Rectangle<int> LabelLayout::getContentArea() const
{
    return splitArea (false);
}

void LabelLayout::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);

    switch (getLabelPosition())
    {
        case top:
        case bottom:    height += labelLineHeight; break;
        default:        width += getLabelWidthPixels();
                        height = std::max (height, labelLineHeight);
                        break;
    }
}

void LabelLayout::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);

    const auto text = getLabelTextToShow();
    const auto area = getLabelArea().reduced (2, 0);

    if (text.isEmpty() || area.isEmpty())
        return;

    const auto colour = isColourSpecified (labelTextColourId) ? findColour (labelTextColourId)
                                                              : findColour (juce::Label::textColourId, true);
    g.setColour (colour);
    g.setFont (labelFontHeight);

    const auto position = getLabelPosition();
    const auto justification = position == right ? juce::Justification::centredRight
                             : position == left  ? juce::Justification::centredLeft
                                                 : juce::Justification::bottomLeft;
    g.drawFittedText (text, area, justification, 1, 1.0f);
}

void LabelLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    DecoratorLayout::variableChanged (variable, changedObject);

    if (&variable == &labelPosition || &variable == &labelWidth)
    {
        defaultSizeChanged();

        if (isInitialized())
            resized();
    }

    if (&variable == &labelText || &variable == &labelPosition || &variable == &labelWidth)
        repaint();
}

LabelLayoutClass::LabelLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (LabelLayout, labelText, "String", false),
                      ZEK_VARIABLE (LabelLayout, labelPosition, "Integer", false, { { "default", "1" } }),
                      ZEK_VARIABLE (LabelLayout, labelWidth, "Integer", false, { { "default", "100" } }) } })
{
}

} // namespace flox
