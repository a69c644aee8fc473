/*
 * Checks how a frame rate turns into a load figure, and how event times turn into a count, a rate
 * and a variance. Assigning a FramePerSecond to a Percentage compares it with the requested rate
 * of the engine found above the target, or with 50 when there is none; other targets receive the
 * plain number. CountAndRate reads its figures from an IntervalStatistics each time update is
 * called, so times have to be added before the update that should show them.
 */
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "Zek/Atomic/Percentage.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{
using enginetest::ScopedTestClasses;

/** A load figure of its own class, derived from Percentage. */
class RateTestLoad : public zek::Percentage {};

class RateTestLoadClass : public zek::CppClassOf<RateTestLoad, RateTestLoadClass>
{ public: RateTestLoadClass() : CppClassOf ({ "Percentage", false, {}, {} }) {} };

class PalvoSDKFramePerSecondTest : public test::SdkObjectModelTest {};

TEST_F (PalvoSDKFramePerSecondTest, ARateDrivesAPercentageAgainstTheEnginesRequestedRate)
{
    struct Case { int p, q; double fps, expected; };
    // The load is 1 - fps / (2 * requested), held at 0 from below. At 50 requested, 25 fps gives 1
    // - 25 / 100 = 0.75 and 100 fps gives 0; 250 fps would give -1.5 and is held at 0.
    const Case cases[] =
    {
        { 50, 1,   25.0,  0.75 },
        { 50, 1,   50.0,  0.5 },
        { 50, 1,   100.0, 0.0 },
        { 50, 1,   250.0, 0.0 },
        { 50, 1,   0.0,   1.0 },
        { 25, 1,   25.0,  0.5 },
        { 30000, 1001, 14.985, 0.75 },
        // A time base with no denominator requests no rate: any rate leaves nothing.
        { 50, 0,   25.0,  0.0 },
    };

    Engine engine;
    zek::Percentage load;
    // The requested rate is looked up through the target's parents, so without this line the cases
    // would be measured against the default of 50.
    load.setParent (&engine);

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.p) + "/" + juce::String (c.q) + " at " + juce::String (c.fps));
        engine.configuration.general.requestedFrameRate.p.setValue (c.p);
        engine.configuration.general.requestedFrameRate.q.setValue (c.q);
        FramePerSecond rate (c.fps);
        // No case expects 0.42, so an assignment that wrote nothing would be noticed.
        load.setValue (0.42);

        EXPECT_TRUE (rate.isConvertibleTo (load));
        EXPECT_TRUE (rate.assignTo (load));
        // A tolerance is needed because 30000 / 1001 is slightly more than 29.97, so 14.985 fps is
        // not exactly half of it.
        EXPECT_NEAR (load.getValue(), c.expected, 1e-6);
    }
}

TEST_F (PalvoSDKFramePerSecondTest, OutsideAnyEngineTheRequestedRateIsFifty)
{
    // Neither a null object nor one without a parent leads to an engine, so both get the default.
    EXPECT_EQ (getRequestedFrameRate (nullptr), 50.0);

    zek::Percentage load;
    EXPECT_EQ (getRequestedFrameRate (&load), 50.0);

    FramePerSecond (25.0).assignTo (load);
    EXPECT_DOUBLE_EQ (load.getValue(), 0.75);
    FramePerSecond (100.0).assignTo (load);
    EXPECT_DOUBLE_EQ (load.getValue(), 0.0);

    // Inside an engine its own rate counts, and the frame timing uses the same figure.
    Engine engine;
    engine.configuration.general.requestedFrameRate.p.setValue (30000);
    engine.configuration.general.requestedFrameRate.q.setValue (1001);
    load.setParent (&engine);
    // The division is done in float and widened afterwards. Dividing in double would give a
    // slightly different number and fail this exact comparison.
    EXPECT_EQ (getRequestedFrameRate (&load), (double) (30000.0f / 1001.0f));
    EXPECT_DOUBLE_EQ (engine.renderingContext.frameInformation.getRequestedFrameDuration(), 1.0 / (double) (30000.0f / 1001.0f));
}

TEST_F (PalvoSDKFramePerSecondTest, AnyOtherTargetTakesThePlainNumberAssignment)
{
    const ScopedTestClasses classes ("FramePerSecondTestClasses", { zek::registerClass<RateTestLoadClass> ("RateTestLoad") });
    {
        // A class derived from Percentage is not a load figure: 0.3 fps is 0.3, not 1 - 0.3 / 100.
        RateTestLoad derived;
        // If the object reported Percentage as its class, the assignment below would take the load
        // formula and the test would not reach the case it is about.
        ASSERT_EQ (derived.getClass(), zek::findClass ("RateTestLoad"));
        EXPECT_TRUE (FramePerSecond (0.3).assignTo (derived));
        EXPECT_DOUBLE_EQ (derived.getValue(), 0.3);

        zek::Real real;
        EXPECT_TRUE (FramePerSecond (0.3).isConvertibleTo (real));
        EXPECT_TRUE (FramePerSecond (25.0).assignTo (real));
        EXPECT_DOUBLE_EQ (real.getValue(), 25.0);

        FramePerSecond other;
        EXPECT_TRUE (FramePerSecond (59.94).assignTo (other));
        EXPECT_DOUBLE_EQ (other.getValue(), 59.94);
    }
}

TEST_F (PalvoSDKFramePerSecondTest, CountAndRateFollowTheEventIntervals)
{
    CountAndRate figures;
    IntervalStatistics statistics;

    // No interval yet: rate and variance 0.
    figures.rate.setValue (12.0);
    // Rate and variance start from non-zero values, so the zeros below must have been written by
    // update.
    figures.variance.setValue (3.0);
    figures.update (statistics);
    EXPECT_EQ (figures.count.getValue(), 0);
    EXPECT_EQ (figures.rate.getValue(), 0.0);
    EXPECT_EQ (figures.variance.getValue(), 0.0);

    // The first event has no interval before it: its 0 gives no rate.
    statistics.addTime (10.0);
    figures.update (statistics);
    EXPECT_EQ (figures.count.getValue(), 1);
    EXPECT_EQ (figures.rate.getValue(), 0.0);
    EXPECT_EQ (figures.variance.getValue(), 0.0);

    // Intervals 0, 0.5, 0.5, 1: mean 0.5, so 2 events a second; mean square 0.375, variance 0.125.
    for (auto time : { 10.5, 11.0, 12.0 })
        statistics.addTime (time);

    // The 0 of the first event counts in the mean: 2 seconds over 4 entries. The variance is the
    // mean square less the squared mean, 0.375 - 0.25.
    figures.update (statistics);
    EXPECT_EQ (figures.count.getValue(), 4);
    EXPECT_DOUBLE_EQ (figures.rate.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (figures.variance.getValue(), 0.125);

    // The count is every event; the rate only the window's latest intervals (steady 0.1 s here).
    for (int n = 1; n <= (int) IntervalStatistics::defaultCapacity; ++n)
        statistics.addTime (12.0 + 0.1 * n);

    // As many new times were added as the window holds, so the earlier intervals 0, 0.5, 0.5 and 1
    // have all dropped out. The tolerance covers rounding in the time differences.
    figures.update (statistics);
    EXPECT_EQ (figures.count.getValue(), 4 + (int) IntervalStatistics::defaultCapacity);
    EXPECT_NEAR (figures.rate.getValue(), 10.0, 1e-9);
    EXPECT_NEAR (figures.variance.getValue(), 0.0, 1e-9);
}

TEST_F (PalvoSDKFramePerSecondTest, CountAndRateIsAToolClassWithItsThreeFigures)
{
    auto made = create ("CountAndRate");
    auto* figures = dynamic_cast<CountAndRate*> (made.get());
    ASSERT_NE (figures, nullptr);
    // Comparing addresses shows that each name leads to the object's own member, not to a copy or
    // to another figure.
    EXPECT_EQ (figures->findVariable ("count"), &figures->count);
    EXPECT_EQ (figures->findVariable ("rate"), &figures->rate);
    EXPECT_EQ (figures->findVariable ("variance"), &figures->variance);
    EXPECT_EQ (figures->rate.getClass(), zek::findClass ("FramePerSecond"));
}

} // namespace
} // namespace palvo
