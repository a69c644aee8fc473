/*
 * Shows recent activity of the target as one of two image frames. A change reaches objectChanged,
 * which stamps the time and, if the widget is dark, lights it and starts the timer; timerCallback
 * compares the stamp with remainingTime and puts the light out. Both sides share isActive, which
 * getFrameIndex turns into the frame to draw.
 */
#include "Flox/ValueWidget/ActivityWidget.h"

namespace flox
{

ActivityWidget::ActivityWidget()
    : ImageDrivenWidget ("activitybutton2.png")
{
    remainingTime.setParent (this);
}

ActivityWidget::~ActivityWidget()
{
    stopTimer();
}

int ActivityWidget::getFrameIndex (int)
{
    return isActive ? 1 : 0;
}

void ActivityWidget::initializeContent()
{
    // A second initialization can find the widget lit with its timer running, so both are reset
    // before the base sets up.
    stopTimer();
    isActive = false;
    lastActivityTime = 0.0;
    ImageDrivenWidget::initializeContent();
}

int ActivityWidget::getPeriodMilliseconds() const
{
    return (int) (remainingTime.getValue() * 1000.0);
}

void ActivityWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (isInitialized() && &viewed == getTarget())
    {
        lastActivityTime = juce::Time::getMillisecondCounterHiRes();

        // While lit, a further change only moves the time stamp and leaves the timer's rhythm
        // alone. With a period of 100 ms and a last change 30 ms after lighting, the tick at 100
        // sees 70 ms of quiet and stays lit; the one at 200 sees 170 and goes dark.
        if (! isActive)
        {
            isActive = true;
            repaint();
            // A period of 0 would stop the timer: the next tick comes as soon as it can.
            startTimer (juce::jmax (1, getPeriodMilliseconds()));
        }
    }

    ImageDrivenWidget::objectChanged (viewed, changedObject);
}

void ActivityWidget::timerCallback()
{
    const auto quiet = juce::Time::getMillisecondCounterHiRes() - lastActivityTime;

    if (isActive && remainingTime.getValue() * 1000.0 < quiet)
    {
        isActive = false;
        repaint();
        stopTimer();
    }
}

void ActivityWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &remainingTime)
    {
        if (isTimerRunning())
        {
            stopTimer();
            startTimer (juce::jmax (1, getPeriodMilliseconds()));
        }

        return;
    }

    ImageDrivenWidget::variableChanged (variable, changedObject);
}

//==============================================================================
ActivityWidgetClass::ActivityWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, {},
                    { ZEK_VARIABLE (ActivityWidget, remainingTime, "Seconds", false),
                      ZEK_VARIABLE (ActivityWidget, skin, "SkinBitmap", false) } })
{
}

} // namespace flox
