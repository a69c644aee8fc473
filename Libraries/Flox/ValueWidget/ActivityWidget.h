#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/ImageDrivenWidget.h"
#include "Zek/Atomic/Duration.h"

namespace flox
{

//==============================================================================
/**
    An indicator that lights up whenever its target changes and goes dark again once the target has
    been quiet for longer than remainingTime: at the first tick of a timer of that period after it,
    so between one and two periods after the last change. It starts dark at every initialization;
    changes before it is initialized are not shown.

    Variables, after those of ObjectValueWidget: remainingTime (Seconds, 0.1) and skin (SkinBitmap,
    "activitybutton2.png": frame 0 dark, frame 1 lit). Message thread only.
*/
class ActivityWidget : public ImageDrivenWidget<ObjectValueWidget>,
                       private juce::Timer
{
public:
    ActivityWidget();
    ~ActivityWidget() override;

    zek::Seconds remainingTime { 0.1 };

    /** Whether the indicator is lit. */
    bool isLit() const noexcept                     { return isActive; }
    /** The period of the running timer in milliseconds; 0 while it is stopped. */
    int getTickPeriod() const noexcept              { return isTimerRunning() ? getTimerInterval() : 0; }

    /** 1 while lit, else 0. */
    int getFrameIndex (int numFrames) override;
    /** Dark, then the value widget's initialization. */
    void initializeContent() override;
    /** A change of the target lights the indicator (see the class), then the attachable's handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** A new remainingTime restarts a running timer with it; skin and the others as the bases do. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    bool isActive = false;
    double lastActivityTime = 0.0;

    int getPeriodMilliseconds() const;
    void timerCallback() override;
};

/** The meta-class "ActivityWidget": base "ObjectValueWidget", concrete; remainingTime, skin. */
class ActivityWidgetClass : public zek::CppClassOf<ActivityWidget, ActivityWidgetClass>
{
public:
    ActivityWidgetClass();
};

} // namespace flox
