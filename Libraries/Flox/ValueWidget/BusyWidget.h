#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <juce_events/juce_events.h>

namespace flox
{

//==============================================================================
/**
    An indicator that watches any object, its target, and shows its image ("busy.png") once that
    object has been quiet (no change) for more than quietSeconds; while changes keep coming it hides
    itself (its visibility becomes inactive).

    A timer of period frequency milliseconds (1 at least) decides, at each tick: when the quiet state
    differs from the one seen at the tick before, the widget is shown and the new state kept; else,
    quiet, it is shown; else hidden. So after a change it stays visible for one more tick, then hides
    until a tick finds the target quiet again. The last change starts at 0, so a widget without
    target is shown.

    The timer starts when frequency takes a value (its declared default as the widget is made from
    its class), stops when the content is torn down and starts again when it is built anew.

    Variables, after those of ObjectValueWidget: image (OwnedPointer(SkinBitmap), a bitmap of
    "busy.png" made by the constructor; changes inside it repaint the widget) and frequency
    (PositiveInteger, 50). Background: an opaque grey of 14/255. Message thread only.
*/
class BusyWidget : public ObjectValueWidget,
                   private juce::Timer
{
public:
    /** The quiet time after which the widget shows itself, in seconds. */
    static constexpr double quietSeconds = 2.0;

    BusyWidget();
    ~BusyWidget() override;

    zek::OwnedPointer<SkinBitmap> image;
    zek::PositiveInteger frequency { 50 };

    /** The period of the running timer in milliseconds; 0 while it is stopped. */
    int getTickPeriod() const noexcept              { return isTimerRunning() ? getTimerInterval() : 0; }

    /** A new frequency (re)starts the timer with it; a change inside image repaints; then the value
        widget's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The value widget's content, then the timer runs again (when it was stopped). */
    void initializeContent() override;
    /** Stops the timer. */
    void deinitializeContent() override;
    /** 18 x 18. */
    void computeDefaultSize (int& width, int& height) override;
    /** The background, then the whole image at (0, 0) (its placeholder when it does not load). */
    void paint (juce::Graphics& g) override;
    /** Remembers the time of the change. */
    void targetChanged() override;

private:
    double lastChangeSeconds = 0.0;
    bool quiet = false;

    void startTicking();
    void timerCallback() override;
};

/** The meta-class "BusyWidget": base "ObjectValueWidget", concrete; image, frequency ("50"). */
class BusyWidgetClass : public zek::CppClassOf<BusyWidget, BusyWidgetClass>
{
public:
    BusyWidgetClass();
};

} // namespace flox
