#pragma once

#include "Flox/Core/PercentageValueWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"

#include <juce_events/juce_events.h>

#include <deque>

namespace flox
{

//==============================================================================
/**
    A level meter of a fraction: a horizontal bar in three zones (green up to lowLimit, yellow up to
    mediumLimit, red above), tick lines every 4 pixels, the value's text over the bar and, when
    hasHistoryGraph is on, a graph of the recent values that scrolls in from the right.

    A change of the target only records the value and marks the meter dirty; a 12 Hz timer, running
    for the widget's whole life, repaints it at its next tick. So a target that changes a thousand
    times a second costs at most 12 repaints a second, and every change still adds one history value.

    Variables, after those of PercentageValueWidget: lowLimit (Percentage, 0.5), mediumLimit
    (Percentage, 0.75) and hasHistoryGraph (Boolean, true). Message thread only.
*/
class MeterWidget : public PercentageValueWidget,
                    private juce::Timer
{
public:
    /** The repaint timer's period: 12 ticks a second. */
    static constexpr int repaintPeriodMs = 1000 / 12;

    MeterWidget();
    ~MeterWidget() override;

    zek::Percentage lowLimit { 0.5 };
    zek::Percentage mediumLimit { 0.75 };
    zek::Boolean hasHistoryGraph { true };

    //==============================================================================
    /** The recent values, newest first: at most one per pixel of the stored width. */
    const std::deque<double>& getHistory() const noexcept     { return history; }
    /** A change arrived that the next timer tick will paint. */
    bool isRepaintPending() const noexcept                    { return needsRepaint; }
    /** The period of the repaint timer in milliseconds; 0 while it is stopped. */
    int getRepaintPeriod() const noexcept                     { return isTimerRunning() ? getTimerInterval() : 0; }

    /** The text over the bar: the caption, ": " and the value's text (with its unit); the caption
        alone when that text is empty; the value's text alone without caption. */
    juce::String getMeterText();

    /** A zone boundary for a fraction of width: rounded to the nearest pixel, then down to a tick. */
    static int snapToTick (int width, double fraction) noexcept;

    //==============================================================================
    /** The value widget's content; the meter paints every pixel of itself (opaque). */
    void initializeContent() override;
    bool usesCaption() override         { return true; }
    /** Records the value in the history (when kept) and marks the meter for the next tick. */
    void targetChanged() override;
    /** New limits repaint; switching the history on or off empties it; then the value widget's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void paint (juce::Graphics& g) override;

private:
    std::deque<double> history;
    bool needsRepaint = false;

    void timerCallback() override;
};

/** The meta-class "MeterWidget": base "PercentageValueWidget", concrete, target "Percentage";
    lowLimit ("0.5"), mediumLimit ("0.75"), hasHistoryGraph ("true"). */
class MeterWidgetClass : public zek::CppClassOf<MeterWidget, MeterWidgetClass>
{
public:
    MeterWidgetClass();
};

} // namespace flox
