#include "Flox/Layout/LabelLayout.h"

namespace flox
{

LabelLayout::LabelLayout()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &labelText, &labelPosition, &labelWidth })
        variable->setParent (this);
}

LabelLayout::LabelLayout (Widget* contentWidget, const juce::String& text, int position)
    : LabelLayout()
{
    labelText.setValue (text, zek::Notify::no);
    labelPosition.setValue (position, zek::Notify::no);
    content.set (contentWidget, false);
}

LabelLayout::~LabelLayout() = default;

int LabelLayout::getLabelWidthPixels() const
{
    return juce::jlimit (0, 100000, (int) labelWidth.getValue());
}

bool LabelLayout::isBeside() const
{
    const auto position = labelPosition.getValue();
    return position == left || position == right;
}

juce::Rectangle<int> LabelLayout::getLabelArea() const
{
    auto area = getLocalBounds();

    switch (labelPosition.getValue())
    {
        case left:      return area.removeFromLeft (getLabelWidthPixels());
        case right:     return area.removeFromRight (getLabelWidthPixels());
        case bottom:    return area.removeFromBottom (labelHeight);
        default:        return area.removeFromTop (labelHeight);
    }
}

juce::Rectangle<int> LabelLayout::getContentArea() const
{
    auto area = getLocalBounds();

    switch (labelPosition.getValue())
    {
        case left:      area.removeFromLeft (getLabelWidthPixels()); break;
        case right:     area.removeFromRight (getLabelWidthPixels()); break;
        case bottom:    area.removeFromBottom (labelHeight); break;
        default:        area.removeFromTop (labelHeight); break;
    }

    return area;
}

void LabelLayout::computeDefaultSize (int& width, int& height)
{
    width = 0;
    height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);

    if (isBeside())
    {
        width += getLabelWidthPixels();
        height = juce::jmax (height, labelHeight);
    }
    else
    {
        height += labelHeight;
    }
}

void LabelLayout::paint (juce::Graphics& g)
{
    const auto text = labelText.getValue();

    if (text.isEmpty())
        return;

    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (juce::Font ((float) labelHeight - 4.0f));
    g.drawText (text, getLabelArea().reduced (2, 0), juce::Justification::centredLeft, true);
}

void LabelLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    DecoratorLayout::variableChanged (variable, changedObject);

    if (&variable == &labelPosition || &variable == &labelWidth)
    {
        defaultSizeChanged();
        resized();
    }

    if (&variable == &labelText)
        repaint();
}

LabelLayoutClass::LabelLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (LabelLayout, labelText, "String", false),
                      ZEK_VARIABLE (LabelLayout, labelPosition, "Integer", false),
                      ZEK_VARIABLE (LabelLayout, labelWidth, "Integer", false) } })
{
}

} // namespace flox
