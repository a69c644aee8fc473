#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Flox/ValueWidget/BusyWidget.h"
#include "Flox/ValueWidget/CurrentlyWorkingWidget.h"

namespace flox::test
{
namespace
{

/** The grey behind both indicators. */
const juce::Colour indicatorGrey (14, 14, 14);

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Pumps the message loop until the widget's visibility is shown, for at most limitMs; whether it is. */
bool pumpUntilShown (Widget& widget, double limitMs)
{
    const auto start = nowMs();

    while (! widget.isShown() && nowMs() - start < limitMs)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return widget.isShown();
}

//==============================================================================
using BusyWidgetTest = ChoiceWidgetTest;

TEST_F (BusyWidgetTest, ChangesEvery100MsKeepItHiddenAndItShowsAgainAfterTwoQuietSeconds)
{
    auto* widget = make<BusyWidget> ("BusyWidget", &record->counter, true, 18, 18);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->frequency.getValue(), 50) << "the declared default";
    EXPECT_EQ (widget->getTickPeriod(), 50) << "the timer runs from the widget's making";

    // Each gap is measured: a loaded machine may stretch it, and a gap of two seconds would be
    // quiet enough to show the widget.
    record->counter.setValue (1);
    auto lastChange = nowMs();
    int hiddenChecks = 0;

    for (int i = 0; i < 15; ++i)
    {
        pumpMessages (100);
        const auto gap = nowMs() - lastChange;

        // The tick after a change still shows the widget; later ones hide it.
        if (i >= 3 && gap < 1500.0)
        {
            EXPECT_FALSE (widget->isShown()) << "change " << i << ", " << gap << " ms after the last";
            ++hiddenChecks;
        }

        record->counter.setValue (2 + i);
        lastChange = nowMs();
    }

    EXPECT_GT (hiddenChecks, 0) << "the machine was too slow to check anything";
    EXPECT_FALSE (widget->isShown());

    // Quiet from now on: shown at the first tick more than two seconds after the last change.
    EXPECT_TRUE (pumpUntilShown (*widget, 10000.0));
    const auto quietFor = nowMs() - lastChange;
    EXPECT_GE (quietFor, 2000.0) << "never shown within two seconds of a change";
    EXPECT_LT (quietFor, 8000.0);
}

TEST_F (BusyWidgetTest, AChangeShowsItForOneMoreTickThenHidesIt)
{
    // A long period makes the ticks countable on a loaded machine.
    auto* widget = make<BusyWidget> ("BusyWidget", &record->counter, true, 18, 18);
    ASSERT_NE (widget, nullptr);
    ASSERT_TRUE (pumpUntilShown (*widget, 10000.0));
    pumpMessages (2200);
    ASSERT_TRUE (widget->isShown()) << "quiet for two seconds";

    widget->frequency.setValue (300);
    record->counter.setValue (7);
    const auto changedAt = nowMs();
    pumpMessages (150);

    // JUCE may bring a restarted timer's first tick forward by up to the old period (50 ms).
    if (nowMs() - changedAt < 240.0)
        EXPECT_TRUE (widget->isShown()) << "no tick since the change";

    // The first tick flips the quiet state and shows it, the second hides it.
    const auto start = nowMs();
    while (widget->isShown() && nowMs() - start < 5000.0)
        pumpMessages (5);

    EXPECT_FALSE (widget->isShown());
    EXPECT_GE (nowMs() - changedAt, 400.0) << "hidden only at the second tick after the change, not the first";
}

TEST_F (BusyWidgetTest, TheTimerFollowsFrequencyAndTheContentsLife)
{
    auto* widget = make<BusyWidget> ("BusyWidget", &record->counter, false);
    ASSERT_NE (widget, nullptr);

    struct Case { int frequency; int period; };

    for (auto c : { Case { 20, 20 }, Case { 0, 1 }, Case { -5, 1 }, Case { 75, 75 } })
    {
        widget->frequency.setValue (c.frequency);
        EXPECT_EQ (widget->getTickPeriod(), c.period) << c.frequency;
    }

    showWidget (*widget, 18, 18);
    EXPECT_EQ (widget->getTickPeriod(), 75);

    widget->deinitialize();
    EXPECT_EQ (widget->getTickPeriod(), 0) << "stopped with the content";

    // Built again, it ticks again: otherwise a widget hidden at teardown would stay hidden.
    widget->setVisible (false);
    showWidget (*widget, 18, 18);
    EXPECT_EQ (widget->getTickPeriod(), 75);
    EXPECT_TRUE (pumpUntilShown (*widget, 10000.0));

    // A default instance made by the class ticks never.
    auto* defaults = BusyWidgetClass::getInstance()->getDefaultObject();
    ASSERT_NE (dynamic_cast<BusyWidget*> (defaults), nullptr);
    EXPECT_EQ (dynamic_cast<BusyWidget*> (defaults)->getTickPeriod(), 0);
}

TEST_F (BusyWidgetTest, ItIs18SquareAndDrawsItsImageOverTheGrey)
{
    juce::Image busy (juce::Image::ARGB, 10, 10, true);
    busy.clear ({ 0, 0, 10, 10 }, frameColour (2));
    writeImage ("busy.png", busy);

    auto* widget = make<BusyWidget> ("BusyWidget", nullptr, true, 30, 30);
    ASSERT_NE (widget, nullptr);

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (18, 18));

    auto image = snapshot (*widget);
    EXPECT_EQ (image.getPixelAt (5, 5), frameColour (2)) << "the whole image at (0, 0)";
    EXPECT_EQ (image.getPixelAt (15, 15), indicatorGrey);

    // Another image in the same bitmap is drawn at once.
    juce::Image other (juce::Image::ARGB, 20, 20, true);
    other.clear ({ 0, 0, 20, 20 }, frameColour (4));
    writeImage ("busy-other.png", other);
    widget->image->bitmapPath.setValue ("busy-other.png");
    image = snapshot (*widget);
    EXPECT_EQ (image.getPixelAt (15, 15), frameColour (4));
}

//==============================================================================
using CurrentlyWorkingWidgetTest = ChoiceWidgetTest;

TEST_F (CurrentlyWorkingWidgetTest, ItPlaysWhileTheTargetIsTrueAndClearsAtOnceWhenItTurnsFalse)
{
    writeStrip ("working-8.png", 8, 12, 10, false);

    CurrentlyWorkingWidget direct;
    EXPECT_EQ (direct.skin.fps.getValue(), 50) << "until the first update of a target";

    auto* widget = make<CurrentlyWorkingWidget> ("CurrentlyWorkingWidget", &record->flag, true, 12, 10);
    ASSERT_NE (widget, nullptr);

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (12, 10)) << "one frame";

    EXPECT_EQ (widget->skin.fps.getValue(), 0);
    EXPECT_FALSE (widget->skin.isPlaying());
    EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), indicatorGrey) << "false shows nothing";

    record->flag.setValue (true);
    EXPECT_EQ (widget->skin.fps.getValue(), 10);
    EXPECT_EQ (widget->skin.getTickInterval(), 100);
    EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), frameColour (widget->skin.getCurrentFrame()));

    // The animation moves on.
    const auto first = widget->skin.getCurrentFrame();
    const auto start = nowMs();
    while (widget->skin.getCurrentFrame() == first && nowMs() - start < 5000.0)
        pumpMessages (10);

    ASSERT_NE (widget->skin.getCurrentFrame(), first);
    EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), frameColour (widget->skin.getCurrentFrame()));

    record->flag.setValue (false);
    EXPECT_EQ (widget->skin.fps.getValue(), 0);
    EXPECT_FALSE (widget->skin.isPlaying());
    EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), indicatorGrey);
}

TEST_F (CurrentlyWorkingWidgetTest, AMissingOrForeignTargetCountsAsFalse)
{
    writeStrip ("working-8.png", 8, 12, 10, false);
    record->flag.setValue (true);

    auto* widget = make<CurrentlyWorkingWidget> ("CurrentlyWorkingWidget", &record->flag, true, 12, 10);
    ASSERT_NE (widget, nullptr);
    ASSERT_TRUE (widget->skin.isPlaying());

    struct Case { const char* what; zek::Object* target; };

    for (auto c : { Case { "no target", nullptr }, Case { "an integer", &record->counter } })
    {
        SCOPED_TRACE (c.what);
        widget->setTarget (&record->flag, false);
        ASSERT_TRUE (widget->skin.isPlaying());

        widget->setTarget (c.target, false);
        EXPECT_FALSE (widget->isWorking());
        EXPECT_EQ (widget->skin.fps.getValue(), 0);
        EXPECT_FALSE (widget->skin.isPlaying());
        EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), indicatorGrey);
    }
}

} // namespace
} // namespace flox::test
