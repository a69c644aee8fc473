/*
 * Sizes and paints an image button that carries a text label beside its icon or under it.
 * getPreferredSize and paintContent both take the text from getLabel and the arrangement from
 * isLabelBesideIcon. Painting gives the icon frame no size and keeps the font at fontSize: a
 * larger button spreads the two out, and one without room for both shows just one of them. A
 * change of justification, margin or font size reaches variableChanged, which reports a new
 * default size and repaints.
 */
#include "Flox/Utilities/LabeledImageButtonStyle.h"

#include "Zek/Standard/JustificationFlags.h"

namespace flox
{

// The defaults 1 and 12 stand again as text in the meta-class at the end of the file; keep the two
// places in step.
LabeledImageButtonStyle::LabeledImageButtonStyle()
    : margin (1), fontSize (12)
{
    for (auto* variable : std::initializer_list<Object*> { &justification, &margin, &fontSize })
        variable->setParent (this);
}

juce::String LabeledImageButtonStyle::getLabel()
{
    // With no button found, or an empty caption, the result falls back to customTooltip and may
    // itself be empty.
    if (auto* widget = findButton())
        if (widget->caption.getValue().isNotEmpty())
            return widget->caption.getValue();

    return customTooltip.getValue();
}

// Sizing and painting both ask this, so a justification added to the list moves the label in both
// at once.
bool LabeledImageButtonStyle::isLabelBesideIcon() const noexcept
{
    switch (justification.getValue())
    {
        case zek::Justification::middleLeft:
        case zek::Justification::middleRight:
        case zek::Justification::bottomLeft:
        case zek::Justification::bottomRight:
            return true;
        default:
            return false;
    }
}

//==============================================================================
void LabeledImageButtonStyle::getPreferredSize (int& width, int& height)
{
    // The base class sets both values first; the label then only enlarges them.
    ImageButtonStyle::getPreferredSize (width, height);

    const auto label = getLabel();
    if (label.isEmpty())
        return;

    const int size = (int) fontSize.getValue();
    const int space = (int) margin.getValue();
    const int labelWidth = juce::Font ((float) size).getStringWidth (label);

    // The size follows the painting: the label is beside the icon exactly when paintContent puts it
    // there, and under the icon the height leaves the three margins that paintContent keeps, so that
    // at its preferred size the button shows its whole label.
    if (isLabelBesideIcon())
    {
        // A label 40 pixels wide with margin 1 adds 40 + 2 + 20 = 62 pixels.
        width += labelWidth + 2 * space + 20;
        height = juce::jmax (height, size);
    }
    else
    {
        height += size + 3 * space;
        width = juce::jmax (width, labelWidth + 2 * space);
    }
}

void LabeledImageButtonStyle::paintContent (juce::Graphics& g, int state, bool dimmed)
{
    auto* widget = findButton();
    if (widget == nullptr)
        return;

    const int width = widget->getWidth();
    const int height = widget->getHeight();
    const int size = (int) fontSize.getValue();
    const int space = (int) margin.getValue();

    auto& icon = getOverlayBitmap();
    icon.ensureLoaded();
    const int iconWidth = icon.getFrameWidth();
    const int iconHeight = icon.getFrameHeight();

    const auto label = getLabel();
    const juce::Font font ((float) size);
    const juce::Justification flags (zek::justificationToFlags (justification.getValue()));
    const auto colour = (dimmed || state >= 1) ? juce::Colours::white : juce::Colour (0xff808080);

    if (isLabelBesideIcon())
    {
        const int labelSpace = font.getStringWidth (label) + 2 * space;
        int iconSpan = 0, labelSpan = 0;

        // Too narrow for the icon, the button shows the label alone; too narrow for both, the icon
        // alone. When both fit, the spans here only need to be non-zero, as the icon's place comes
        // from offset and the label follows it.
        if (width < iconWidth)
        {
            labelSpan = width;
        }
        else if (width < iconWidth + labelSpace)
        {
            iconSpan = width;
        }
        else
        {
            const double factor = (double) width / (double) (iconWidth + labelSpace);
            iconSpan = (int) (iconWidth * factor);
            labelSpan = (int) (size * factor);
        }

        // For height 22, margin 1 and a 16 x 16 icon, offset is (22 + 2 - 16) / 2 = 4: the icon is
        // drawn at (4, 2) and the label starts at 16 + 2 * 4 = 24.
        const int offset = (height + 2 * space - iconHeight) / 2;
        const bool iconDrawn = iconSpan != 0;

        if (iconDrawn)
            drawOverlayFrame (g, state, offset, offset - 2, dimmed);

        if (labelSpan == 0)
            return;

        int x = space + iconSpan;
        if (iconDrawn)
            x = iconWidth + 2 * offset;
        else if (labelSpace < labelSpan)
            x = space + iconSpan + (labelSpan - labelSpace) / 2;

        // Beside a drawn icon the label's box ends at the button's right edge, so that a label
        // justified to the right stays on the button.
        const int boxWidth = iconDrawn ? juce::jmax (width - x, 0) : juce::jmax (width - 2 * space, 0);

        g.setColour (colour.withAlpha (dimmed ? 0.5f : 1.0f));
        g.setFont (font);
        g.drawText (label, x, space, boxWidth, juce::jmax (height - 2 * space, 0), flags, false);
        return;
    }

    int iconSpan = 0, labelSpan = 0;

    // The same choice by height: the label alone below the icon's height, the icon alone below the
    // height needed for both.
    if (height < iconHeight)
    {
        labelSpan = height;
    }
    else
    {
        const int needed = size + 3 * space + iconHeight;

        if (height < needed)
        {
            iconSpan = height;
        }
        else
        {
            // Font size 12, margin 1 and a 32 pixel icon need 47 pixels. At height 94 the factor
            // is 2, so the icon gets a span of 64 and the label one of 24.
            const double factor = (double) height / (double) needed;
            iconSpan = (int) (factor * iconHeight);
            labelSpan = (int) (size * factor);
        }
    }

    if (iconSpan != 0)
        drawOverlayFrame (g, state, (width - iconWidth) / 2, space + (iconSpan - iconHeight) / 2, dimmed);

    if (labelSpan == 0)
        return;

    // Centres the text line in its span when there is room to spare: with spans 64 and 24 and size
    // 12, y is 64 + 6 + 1 = 71.
    const int y = (size < labelSpan ? iconSpan + (labelSpan - size) / 2 : iconSpan) + space;

    g.setColour (colour.withAlpha (dimmed ? 0.5f : 1.0f));
    g.setFont (font);
    g.drawText (label, space, y, juce::jmax (width - 2 * space, 0), size, flags, false);
}

//==============================================================================
void LabeledImageButtonStyle::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Variables are told apart by address; the style's own three are fully handled here and do not
    // go on to the base class.
    if (&variable == &fontSize || &variable == &margin || &variable == &justification)
    {
        defaultSizeChanged();
        repaintButton();
        return;
    }

    ImageButtonStyle::variableChanged (variable, changedObject);
}

//==============================================================================
LabeledImageButtonStyleClass::LabeledImageButtonStyleClass()
    : CppClassOf ({ "ImageButtonStyle", false, {},
                    { ZEK_VARIABLE (LabeledImageButtonStyle, justification, "Justification", false),
                      ZEK_VARIABLE (LabeledImageButtonStyle, margin, "StrictlyPositiveInteger", false, { { "default", "1" } }),
                      ZEK_VARIABLE (LabeledImageButtonStyle, fontSize, "StrictlyPositiveInteger", false, { { "default", "12" } }) } })
{
}

} // namespace flox
