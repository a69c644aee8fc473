/*
 * Draws a percentage as a zoned level bar with text and a graph of past values. Target changes
 * enter through targetChanged, which stores the value and raises needsRepaint; the timer started
 * in the constructor later turns that flag into one repaint. Painting reads the current value and
 * limits afresh, so several changes between two ticks share a single paint while the history keeps
 * them apart. Changes of the limits skip the flag and ask for a repaint directly.
 */
#include "Flox/ValueWidget/MeterWidget.h"

#include "Zek/Atomic/Number.h"
#include "Zek/Core/ObjectCast.h"

namespace flox
{

MeterWidget::MeterWidget()
{
    lowLimit.setParent (this);
    mediumLimit.setParent (this);
    hasHistoryGraph.setParent (this);
    startTimer (repaintPeriodMs);
}

MeterWidget::~MeterWidget()
{
    stopTimer();
}

int MeterWidget::snapToTick (int width, double fraction) noexcept
{
    const auto pixels = (int) ((double) width * fraction + 0.5);
    // With width 203 and fraction 0.5 the rounding gives 102 pixels, and dropping the remainder 2
    // gives 100. Zone edges and level thus fall on the 4 pixel grid of the tick lines.
    return pixels - pixels % 4;
}

juce::String MeterWidget::getMeterText()
{
    juce::String text;

    if (auto* target = getTarget())
    {
        text = target->toString();

        if (auto* number = zek::castObject<zek::Number> (target))
        {
            const auto unit = number->getUnit();

            // The endsWith test keeps a unit that toString already wrote from appearing twice.
            if (unit.isNotEmpty() && text.isNotEmpty() && ! text.endsWith (unit))
                text << " " << unit;
        }
    }

    const auto captionText = caption.getValue();

    if (captionText.isEmpty())
        return text;

    return text.isEmpty() ? captionText : captionText + ": " + text;
}

//==============================================================================
void MeterWidget::initializeContent()
{
    PercentageValueWidget::initializeContent();
    setOpaque (true);
}

void MeterWidget::targetChanged()
{
    if (hasHistoryGraph.getValue())
    {
        history.push_front (getValue());

        // One value is added per call, so dropping one from the old end is enough to stop growth
        // at the stored width. At width 0 the new value is dropped again at once.
        if ((int) history.size() > juce::jmax (0, getBoundsWidth()))
            history.pop_back();
    }

    needsRepaint = true;
}

void MeterWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &lowLimit || &variable == &mediumLimit)
        repaint();
    else if (&variable == &hasHistoryGraph)
        history.clear();

    PercentageValueWidget::variableChanged (variable, changedObject);
}

void MeterWidget::timerCallback()
{
    if (! needsRepaint)
        return;

    repaint();
    needsRepaint = false;
}

void MeterWidget::paint (juce::Graphics& g)
{
    PercentageValueWidget::paint (g);

    const auto w = getWidth();
    const auto h = getHeight();
    const auto low = snapToTick (w, lowLimit.getValue());
    const auto medium = snapToTick (w, mediumLimit.getValue());
    const auto level = snapToTick (w, getValue());

    g.setColour (juce::Colour (0xff008000).withBrightness (0.2f));
    // With w = 200 and the default limits, low is 100 and medium 148; a value of 0.8 gives level
    // 160. Green then covers 0 to 100, yellow 100 to 148, red 148 to 160 and the dark rest 160 to
    // 200.
    g.fillRect (0, 0, juce::jmin (level, low), h);

    if (level >= low)
    {
        g.setColour (juce::Colour (0xffffff00).withBrightness (0.6f));
        g.fillRect (low, 0, juce::jmin (level, medium) - low, h);
    }

    if (level >= medium)
    {
        g.setColour (juce::Colour (0xffff0000).withBrightness (0.6f));
        g.fillRect (medium, 0, level - medium, h);
    }

    g.setColour (juce::Colour::greyLevel (0.1f));
    // The jmax gives an empty rectangle when a value above 1 puts level beyond the right edge.
    g.fillRect (level, 0, juce::jmax (w - level, 0), h);

    g.setColour (juce::Colour::greyLevel (0.8f).withAlpha (0.05f));

    for (int x = 0; x < w; x += 4)
        g.drawVerticalLine (x, 0.0f, (float) h);

    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawFittedText (getMeterText(), 3, 2, juce::jmax (w - 6, 0), juce::jmax (h - 4, 0),
                      juce::Justification::left, 1, 0.0f);

    if (hasHistoryGraph.getValue())
    {
        g.setColour (juce::Colours::white.withAlpha (0.15f));
        int i = 0;

        for (auto value : history)
        {
            const auto x = w - 1 - i++;

            if (x < 0)
                break;

            // The clamp keeps a bar within the widget's height for values outside 0 to 1.
            const auto barHeight = (int) juce::jlimit (0.0, (double) h, (double) h * value);
            g.fillRect (x, h - barHeight, 1, barHeight);
        }
    }
}

//==============================================================================
MeterWidgetClass::MeterWidgetClass()
    : CppClassOf ({ "PercentageValueWidget", false, { { "target", "Percentage" } },
                    { ZEK_VARIABLE (MeterWidget, lowLimit, "Percentage", false, { { "default", "0.5" } }),
                      ZEK_VARIABLE (MeterWidget, mediumLimit, "Percentage", false, { { "default", "0.75" } }),
                      ZEK_VARIABLE (MeterWidget, hasHistoryGraph, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace flox
