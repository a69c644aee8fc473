/*
 * Tests fractions, points in time and the progress estimate that is drawn from earlier runs. The
 * fraction tests follow a value through reduction, conversion from a double and loading, and
 * compare the stored numerator and denominator instead of the quotient. The time tests build their
 * expectations from local calendar fields, so they do not depend on the machine's zone. The
 * progress tests replace the clock with a number that the fixture moves by hand. There the order
 * is fixed: earlier statistics are set, a run starts, changes and time go by, and then the
 * estimate is read or the run is ended.
 */
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include "Zek/Standard/ProgressionStatistics.h"
#include "Zek/Standard/Rational.h"
#include "Zek/Standard/Time.h"

#include <cmath>
#include <limits>

namespace zek::standardtest
{

namespace
{
    using StandardRational = StandardModelTest;
    using StandardTime = StandardModelTest;

    constexpr auto int32Max = std::numeric_limits<juce::int32>::max();

    // Compares the stored pair, not the quotient, so 6/4 does not pass for 3/2.
    void expectFraction (const Rational& r, juce::int32 p, juce::int32 q)
    {
        EXPECT_EQ (r.p.getValue(), p) << r.toString();
        EXPECT_EQ (r.q.getValue(), q) << r.toString();
    }

    // Messages from the load end up in the caller's string, so a test can check both the result
    // and whether anything was reported.
    bool loadInto (Object& object, const StatePtr& state, juce::String& reports)
    {
        ToStringExecutionContext context (reports);
        return loadObjectFromState (object, context, state, false);
    }
}

//==============================================================================
TEST_F (StandardRational, ReducesByTheGreatestCommonDivisor)
{
    struct Case { juce::int32 p, q, reducedP, reducedQ; };
    // Each row gives a fraction and its reduced form. For 48000/1920 the divisor is 1920, which
    // leaves 25/1. A zero numerator gives 0/1 whatever the denominator, and the zero denominator
    // in 5/0 also ends as 0/1 instead of causing a division by zero.
    const Case cases[] =
    {
        { 6, 4, 3, 2 },
        { 0, 5, 0, 1 },
        { 5, 0, 0, 1 },
        { 30000, 1001, 30000, 1001 },
        { 7, 7, 1, 1 },
        { 48000, 1920, 25, 1 },
        { int32Max, int32Max, 1, 1 },
    };

    for (auto& c : cases)
    {
        Rational r (c.p, c.q);
        // No row expects -1, so an output that getReduced leaves unwritten shows up as a failure.
        juce::int32 p = -1, q = -1;
        r.getReduced (p, q);
        EXPECT_EQ (p, c.reducedP) << c.p << "/" << c.q;
        EXPECT_EQ (q, c.reducedQ) << c.p << "/" << c.q;

        // The same reduction in place: the stored pair must agree with what getReduced handed out.
        r.reduce();
        expectFraction (r, c.reducedP, c.reducedQ);
    }

    EXPECT_EQ (greatestCommonDivisor (12, 18), 6);
    EXPECT_EQ (greatestCommonDivisor (9, 9), 9);
    // Zero is accepted as the second argument, and the result is then the first one.
    EXPECT_EQ (greatestCommonDivisor (7, 0), 7);
    EXPECT_EQ (greatestCommonDivisor (17, 5), 1);
}

TEST_F (StandardRational, SetReducedNotifiesAndRefusesAZeroDenominator)
{
    Rational r (3, 7);
    ChangeCounter counter;
    counter.attach (r.p);
    counter.attach (r.q);

    // A zero denominator stores 0/1, whatever the numerator. Starting from 3/7 this changes both
    // parts, which is the first of the two notifications counted for each below.
    r.setReduced (4, 0);
    expectFraction (r, 0, 1);

    // The divisor is 10, so 50/20 becomes 5/2. Both parts change again, which brings each count to
    // 2.
    r.setReduced (50, 20);
    expectFraction (r, 5, 2);
    EXPECT_EQ (counter.of (r.p), 2);
    EXPECT_EQ (counter.of (r.q), 2);

    // Quiet reduction changes the values without a word.
    Rational quiet (10, 4);
    ChangeCounter quietCounter;
    quietCounter.attach (quiet.p);
    quiet.reduce (Notify::no);
    expectFraction (quiet, 5, 2);
    EXPECT_EQ (quietCounter.of (quiet.p), 0);
}

TEST_F (StandardRational, SetFromDoubleKeepsFourDecimals)
{
    struct Case { double x; juce::int32 p, q; };
    // The expected pairs fit rounding to four decimals and then reducing: 23.976 is 239760/10000,
    // and dividing by 80 gives 2997/125. Below 1 they fit rounding the reciprocal instead: 1/0.3
    // is 3.3333, or 33333/10000, which turned over is 10000/33333.
    const Case cases[] =
    {
        { 25.0, 25, 1 },
        { 23.976, 2997, 125 },
        { 29.97, 2997, 100 },
        { 1.5, 3, 2 },
        { 59.94, 2997, 50 },
        { 0.25, 1, 4 },
        { 0.5, 1, 2 },
        { 0.3, 10000, 33333 },
        { 1.0, 1, 1 },
    };

    for (auto& c : cases)
    {
        Rational r (9, 9);
        r.setFromDouble (c.x);
        expectFraction (r, c.p, c.q);
    }
}

TEST_F (StandardRational, SetFromDoubleStaysInRangeForAnyInput)
{
    // Values that are not a positive rate give 0/1.
    for (auto x : { 0.0, -0.0, -2.5, -1.0e20, std::nan (""), -std::numeric_limits<double>::infinity() })
    {
        // Starts at 9/9, so 0/1 has to be written by the call and cannot be left over from
        // construction.
        Rational r (9, 9);
        r.setFromDouble (x);
        expectFraction (r, 0, 1);
    }

    // Beyond the 32-bit numerator the value saturates instead of overflowing.
    for (auto x : { 3.0e9, 1.0e300, std::numeric_limits<double>::infinity(), 2147483647.5 })
    {
        Rational r;
        r.setFromDouble (x);
        // The last input, 2147483647.5, lies only half a unit above the largest numerator and is
        // still limited to it, as infinity is.
        expectFraction (r, int32Max, 1);
    }

    // Large and tiny values lose decimals rather than their magnitude.
    for (auto x : { 300000.25, 123456789.75, 0.0000001, 0.000004321 })
    {
        Rational r;
        r.setFromDouble (x);
        // Checked separately because a zero denominator would make the quotient below meaningless.
        EXPECT_GT (r.q.getValue(), 0) << x;
        // The ratio is compared, not the difference, so one tolerance of one percent suits both
        // 123456789.75 and 0.0000001.
        EXPECT_NEAR (r.toDouble() / x, 1.0, 0.01) << x << " became " << r.toString();
    }

    Rational exact;
    exact.setFromDouble (300000.25);
    // Four decimals would need the numerator 3000002500, which does not fit in 32 bits. Fewer
    // decimals still hold .25 exactly: 30000025/100 reduces by 25 to 1200001/4.
    expectFraction (exact, 1200001, 4);
}

TEST_F (StandardRational, LoadsFromARealOrFromItsVariables)
{
    juce::String reports;

    Rational fromReal;
    // A real state is converted as a number, whereas the node below is loaded variable by
    // variable.
    EXPECT_TRUE (loadInto (fromReal, makeState (50.0), reports)) << reports;
    expectFraction (fromReal, 50, 1);

    Rational fromNode;
    auto node = makeState();
    node->addVariable ("p", makeState ((juce::int64) 30000));
    node->addVariable ("q", makeState ((juce::int64) 1001));
    EXPECT_TRUE (loadInto (fromNode, node, reports)) << reports;
    expectFraction (fromNode, 30000, 1001);
    EXPECT_EQ (fromNode.toString(), "30000/1001");
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // An integer is not taken as a number: the generic load wants a node.
    Rational fromInteger (3, 2);
    EXPECT_FALSE (loadInto (fromInteger, makeState ((juce::int64) 50), reports));
    EXPECT_FALSE (reports.isEmpty());
    // A refused load leaves the earlier 3/2 in place.
    expectFraction (fromInteger, 3, 2);
}

TEST_F (StandardRational, IsRegisteredAndRoundTrips)
{
    auto* cls = findClass ("Rational");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, RationalClass::getInstance());

    std::unique_ptr<Object> created (cls->createObject());
    auto* rational = dynamic_cast<Rational*> (created.get());
    ASSERT_NE (rational, nullptr);
    expectFraction (*rational, 0, 1);
    // Looking a variable up by name gives the member itself, so writing through it changes the
    // fraction.
    EXPECT_EQ (rational->findVariable ("q"), &rational->q);

    Rational source (30000, 1001);
    // The source was built directly, so it is given the same class object that creates the targets
    // of the round trip.
    source.setClass (cls);
    expectRoundTrips (source, [cls] { return std::unique_ptr<Object> (cls->createObject()); });
}

//==============================================================================
TEST_F (StandardTime, NullTimeTexts)
{
    const zek::Time none;
    EXPECT_TRUE (none.isNull());
    EXPECT_EQ (none.toString(), "N/A");
    EXPECT_EQ (none.toTimeOfDayString(), "N/A");
    EXPECT_EQ (none.toFileNameString(), "_");

    // The day-first text has no null form: it shows the start of 1970 in this machine's zone.
    const juce::Time epoch (0);
    // JUCE counts months from 0, hence the + 1 in the expected text.
    EXPECT_EQ (none.toDayFirstString(),
               juce::String (epoch.getDayOfMonth()).paddedLeft ('0', 2) + "/"
                 + juce::String (epoch.getMonth() + 1).paddedLeft ('0', 2) + "/" + juce::String (epoch.getYear())
                 + " " + juce::String (epoch.getHours()).paddedLeft ('0', 2)
                 + ":" + juce::String (epoch.getMinutes()).paddedLeft ('0', 2) + ":00");
}

TEST_F (StandardTime, TextsAreInLocalTime)
{
    // Built from local fields, so the expectations hold in every time zone.
    const zek::Time morning (juce::Time (2026, 2, 7, 9, 5, 0, 0, true));
    // Month 2 is March because JUCE counts from 0, and the final true asks for local time. The
    // display texts pad each field to two digits. The file name text does not pad, and it uses
    // dashes and an underscore because slashes and colons are not allowed in file names on every
    // platform.
    EXPECT_EQ (morning.toString(), "2026/03/07 09:05:00");
    EXPECT_EQ (morning.toDayFirstString(), "07/03/2026 09:05:00");
    EXPECT_EQ (morning.toTimeOfDayString(), "09:05:00");
    EXPECT_EQ (morning.toFileNameString(), "2026-3-7_9-5-0");

    const zek::Time evening (juce::Time (1999, 11, 31, 23, 59, 58, 999, true));
    // The 999 milliseconds are cut off, not rounded up to 23:59:59.
    EXPECT_EQ (evening.toString(), "1999/12/31 23:59:58");
    EXPECT_EQ (evening.toFileNameString(), "1999-12-31_23-59-58");
}

TEST_F (StandardTime, SetsCopiesAndRoundTrips)
{
    zek::Time time;
    ChangeCounter counter;
    counter.attach (time);

    time.setValue (juce::Time (1234567890123LL));
    // Setting an equal value again sends no notification, so the count stays at 1.
    time.setValue (juce::Time (1234567890123LL));
    EXPECT_EQ (counter.of (time), 1);
    // With Notify::no the value is stored, but the counter hears nothing.
    time.setValue (juce::Time (5), Notify::no);
    EXPECT_EQ (time.getMilliseconds(), 5);
    EXPECT_EQ (counter.of (time), 1);

    zek::Time copy;
    EXPECT_TRUE (zek::Time (juce::Time (42)).copyTo (copy));
    EXPECT_TRUE (copy.equals (zek::Time (juce::Time (42))));
    EXPECT_FALSE (copy.equals (zek::Time (juce::Time (43))));

    const auto now = zek::Time::getCurrentTime();
    EXPECT_FALSE (now.isNull());

    // The negative value is exactly one day before the start of 1970, so the sign has to survive
    // saving and loading.
    for (auto ms : { (juce::int64) 0, (juce::int64) 1234567890123LL, (juce::int64) -86400000 })
        expectRoundTrips (zek::Time (juce::Time (ms)), [] { return std::make_unique<zek::Time>(); });

    const auto state = StateObjectExporter::objectToState (zek::Time (juce::Time (77)), 0, false);
    ASSERT_NE (state, nullptr);
    // A time is saved as a bare integer, not as a node with variables.
    EXPECT_EQ (state->getType(), State::Type::integer);

    juce::String reports;
    zek::Time loaded;
    // Text is not accepted as a time. The load returns false and the target remains null.
    EXPECT_FALSE (loadInto (loaded, makeState ("yesterday"), reports));
    EXPECT_TRUE (loaded.isNull());
    EXPECT_NE (findClass ("Time"), nullptr);
}

//==============================================================================
namespace
{
    /** Statistics on a clock the test moves by hand, observing an integer whose changes it counts. */
    class StandardProgressionStatistics : public StandardModelTest
    {
    protected:
        StandardProgressionStatistics()
        {
            // The clock reads the member each time it is called, so moving now is enough to let
            // time pass. The lambda holds this, so the fixture must outlive any use of the clock.
            statistics.setClock ([this] { return now; });
        }

        // The clock counts milliseconds, while the statistics are given in seconds.
        void advanceSeconds (double seconds)    { now += seconds * 1000.0; }

        void changeObserved (int times)
        {
            // Each step writes a value different from the one before, so each write is a real
            // change to be counted.
            for (int i = 0; i < times; ++i)
                observed.setValue (observed.getValue() + 1);
        }

        /** A run of the given changes and seconds after the given previous statistics. */
        bool runAfter (juce::int32 previousChanges, double previousSeconds, int changes, double seconds)
        {
            // The earlier statistics must be in place before endRun, which compares the new run
            // against them and then replaces them.
            statistics.setStatistics (previousChanges, previousSeconds);
            statistics.startRun (observed);
            changeObserved (changes);
            advanceSeconds (seconds);
            return statistics.endRun();
        }

        // In milliseconds. It is moved only by advanceSeconds, so durations come out the same in
        // each test run.
        double now = 1000000.0;
        Integer observed;
        ProgressionStatistics statistics;
    };
}

TEST_F (StandardProgressionStatistics, EndRunTellsWhetherTheStatisticsMovedByMoreThanAFifth)
{
    EXPECT_FALSE (runAfter (90, 12.0, 100, 10.0));   // 1.11 and 0.83
    // The new figures are stored even though endRun returned false: the result only tells how far
    // they moved.
    EXPECT_EQ (statistics.numStatusChanges.getValue(), 100);
    EXPECT_DOUBLE_EQ (statistics.totalTime.getValue(), 10.0);
    EXPECT_EQ (statistics.numRuns.getValue(), 1);

    EXPECT_TRUE (runAfter (90, 12.0, 60, 10.0));     // 0.67 is below 0.8
    EXPECT_TRUE (runAfter (100, 10.0, 100, 12.5));   // 1.25 is above 1.2
    // Both ratios lie just inside the limits: 119/100 is 1.19 and 8.1/10 is 0.81.
    EXPECT_FALSE (runAfter (100, 10.0, 119, 8.1));
    // All four runs count, whatever endRun returned, and setStatistics does not reset this number.
    EXPECT_EQ (statistics.numRuns.getValue(), 4);

    // A first run always counts; a run without changes or without time never does.
    EXPECT_TRUE (runAfter (0, 0.0, 10, 1.0));
    EXPECT_FALSE (runAfter (50, 5.0, 0, 5.0));
    EXPECT_FALSE (runAfter (50, 5.0, 50, 0.0));

    // Changes after the end are not counted any more.
    changeObserved (3);
    // The count keeps the 50 changes of the last run, because ending it also stopped the
    // observation.
    EXPECT_EQ (statistics.getCurrentRun().numChanges, 50u);
    EXPECT_FALSE (statistics.getCurrentRun().isObserving (observed));
}

TEST_F (StandardProgressionStatistics, EstimateRisesAndNeverGoesBack)
{
    statistics.setStatistics (200, 20.0);
    EXPECT_FALSE (statistics.isEmpty());
    statistics.startRun (observed);

    EXPECT_EQ (statistics.estimateProgress(), 0.0);   // no time has passed yet

    changeObserved (50);
    advanceSeconds (5.0);
    // The estimate is the mean of two shares: 50 of 200 changes and 5 of 20 seconds, both 0.25.
    EXPECT_DOUBLE_EQ (statistics.estimateProgress(), 0.25);

    // The count stalls while time passes: the time half still moves the estimate on.
    advanceSeconds (5.0);
    // The changes remain at 0.25 while the time reaches 10/20 = 0.5, and the mean is 0.375.
    EXPECT_DOUBLE_EQ (statistics.estimateProgress(), 0.375);

    // Statistics that grow in the middle of a run would pull the estimate back; it holds instead.
    statistics.setStatistics (2000, 200.0);
    // Computed afresh the mean would be 0.0375, from 50/2000 and 10/200, so the highest estimate
    // so far is kept.
    EXPECT_DOUBLE_EQ (statistics.estimateProgress(), 0.375);

    // Past the expected length both halves are limited to 1.
    statistics.setStatistics (10, 1.0);
    // The shares would be 50/10 = 5 and 10/1 = 10; each is cut to 1 before the mean is taken.
    EXPECT_DOUBLE_EQ (statistics.estimateProgress(), 1.0);
}

TEST_F (StandardProgressionStatistics, EmptyStatisticsEstimateWithoutDividingByZero)
{
    EXPECT_TRUE (statistics.isEmpty());
    EXPECT_EQ (statistics.estimateProgress(), 0.0);   // before any run

    statistics.startRun (observed);
    advanceSeconds (1.0);
    EXPECT_DOUBLE_EQ (statistics.estimateProgress(), 1.0);   // 0/0 and 1/0 both count as done

    // A negative duration is stored as 0.
    statistics.setStatistics (5, -3.0);
    EXPECT_EQ (statistics.totalTime.getValue(), 0.0);

    // Ending a run that never started records no duration.
    ProgressionStatistics fresh;
    fresh.setClock ([this] { return now; });
    EXPECT_FALSE (fresh.endRun());
    EXPECT_EQ (fresh.totalTime.getValue(), 0.0);
    // The run counter still goes up, although there was no start and endRun returned false.
    EXPECT_EQ (fresh.numRuns.getValue(), 1);
}

TEST_F (StandardProgressionStatistics, SavesOnlyItsVariables)
{
    auto* cls = findClass ("ProgressionStatistics");
    ASSERT_NE (cls, nullptr);

    ProgressionStatistics source;
    source.setClass (cls);
    source.numRuns.setValue (3);
    source.setStatistics (120, 14.5);
    source.setClock ([this] { return now; });
    // The source is saved in the middle of a run, with a clock and an observed object attached, to
    // show that none of this goes into the saved state.
    source.startRun (observed);
    changeObserved (2);

    expectRoundTrips (source, [cls] { return std::unique_ptr<Object> (cls->createObject()); });

    const auto state = StateObjectExporter::objectToState (source, 0, false);
    ASSERT_NE (state, nullptr);
    // The three are the run count, the change count and the total time.
    EXPECT_EQ (state->getNumVariables(), 3);
}

} // namespace zek::standardtest
