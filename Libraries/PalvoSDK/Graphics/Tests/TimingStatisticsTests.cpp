#include "PalvoSDK/Type/IntervalStatistics.h"

#include "Zek/Standard/VectorBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace palvo
{
namespace
{

/** A stopwatch on a clock the test sets, whose reports are kept instead of printed. */
class TimingStatisticsTestTimer : public PerformanceTimer
{
public:
    using PerformanceTimer::PerformanceTimer;

    double now = 1000.0;
    juce::StringArray reports;

    /** One measurement of the given duration: start, the clock moves, stopAndCheck. */
    bool measure (double duration)
    {
        start();
        now += duration;
        return stopAndCheck();
    }

protected:
    double getTimeNow() const override                  { return now; }
    void writeReport (const juce::String& line) override { reports.add (line); }
};

/** Counts the changes signalled by the objects it holds. */
class TimingStatisticsTestChangeSpy : public zek::Object
{
public:
    int changes = 0;

    void variableChanged (zek::Object&, zek::Object&) override     { ++changes; }
};

//==============================================================================
TEST (PalvoSDKGraphicsTimingStatistics, IntervalsOfSteadyTimestampsHaveTheirSpacingAsMeanAndNoDeviation)
{
    IntervalStatistics statistics (20);

    for (int i = 0; i < 25; ++i)
        statistics.addTime (1000.0 + 10.0 * i);

    // The first timestamp gave an interval of 0, which has left the window of the last 20.
    EXPECT_EQ (statistics.getCount(), 25);
    EXPECT_EQ (statistics.getIntervals().getNumValues(), 20u);
    const auto figures = statistics.getMeanAndDeviation();
    EXPECT_DOUBLE_EQ (figures.mean, 10.0);
    EXPECT_EQ (figures.deviation, 0.0);

    // A timestamp earlier than the last adds an interval of 0; the mean falls, the deviation rises.
    statistics.addTime (1100.0);
    EXPECT_EQ (statistics.getIntervals().getNewest(), 0.0);
    EXPECT_DOUBLE_EQ (statistics.getMeanAndDeviation().mean, 9.5);
    EXPECT_NEAR (statistics.getMeanAndDeviation().deviation, std::sqrt (95.0 - 9.5 * 9.5), 1e-9);

    // A reset that keeps the count, then one that does not.
    statistics.reset();
    EXPECT_EQ (statistics.getCount(), 26);
    EXPECT_EQ (statistics.getMeanAndDeviation().mean, 0.0);
    statistics.reset (IntervalStatistics::ResetCount::yes);
    EXPECT_EQ (statistics.getCount(), 0);

    // A timestamp of 0 is a timestamp: the next interval is measured from it.
    statistics.addTime (0.0);
    statistics.addTime (40.0);
    EXPECT_EQ (statistics.getIntervals().getNewest(), 40.0);
}

TEST (PalvoSDKGraphicsTimingStatistics, DeviationIsZeroForVariancesUpToTheDoubleEpsilon)
{
    const auto epsilon = std::numeric_limits<double>::epsilon();

    const struct
    {
        std::vector<double> values, squares;
        double mean, deviation;
    } cases[] =
    {
        { {},                        {},                          0.0, 0.0 },
        { { 2.0, 4.0 },              { 4.0, 16.0 },               3.0, 1.0 },
        { { 1.0, 1.0 },              { 1.0, 1.0 + 2.0 * epsilon }, 1.0, 0.0 },                           // variance at epsilon
        { { 1.0, 1.0 },              { 1.0, 1.0 + 8.0 * epsilon }, 1.0, std::sqrt (4.0 * epsilon) },     // variance above it
        { { 0.1, 0.1, 0.1 },         { 0.01, 0.01, 0.01 },        0.1, 0.0 },                           // rounding, below or above 0
        { { 3.0 },                   { 8.0 },                     3.0, 0.0 },                           // a negative variance
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.values.size());
        BoundedSumWindow values (10), squares (10);

        for (size_t i = 0; i < c.values.size(); ++i)
        {
            values.push (c.values[i]);
            squares.push (c.squares[i]);
        }

        const auto figures = getMeanAndDeviation (values, squares);
        EXPECT_DOUBLE_EQ (figures.mean, c.mean);

        if (c.deviation == 0.0)
            EXPECT_EQ (figures.deviation, 0.0);
        else
            EXPECT_NEAR (figures.deviation, c.deviation, 1e-12);
    }
}

TEST (PalvoSDKGraphicsTimingStatistics, AWindowOfCapacityZeroNeverHoldsASample)
{
    BoundedSumWindow window (0);
    window.push (5.0);
    window.push (-2.0);
    EXPECT_TRUE (window.isEmpty());
    EXPECT_EQ (window.getSum(), 0.0);

    IntervalStatistics statistics (0);
    statistics.addTime (1.0);
    statistics.addTime (3.0);
    EXPECT_EQ (statistics.getCount(), 2);
    EXPECT_TRUE (statistics.getIntervals().isEmpty());
    EXPECT_EQ (statistics.getMeanAndDeviation().mean, 0.0);
}

//==============================================================================
TEST (PalvoSDKGraphicsTimingStatistics, AStopwatchMeasuresOnlyBetweenAStartAndAStop)
{
    TimingStatisticsTestTimer timer ("Upload", 0, 0.0, 1.0);

    EXPECT_FALSE (timer.stop()) << "no start";
    EXPECT_FALSE (timer.stopAndCheck());
    EXPECT_EQ (timer.getCount(), 0);
    EXPECT_TRUE (timer.getDurations().isEmpty());

    timer.start();
    EXPECT_TRUE (timer.isRunning());
    timer.now += 12.5;
    EXPECT_TRUE (timer.stop());
    EXPECT_FALSE (timer.isRunning());
    EXPECT_EQ (timer.getLastDuration(), 12.5);
    EXPECT_EQ (timer.getCount(), 0) << "only stopAndCheck counts";
    EXPECT_FALSE (timer.stop()) << "stopped already";

    // A clock that went back before the start measures nothing.
    timer.start();
    timer.now -= 1.0;
    EXPECT_FALSE (timer.stop());
    EXPECT_EQ (timer.getLastDuration(), 12.5);
    EXPECT_EQ (timer.getDurations().getNumValues(), 1u);

    // A clock that reads 0 at the start still measures.
    timer.now = 0.0;
    timer.start();
    timer.now = 4.0;
    EXPECT_TRUE (timer.stop());
    EXPECT_EQ (timer.getLastDuration(), 4.0);
}

TEST (PalvoSDKGraphicsTimingStatistics, AStopwatchReportsOnlyUnusuallyLongMeasurementsAfterItsWarmUp)
{
    TimingStatisticsTestTimer timer ("Upload", 3, 5.0, 1.0);

    // Steady durations: warming up, then exactly at the mean, which is normal.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (timer.measure (10.0));

    EXPECT_TRUE (timer.reports.isEmpty());
    EXPECT_EQ (timer.getCount(), 3);

    // 30 against a mean of 15 and a deviation of sqrt (75): reported with six decimals.
    EXPECT_TRUE (timer.measure (30.0));
    ASSERT_EQ (timer.reports.size(), 1);
    EXPECT_EQ (timer.reports[0], "Upload(4) 30.000000 15.000000 8.660254");

    // Within a deviation of the mean: normal.
    EXPECT_TRUE (timer.measure (20.0));
    EXPECT_EQ (timer.reports.size(), 1);

    // Durations up to the minimum threshold are never reported, however unusual.
    TimingStatisticsTestTimer quick ("Quick", 0, 5.0, 0.0);
    EXPECT_TRUE (quick.measure (1.0));
    EXPECT_TRUE (quick.measure (5.0));
    EXPECT_TRUE (quick.reports.isEmpty());
    EXPECT_TRUE (quick.measure (5.5));
    EXPECT_EQ (quick.reports.size(), 1);

    // No report while warming up, however long.
    TimingStatisticsTestTimer cold ("Cold", 3, 0.0, 0.0);
    EXPECT_TRUE (cold.measure (1.0));
    EXPECT_TRUE (cold.measure (1000.0));
    EXPECT_TRUE (cold.reports.isEmpty());
}

//==============================================================================
TEST (PalvoSDKGraphicsTimingStatistics, ARateWindowGivesTheInverseOfTheMeanSpacingOfItsLatestTimestamps)
{
    const struct
    {
        size_t capacity;
        std::vector<double> timestamps;
        double rate;
    } cases[] =
    {
        { 20, { 0.0, 50.0, 100.0 },          1.0 / 50.0 },
        { 20, { 100.0 },                     0.0 },
        { 20, {},                            0.0 },
        { 3,  { 0.0, 10.0, 20.0, 110.0 },    1.0 / 50.0 },     // 0 has left the window
        { 20, { 100.0, 50.0 },               0.0 },            // backwards: no spacing
        { 20, { 7.0, 7.0, 7.0 },             0.0 },
        { 0,  { 0.0, 10.0 },                 0.0 },            // capacity 1: one timestamp
        { 20, { 0.0, 5e-324, 1e-323 },       0.0 },            // a span too small for a rate
        { 20, { 0.0, std::nan (""), 2.0 },   1.0 },            // the span is what counts
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.capacity) + " " + juce::String ((int) c.timestamps.size()));
        RateWindow window (c.capacity);

        for (auto t : c.timestamps)
            window.push (t);

        EXPECT_DOUBLE_EQ (window.getRate(), c.rate);
        EXPECT_LE (window.getNumTimestamps(), juce::jmax ((size_t) 1, c.capacity));
    }

    RateWindow window (2);
    window.push (1.0);
    window.push (2.0);
    window.clear();
    EXPECT_EQ (window.getRate(), 0.0);
    EXPECT_EQ (window.getCapacity(), 2u);
}

TEST (PalvoSDKGraphicsTimingStatistics, CopyingAHistoryIntoACurveSignalsOneChangeOnlyWhenSomethingChanged)
{
    TimingStatisticsTestChangeSpy owner;
    zek::Float32Buffer curve;
    curve.setParent (&owner);

    const auto curveValues = [&curve]
    {
        return std::vector<float> (curve.getElements(), curve.getElements() + curve.getNumElements());
    };

    // Grown from nothing: one change.
    copyHistoryToCurve ({ 0.5, 0.25, 2.0 }, curve);
    EXPECT_EQ (owner.changes, 1);
    EXPECT_EQ (curveValues(), (std::vector<float> { 0.5f, 0.25f, 2.0f }));

    // The same again: none. One value differs: one.
    copyHistoryToCurve ({ 0.5, 0.25, 2.0 }, curve);
    EXPECT_EQ (owner.changes, 1);
    copyHistoryToCurve ({ 0.5, 0.75, 2.0 }, curve);
    EXPECT_EQ (owner.changes, 2);
    EXPECT_EQ (curveValues(), (std::vector<float> { 0.5f, 0.75f, 2.0f }));

    // A shorter history shrinks the curve; an empty one empties it.
    copyHistoryToCurve ({ 0.5, 0.75 }, curve);
    EXPECT_EQ (owner.changes, 3);
    EXPECT_EQ (curveValues(), (std::vector<float> { 0.5f, 0.75f }));

    // A NaN never equals what the curve holds, so it always counts as a change.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    copyHistoryToCurve ({ 0.5, nan }, curve);
    EXPECT_EQ (owner.changes, 4);
    EXPECT_TRUE (std::isnan (curveValues()[1]));
    copyHistoryToCurve ({ 0.5, nan }, curve);
    EXPECT_EQ (owner.changes, 5);

    copyHistoryToCurve ({}, curve);
    EXPECT_EQ (owner.changes, 6);
    EXPECT_EQ (curve.getNumElements(), 0u);
    copyHistoryToCurve ({}, curve);
    EXPECT_EQ (owner.changes, 6);
}

} // namespace
} // namespace palvo
