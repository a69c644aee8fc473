/*
 * Checks the level meter by painting it into an image and reading single pixels, and by asking for
 * its text, history and repaint state. The tests change a record's level or gain, which the meter
 * follows as its target. A change goes into the history at once but only marks the meter for
 * painting; a timed tick does the repainting, which keeps fast changes cheap. Pixel tests switch
 * the history graph off, or off and on again, so that values logged earlier do not disturb the
 * picture.
 */
#include "Flox/ValueWidget/Tests/ReadoutWidgetTestSupport.h"

namespace flox::test
{
namespace
{

using MeterWidgetTest = ReadoutWidgetTest;

// The expected zone colours. Changing the brightness keeps hue and saturation, so green comes to
// about (0, 51, 0), yellow to (153, 153, 0) and red to (153, 0, 0).
const juce::Colour meterGreen = juce::Colour (0xff008000).withBrightness (0.2f);
const juce::Colour meterYellow = juce::Colour (0xffffff00).withBrightness (0.6f);
const juce::Colour meterRed = juce::Colour (0xffff0000).withBrightness (0.6f);
const juce::Colour meterGrey = juce::Colour::greyLevel (0.1f);

TEST_F (MeterWidgetTest, TheBarFillsItsZonesUpToTheLevelSnappedToTicks)
{
    // A zone covers the columns from "from" up to but not including "to", so neighbouring zones
    // share a number.
    struct Zone { int from, to; juce::Colour colour; };
    struct Case { double value; std::vector<Zone> zones; };

    // Width 100 with the default limits: low 50 -> 48, medium 75 -> 72.
    const Case cases[] =
    {
        { 0.6, { { 0, 48, meterGreen }, { 48, 60, meterYellow }, { 60, 100, meterGrey } } },
        { 1.0, { { 0, 48, meterGreen }, { 48, 72, meterYellow }, { 72, 100, meterRed } } },
        { 0.3, { { 0, 28, meterGreen }, { 28, 100, meterGrey } } },
        { 0.79, { { 0, 48, meterGreen }, { 48, 72, meterYellow }, { 72, 76, meterRed }, { 76, 100, meterGrey } } },   // 79 -> 76
        { 0.0, { { 0, 100, meterGrey } } },
    };

    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 100, 20);
    ASSERT_NE (meter, nullptr);
    // The graph would be drawn over the bar and change the colours read below.
    meter->hasHistoryGraph.setValue (false);

    // Each zone is read one column inside both ends and at its middle, made odd by "| 1" because
    // ticks sit on multiples of four. Zone 48 to 60 gives columns 49, 59 and 55.
    for (const auto& c : cases)
    {
        record->level.setValue (c.value);
        const auto image = snapshot (*meter);

        // Row 0 is above the text; columns beside a boundary are never tick columns.
        for (const auto& zone : c.zones)
            for (auto x : { zone.from + 1, zone.to - 1, (zone.from + zone.to) / 2 | 1 })
                EXPECT_TRUE (near (image.getPixelAt (x, 0), zone.colour))
                    << "value " << c.value << ", x " << x << ": " << image.getPixelAt (x, 0).toDisplayString (false);
    }
}

TEST_F (MeterWidgetTest, NewLimitsMoveTheZones)
{
    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 100, 20);
    ASSERT_NE (meter, nullptr);
    meter->hasHistoryGraph.setValue (false);
    // The defaults are pinned here because the zone table of the test before is worked out from
    // them.
    EXPECT_DOUBLE_EQ (meter->lowLimit.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (meter->mediumLimit.getValue(), 0.75);

    // At width 100 these limits fall on columns 20 and 40, both already multiples of four, so
    // snapping leaves them alone.
    meter->lowLimit.setValue (0.2);
    meter->mediumLimit.setValue (0.4);
    record->level.setValue (0.5);
    const auto image = snapshot (*meter);

    EXPECT_TRUE (near (image.getPixelAt (19, 0), meterGreen));
    EXPECT_TRUE (near (image.getPixelAt (21, 0), meterYellow));
    // Low 20, medium 40, level 50 -> 48.
    EXPECT_TRUE (near (image.getPixelAt (41, 0), meterRed));
    EXPECT_TRUE (near (image.getPixelAt (47, 0), meterRed));
    // Column 49 lies between the snapped end 48 and the unsnapped 50, so grey here proves that the
    // level was rounded down.
    EXPECT_TRUE (near (image.getPixelAt (49, 0), meterGrey));
}

TEST_F (MeterWidgetTest, TicksEveryFourPixelsAreFaintlyLighter)
{
    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 40, 20);
    ASSERT_NE (meter, nullptr);
    meter->hasHistoryGraph.setValue (false);
    // At level 0 the whole bar is grey, which leaves the ticks as the only difference between
    // columns.
    record->level.setValue (0.0);
    const auto image = snapshot (*meter);

    for (int x = 0; x < 40; x += 4)
    {
        // A tick is only faintly lighter, so it is compared with the column beside it rather than
        // with a fixed colour. The last pair is 36 and 37, still inside the width of 40.
        EXPECT_GT (image.getPixelAt (x, 0).getBrightness(), image.getPixelAt (x + 1, 0).getBrightness()) << x;
        EXPECT_FALSE (near (image.getPixelAt (x, 19), meterGrey, 0)) << x;
    }

    EXPECT_TRUE (near (image.getPixelAt (2, 19), meterGrey, 0));
}

TEST_F (MeterWidgetTest, TheTextReadsTheCaptionAndTheValueWithItsUnit)
{
    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 100, 20);
    auto* gainMeter = make<MeterWidget> ("MeterWidget", &record->gain, true, 100, 20);
    auto* bare = make<MeterWidget> ("MeterWidget", nullptr, true, 100, 20);
    ASSERT_NE (meter, nullptr);
    ASSERT_NE (gainMeter, nullptr);
    ASSERT_NE (bare, nullptr);
    EXPECT_TRUE (meter->usesCaption());

    record->level.setValue (0.25);
    record->gain.setValue (0.5);
    // A fraction carries the unit "%", which its own text leaves out.
    const auto levelText = record->level.toString() + " %";
    // Guards the expected text: if the value's own text already ended in "%", the line above would
    // build a doubled unit.
    ASSERT_FALSE (record->level.toString().endsWith ("%"));

    EXPECT_EQ (meter->getMeterText(), levelText);
    EXPECT_EQ (gainMeter->getMeterText(), record->gain.toString() + " dB");
    // With neither target nor caption there is no text at all, not even a lone unit or colon.
    EXPECT_EQ (bare->getMeterText(), "");

    meter->caption.setValue ("Input");
    gainMeter->caption.setValue ("Gain");
    bare->caption.setValue ("Spare");
    EXPECT_EQ (meter->getMeterText(), "Input: " + levelText);
    EXPECT_EQ (gainMeter->getMeterText(), "Gain: " + record->gain.toString() + " dB");
    EXPECT_EQ (bare->getMeterText(), "Spare") << "the caption alone without a value's text";

    // The text is painted in light grey from x 3.
    auto image = snapshot (*meter);
    // At level 0.25 the bar has only its green, brightness 0.2, and its grey, 0.1. Both stay well
    // below the 0.6 a text pixel must exceed, and one such pixel is enough.
    bool lightText = false;

    for (int y = 2; y < 18 && ! lightText; ++y)
        for (int x = 3; x < 30 && ! lightText; ++x)
            lightText = image.getPixelAt (x, y).getBrightness() > 0.6f;

    EXPECT_TRUE (lightText);
}

TEST_F (MeterWidgetTest, TheHistoryKeepsOneValuePerChangeAndAtMostTheWidthOfThem)
{
    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 50, 20);
    ASSERT_NE (meter, nullptr);
    // Switching the graph off and on starts an empty history, whatever the making logged.
    meter->hasHistoryGraph.setValue (false);
    meter->hasHistoryGraph.setValue (true);
    ASSERT_TRUE (meter->getHistory().empty());

    // Values rise from 0.01 to 0.30, so every step is a real change and the order of the history
    // can be read from its ends.
    for (int i = 1; i <= 30; ++i)
        record->level.setValue (i / 100.0);

    ASSERT_EQ (meter->getHistory().size(), 30u) << "one value per change";
    EXPECT_DOUBLE_EQ (meter->getHistory().front(), 0.30) << "newest first";
    EXPECT_DOUBLE_EQ (meter->getHistory().back(), 0.01);

    // Another 90 changes against a limit of 50, the meter's width. Only i from 71 to 120 remain,
    // so everything from the first loop has been pushed out.
    for (int i = 31; i <= 120; ++i)
        record->level.setValue (i / 200.0);

    ASSERT_EQ (meter->getHistory().size(), 50u);
    EXPECT_DOUBLE_EQ (meter->getHistory().front(), 120 / 200.0);
    EXPECT_DOUBLE_EQ (meter->getHistory().back(), 71 / 200.0) << "the oldest went first";

    // Switching the graph off empties the history and keeps nothing more.
    meter->hasHistoryGraph.setValue (false);
    EXPECT_TRUE (meter->getHistory().empty());
    // A change made while the graph is off must not turn up later, so the single entry at the end
    // can only be the 0.8.
    record->level.setValue (0.9);
    EXPECT_TRUE (meter->getHistory().empty());

    meter->hasHistoryGraph.setValue (true);
    record->level.setValue (0.8);
    EXPECT_EQ (meter->getHistory().size(), 1u);
}

TEST_F (MeterWidgetTest, TheHistoryScrollsInFromTheRight)
{
    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 100, 20);
    ASSERT_NE (meter, nullptr);
    meter->hasHistoryGraph.setValue (false);
    meter->hasHistoryGraph.setValue (true);

    // Three changes fill three columns from the right edge, and each new value moves the earlier
    // ones one column left.
    record->level.setValue (0.5);
    record->level.setValue (1.0);
    record->level.setValue (0.0);   // the bar itself is all grey now
    const auto image = snapshot (*meter);

    // Column 99: the newest (0), 98: 1.0 (all the height), 97: 0.5 (the bottom half), 96: nothing kept.
    const auto lit = [&] (int x, int y) { return image.getPixelAt (x, y).getBrightness() > meterGrey.getBrightness() + 0.05f; };

    // Rows 1 and 19 are near the ends, 9 and 10 lie on either side of half the height of 20.
    // Together they tell an empty, a half and a full column apart.
    for (int y : { 1, 9, 10, 19 })
        EXPECT_FALSE (lit (99, y)) << y;

    for (int y : { 1, 9, 10, 19 })
        EXPECT_TRUE (lit (98, y)) << y;

    EXPECT_FALSE (lit (97, 1));
    EXPECT_FALSE (lit (97, 9));
    EXPECT_TRUE (lit (97, 10));
    EXPECT_TRUE (lit (97, 19));
    // Column 96 would be the next one, but it is a tick column and lighter anyway, so 95 is read
    // instead.
    EXPECT_FALSE (lit (95, 19)) << "older than the history";
}

TEST_F (MeterWidgetTest, ChangesWaitForTheTwelveHertzTick)
{
    // The history is limited to the width, so 1200 pixels leave room for all 1000 changes.
    auto* meter = make<MeterWidget> ("MeterWidget", &record->level, true, 1200, 20);
    ASSERT_NE (meter, nullptr);
    // Twelve ticks a second are 1000 / 12 = 83 whole milliseconds.
    EXPECT_EQ (meter->getRepaintPeriod(), 83);
    meter->hasHistoryGraph.setValue (true);
    // Runs past more than two periods, so that a repaint left over from making the meter is not
    // mistaken for one caused by the changes.
    pumpMessages (200);
    EXPECT_FALSE (meter->isRepaintPending());

    // No messages are pumped inside the loop, so the tick cannot run between the changes and the
    // pending mark must still stand afterwards.
    for (int i = 0; i < 1000; ++i)
        record->level.setValue ((1 + i % 100) / 100.0);   // each differs from the one before

    EXPECT_TRUE (meter->isRepaintPending()) << "a change only marks the meter";
    EXPECT_EQ (meter->getHistory().size(), 1000u) << "every change is kept";

    const auto start = juce::Time::getMillisecondCounterHiRes();

    // The time limit of five seconds makes a tick that never comes fail the check below instead of
    // hanging the test.
    while (meter->isRepaintPending() && juce::Time::getMillisecondCounterHiRes() - start < 5000.0)
        pumpMessages (5);

    EXPECT_FALSE (meter->isRepaintPending()) << "the tick repainted it";
}

/** A meter on the screen that counts its paintings. */
class CountingMeter : public MeterWidget
{
public:
    // Runs on from construction, so a measurement has to take the difference of two readings.
    int paints = 0;
    void paint (juce::Graphics& g) override     { ++paints; MeterWidget::paint (g); }
};

// Describes CountingMeter to the class system, based on the registered "MeterWidget", so that it
// can be made by name like the other widgets.
struct CountingMeterClass : zek::CppClassOf<CountingMeter, CountingMeterClass>
{
    CountingMeterClass() : CppClassOf ({ "MeterWidget", false }) {}
};

TEST_F (MeterWidgetTest, AThousandChangesASecondCostAtMostTwelveRepaintsASecond)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibrary ("ReadoutWidgetTests");
    ASSERT_NE (library, nullptr);
    // Has to come before make, which asks for the class by this name.
    library->addClass<CountingMeterClass> ("CountingMeter");

    auto* meter = make<CountingMeter> ("CountingMeter", &record->level, true, 200, 20);
    ASSERT_NE (meter, nullptr);
    // The meter needs a real window, since paintings asked for by the system are what is counted.
    meter->addToDesktop (0);
    meter->setVisible (true);
    // Lets the first paintings of the new window pass before the count begins.
    pumpMessages (300);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto paintsBefore = meter->paints;
    int changes = 0;

    while (juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
    {
        // The value runs from 0.00 to 0.99 and starts over, so successive values differ and each
        // call is a real change.
        record->level.setValue ((changes++ % 100) / 100.0);
        pumpMessages (1);
    }

    // The time is measured again because the last pumping can run past the full second, and the
    // allowance below must grow with it.
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto paints = meter->paints - paintsBefore;
    meter->removeFromDesktop();

    EXPECT_GE (paints, 1) << "the meter never showed a change";
    // One second allows 12 + 3 = 15 paintings; the extra three cover ticks at the edges of the
    // span and paintings the window system asks for itself.
    EXPECT_LE (paints, (int) (seconds * 12.0) + 3) << changes << " changes in " << seconds << " s";
}

} // namespace
} // namespace flox::test
