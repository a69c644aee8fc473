/*
 * Shows or hides an indicator according to how long its target has gone without a change.
 * targetChanged only records the time; the timer callback compares it with the clock and sets the
 * visibility. The timer runs from a frequency change or a content build until the teardown, and it
 * keeps ticking while the widget is hidden, since a tick is what shows it again.
 */
#include "Flox/ValueWidget/BusyWidget.h"

#include "Flox/Utilities/UniformWidgetBackground.h"

#include <limits>

namespace flox
{

namespace
{
    /** The grey (14/255) behind the busy and working indicators. */
    const juce::Colour busyIndicatorGrey (14, 14, 14);

    double secondsNowForBusyWidget()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }
}

BusyWidget::BusyWidget()
    : image (new SkinBitmap ("busy.png"))
{
    image.setParent (this);
    frequency.setParent (this);
    image.setFlag (zek::Object::propagateChildrenChanges);
    background.set (new UniformWidgetBackground (busyIndicatorGrey), false);
}

BusyWidget::~BusyWidget()
{
    stopTimer();
}

void BusyWidget::startTicking()
{
    // A class's default instance shows nothing and needs no timer.
    if (hasFlag (zek::Object::defaultInstance))
        return;

    // The upper limit keeps the cast to int from wrapping on a huge frequency; a frequency of 0
    // becomes 1 ms.
    const auto period = juce::jlimit<juce::int64> (1, std::numeric_limits<int>::max(), frequency.getValue());
    startTimer ((int) period);
}

void BusyWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &frequency)
        startTicking();
    else if (&variable == &image)
        repaint();

    ObjectValueWidget::variableChanged (variable, changedObject);
}

void BusyWidget::initializeContent()
{
    ObjectValueWidget::initializeContent();

    // The timer stopped with the last teardown: without it the widget would keep the visibility of
    // that moment for good.
    if (! isTimerRunning())
        startTicking();
}

void BusyWidget::deinitializeContent()
{
    stopTimer();
    ObjectValueWidget::deinitializeContent();
}

void BusyWidget::computeDefaultSize (int& width, int& height)
{
    width = 18;
    height = 18;
}

void BusyWidget::paint (juce::Graphics& g)
{
    ObjectValueWidget::paint (g);

    if (auto* bitmap = image.get())
        bitmap->draw (g, 0, 0);
}

void BusyWidget::targetChanged()
{
    lastChangeSeconds = secondsNowForBusyWidget();
}

void BusyWidget::timerCallback()
{
    // With the last change at 10.0 s, ticks up to 12.0 s hide the widget and the first one past
    // that shows it. After a change at 15.0 s, the next tick finds the state different and shows
    // it once more; the tick after that hides it.
    const bool quietNow = secondsNowForBusyWidget() - lastChangeSeconds > quietSeconds;

    if (quietNow != quiet)
    {
        quiet = quietNow;
        setVisible (true);
    }
    else
    {
        setVisible (quietNow);
    }
}

//==============================================================================
BusyWidgetClass::BusyWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, {},
                    { ZEK_VARIABLE (BusyWidget, image, "OwnedPointer(SkinBitmap)", false),
                      ZEK_VARIABLE (BusyWidget, frequency, "PositiveInteger", false, { { "default", "50" } }) } })
{
}

} // namespace flox
