/*
 * Keeps a short history of the target's values and paints it as rows of bitmap-font text. Each
 * target change ends in appendLine(), which adds to the shared queue of lines, trims it against
 * the widget's height and asks for a repaint. A new target clears the queue first, and paint()
 * walks it from oldest to newest.
 */
#include "Flox/ValueWidget/DigitalLogWidget.h"

#include "Flox/ValueWidget/DigitalDisplayWidget.h"

namespace flox
{

DigitalLogWidget::DigitalLogWidget()
{
    backgroundSkin.setParent (this);
    alphabet.setParent (this);
}

DigitalLogWidget::~DigitalLogWidget() = default;

int DigitalLogWidget::getMaximumNumberOfLines()
{
    alphabet.ensureLoaded();
    const auto cellHeight = alphabet.getFrameHeight();
    // A height of 50 with cells of 16 holds 3 lines. A negative height counts as 0.
    return cellHeight > 0 ? juce::jmax (0, getBoundsHeight()) / cellHeight : 0;
}

void DigitalLogWidget::appendLine (const juce::String& text)
{
    lines.push_back (text);

    // The check follows the insertion, so when no line fits, the new line itself is removed again.
    if ((int) lines.size() > getMaximumNumberOfLines())
        lines.pop_front();

    repaint();
}

juce::Colour DigitalLogWidget::getLineColour (const juce::String&)
{
    return juce::Colour (0, 0, 0);
}

//==============================================================================
void DigitalLogWidget::computeDefaultSize (int& width, int& height)
{
    alphabet.ensureLoaded();
    width = 8 * alphabet.getFrameWidth();
    height = 2 * alphabet.getFrameHeight();
}

void DigitalLogWidget::updateTarget()
{
    // The old lines must go before targetChanged() runs, since that call appends the first line of
    // the new log.
    lines.clear();
    repaint();

    synchronizeTarget();
    targetChanged();

    if (hasTarget())
        editabilityChanged (isTargetEditable());
}

void DigitalLogWidget::targetChanged()
{
    auto* target = getTarget();
    appendLine (target != nullptr ? DigitalDisplayWidget::getDisplayText (target) : juce::String (noTargetLine));
}

void DigitalLogWidget::paint (juce::Graphics& g)
{
    ObjectValueWidget::paint (g);

    alphabet.ensureLoaded();
    const auto cellHeight = alphabet.getFrameHeight();
    const auto width = getWidth();
    int y = 0;

    for (const auto& line : lines)
    {
        g.setColour (getLineColour (line));
        g.fillRect (0, y, width, cellHeight);
        alphabet.drawText (line, g, 0, y, width, cellHeight, juce::Justification::centredLeft);
        // Rows are stacked from the top: with cells of 16 pixels they start at 0, 16, 32 and so
        // on.
        y += cellHeight;
    }
}

//==============================================================================
DigitalLogWidgetClass::DigitalLogWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, {},
                    { ZEK_VARIABLE (DigitalLogWidget, backgroundSkin, "SkinBitmap", false,
                                    { { "default", "\"Backgrounds/digital-display-3.png\"" } }),
                      ZEK_VARIABLE (DigitalLogWidget, alphabet, "FixedSizeAlphabetBitmap", false,
                                    { { "default", "\"unsizefont95.png\"" } }) } })
{
}

} // namespace flox
