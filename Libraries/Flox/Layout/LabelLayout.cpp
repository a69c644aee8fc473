/*
 * Places a JUCE label on one side of a content widget and sizes the label's width to its caption.
 * One split of the local bounds yields both the label's area and the content's, so the two cannot
 * overlap. The label lives from initializeContent to deinitializeContent, and the helpers that
 * touch it do nothing without it. While initialized, variableChanged passes changes on to the
 * label; those that affect the font or caption recompute labelWidth, whose own notification leads
 * back there to lay out again.
 */
#include "Flox/Layout/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace flox
{

LabelLayout::LabelLayout()
    : LabelLayout (nullptr, {}, LabelPosition::left)
{
}

LabelLayout::LabelLayout (Widget* initialContent, const juce::String& labelText, int initialLabelPosition)
    : fontSize (14.0),
      textColor (juce::Colours::white),
      labelHeight (14),
      labelPosition (initialLabelPosition),
      labelWidth (100)
{
    bold.setParent (this);
    fontSize.setParent (this);
    textColor.setParent (this);
    labelHeight.setParent (this);
    labelPosition.setParent (this);
    labelWidth.setParent (this);

    caption.setValue (labelText, zek::Notify::no);

    // Without an initial widget the content pointer is left untouched.
    if (initialContent != nullptr)
        content.set (initialContent, false);
}

LabelLayout::~LabelLayout()
{
    // Detaches the label while it still exists; the unique_ptr destroys it only after this body
    // has run.
    if (label != nullptr)
        removeChildComponent (label.get());
}

int LabelLayout::getLabelWidthPixels() const noexcept
{
    return std::max (0, (int) labelWidth.getValue());
}

int LabelLayout::getLabelHeightPixels() const noexcept
{
    return std::max (0, (int) labelHeight.getValue());
}

juce::Font LabelLayout::getLabelFont() const
{
    auto font = label != nullptr ? label->getFont() : juce::Font();

    // A font needs a finite, positive height; what a stored value cannot give falls back to one pixel.
    const double size = fontSize.getValue();
    // 14 stays 14, while 0, negative values, NaN and infinity give 1, and 25000 is held to 10000.
    // The finite test is needed because infinity would pass the comparison with 0.
    font.setHeight (std::isfinite (size) && size > 0.0 ? (float) std::min (size, 10000.0) : 1.0f);
    font.setBold (bold.getValue());
    return font;
}

void LabelLayout::updateLabelWidth()
{
    // A caption 60 pixels wide gives 70. Once initialized, the notification from setValue reaches
    // variableChanged, which lays out and announces the size, so callers need not do so for a
    // changed width.
    labelWidth.setValue (getLabelFont().getStringWidth (caption.getValue()) + labelWidthPadding);
}

juce::Rectangle<int> LabelLayout::splitArea (bool wantLabel) const
{
    // The label never takes more than the component has; the content gets what is left.
    auto area = getLocalBounds();
    juce::Rectangle<int> labelArea;

    // Each removeFrom call cuts the label's strip off area and leaves the rest for the content. At
    // 300 x 50 with the label left and 70 wide, the label gets (0, 0, 70, 50) and the content (70,
    // 0, 230, 50). At a width of 40 the label takes all 40 and the content gets none.
    switch (getLabelPosition())
    {
        case LabelPosition::top:    labelArea = area.removeFromTop (getLabelHeightPixels()); break;
        case LabelPosition::bottom: labelArea = area.removeFromBottom (getLabelHeightPixels()); break;
        case LabelPosition::right:  labelArea = area.removeFromRight (getLabelWidthPixels()); break;
        default:                    labelArea = area.removeFromLeft (getLabelWidthPixels()); break;
    }

    return wantLabel ? labelArea : area;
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

    // For a 200 x 20 content and a label of 70 x 14, beside gives 270 x 20 and above or below
    // gives 200 x 34. The label's size still counts when there is no content.
    if (labelPosition.isBeside())
    {
        width += getLabelWidthPixels();
        height = std::max (height, getLabelHeightPixels());
    }
    else
    {
        width = std::max (width, getLabelWidthPixels());
        height += getLabelHeightPixels();
    }
}

void LabelLayout::childDefaultSizeChangedCallback (Widget&)
{
    defaultSizeChanged();
}

void LabelLayout::applyLabelFont()
{
    if (label != nullptr)
        label->setFont (getLabelFont());
}

void LabelLayout::applyLabelJustification()
{
    // Text beside the content starts at the left edge of its strip; above or below it is centred,
    // so a change of position must also call this.
    if (label != nullptr)
        label->setJustificationType (labelPosition.isBeside() ? juce::Justification::centredLeft
                                                              : juce::Justification::centred);
}

void LabelLayout::initializeContent()
{
    const auto text = caption.getValue();
    label = std::make_unique<juce::Label> (text, text);
    // A minimum scale of 1 stops JUCE from squeezing the text horizontally when the label is too
    // narrow.
    label->setMinimumHorizontalScale (1.0f);
    applyLabelFont();
    applyLabelJustification();
    label->setColour (juce::Label::textColourId, textColor.getColour());

    // Needs the font settings and caption only, but must come before resized, which reads the new
    // width to split the area.
    updateLabelWidth();

    addAndMakeVisible (*label);
    label->toFront (false);
    attachChildWidgets();
    resized();
}

void LabelLayout::deinitializeContent()
{
    if (label != nullptr)
    {
        removeChildComponent (label.get());
        // Reset only after the component has let go of the label. From here on getLabel returns
        // null and resized skips the label.
        label.reset();
    }

    removeAllChildWidgets();
}

void LabelLayout::layOutAndAnnounceSize()
{
    resized();
    defaultSizeChanged();
}

void LabelLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Before initialization there is no label to update; initializeContent reads the current
    // values when it builds one. The base class is told either way.
    if (isInitialized())
    {
        if (&variable == &content)
        {
            attachChildWidgets();
            defaultSizeChanged();
        }
        else if (&variable == &textColor)
        {
            if (label != nullptr)
                label->setColour (juce::Label::textColourId, textColor.getColour());
        }
        else if (&variable == &labelPosition)
        {
            applyLabelJustification();
            layOutAndAnnounceSize();
        }
        else if (&variable == &labelHeight || &variable == &labelWidth)
        {
            layOutAndAnnounceSize();
        }
        else if (&variable == &bold || &variable == &fontSize)
        {
            // There is no explicit layout here: updateLabelWidth changes labelWidth, and that
            // notification runs the branch above. The repaint covers a font change that leaves the
            // width as it was.
            applyLabelFont();
            updateLabelWidth();

            if (label != nullptr)
                label->repaint();
        }
        else if (&variable == &caption)
        {
            // The label is set silently because the caption variable is the source of the text,
            // not the label.
            if (label != nullptr)
                label->setText (caption.getValue(), juce::dontSendNotification);

            updateLabelWidth();
            defaultSizeChanged();
        }
    }

    DecoratorLayout::variableChanged (variable, changedObject);
}

void LabelLayout::resized()
{
    if (label != nullptr)
        label->setBounds (getLabelArea());

    DecoratorLayout::resized();
}

// Registers the variables under the names and types that the class system uses. The defaults given
// here are separate from the constructor's initial values, so a change to one does not alter the
// other.
LabelLayoutClass::LabelLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (LabelLayout, bold, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (LabelLayout, fontSize, "PositiveReal", false, { { "default", "12" } }),
                      ZEK_VARIABLE (LabelLayout, textColor, "ColorWithAlpha", false,
                                    { { "default", "{red=1., green=1., blue=1., alpha=1.}" } }),
                      ZEK_VARIABLE (LabelLayout, labelHeight, "PositiveInteger", false, { { "default", "14" } }),
                      ZEK_VARIABLE (LabelLayout, labelPosition, "LabelPosition", false, { { "default", "\"left\"" } }),
                      ZEK_VARIABLE (LabelLayout, labelWidth, "PositiveInteger", true, { { "default", "100" } }) } })
{
}

} // namespace flox
