// The event clock: readings extended from an anchor by a tick counter follow the reference clock;
// before calibration, after the counter went back and past the anchor's period they are the
// reference's own; the shared clock reads as JUCE's high-resolution counter.

#include "PalvoSDK/Engine/Device/EventClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace palvo
{
namespace
{

/** A counter and a reference clock that the test moves by hand. */
std::atomic<juce::int64> fakeTicks { 0 };
std::atomic<double> fakeMs { 0.0 };

juce::int64 readFakeTicks()     { return fakeTicks.load(); }

/** The same counter, moved on by ticksPerRead at each reading, as when the reading thread is taken
    off its core between two readings. */
std::atomic<juce::int64> ticksPerRead { 0 };
juce::int64 readSlowTicks()     { return fakeTicks.fetch_add (ticksPerRead.load()); }
double readFakeMs()             { return fakeMs.load(); }

class PalvoSDKEventClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeTicks = 1000000;
        fakeMs = 5000.0;
    }

    /** Moves both clocks on by ms, the counter at ticksPerMs. */
    static void advance (double ms, double ticksPerMs = 1000.0)
    {
        fakeTicks += (juce::int64) (ms * ticksPerMs);
        fakeMs = fakeMs.load() + ms;
    }

    /** Reads the clock, then again span milliseconds later at 1000 ticks a millisecond: the
        calibration the clock needs before it extends anchors. */
    static void calibrate (EventClock& clock, double span)
    {
        clock.getMilliseconds();
        advance (span);
        clock.getMilliseconds();
        ASSERT_TRUE (clock.isCalibrated());
    }
};

TEST_F (PalvoSDKEventClockTest, WithoutACounterEveryReadingIsTheReferences)
{
    EventClock clock (nullptr, readFakeMs, 10.0, 100.0);

    for (int i = 0; i < 5; ++i)
    {
        advance (30.0);
        EXPECT_EQ (clock.getMilliseconds(), fakeMs.load());
    }

    EXPECT_FALSE (clock.isCalibrated());
}

TEST_F (PalvoSDKEventClockTest, CalibratedReadingsExtendTheAnchorByTheTicksCountedSince)
{
    EventClock clock (readFakeTicks, readFakeMs, 10.0, 100.0);

    // Until the rate is measured over the calibration span, readings are the reference's.
    EXPECT_EQ (clock.getMilliseconds(), 5000.0);
    advance (4.0);
    EXPECT_EQ (clock.getMilliseconds(), 5004.0);
    EXPECT_FALSE (clock.isCalibrated());
    advance (6.0);
    EXPECT_EQ (clock.getMilliseconds(), 5010.0);
    ASSERT_TRUE (clock.isCalibrated());

    // From the anchor on, readings come from the counter alone: a reference that stands still (or
    // says anything else) is not read until the anchor's period is over.
    fakeTicks += 2500;      // 2.5 ms at the measured rate
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5012.5);
    fakeTicks += 250;
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5012.75);
    EXPECT_EQ (fakeMs.load(), 5010.0);
}

TEST_F (PalvoSDKEventClockTest, PastTheAnchorsPeriodTheClockTakesANewAnchorAndRate)
{
    EventClock clock (readFakeTicks, readFakeMs, 10.0, 100.0);
    calibrate (clock, 10.0);

    // The counter now runs at half the rate (a machine moved to another host): within the period
    // the readings still use the old rate, and the first reading past it is the reference's.
    advance (50.0, 500.0);
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5035.0);
    advance (160.0, 500.0);
    EXPECT_EQ (clock.getMilliseconds(), 5220.0);

    // Then the rate measured over the period is the new one.
    fakeTicks += 500;       // 1 ms at 500 ticks a millisecond
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5221.0);
}

TEST_F (PalvoSDKEventClockTest, AnAnchorLastsTenTimesTheSpanItsRateWasMeasuredOverUpToTheLongestPeriod)
{
    EventClock clock (readFakeTicks, readFakeMs, 1.0, 50.0);
    calibrate (clock, 1.0);

    // Measured over 1 ms, the anchor holds for 10 ms of ticks; the reference is read after that.
    fakeTicks += 9990;
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5010.99);
    fakeTicks += 20;
    fakeMs = 5011.01;
    EXPECT_EQ (clock.getMilliseconds(), 5011.01);

    // Measured over 10.01 ms, it holds for 50 ms (the longest period), not 100.
    fakeTicks += 49000;
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5060.01);
    fakeTicks += 1500;
    fakeMs = 5070.0;
    EXPECT_EQ (clock.getMilliseconds(), 5070.0);
}

TEST_F (PalvoSDKEventClockTest, APairOfReadingsFarApartGivesNoRate)
{
    EventClock clock (readSlowTicks, readFakeMs, 1.0, 100.0);
    ticksPerRead = 0;
    clock.getMilliseconds();
    advance (1.0);

    // The counts around the reference's reading are 2 ms apart: too uncertain for a rate.
    ticksPerRead = 2000;
    EXPECT_EQ (clock.getMilliseconds(), 5001.0);
    EXPECT_FALSE (clock.isCalibrated());

    // A close pair then gives the rate.
    ticksPerRead = 0;
    fakeTicks = 1002000;
    fakeMs = 5002.0;
    EXPECT_EQ (clock.getMilliseconds(), 5002.0);
    ASSERT_TRUE (clock.isCalibrated());
    fakeTicks += 500;
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5002.5);
}

TEST_F (PalvoSDKEventClockTest, ACounterThatGoesBackIsDistrustedUntilMeasuredAgain)
{
    EventClock clock (readFakeTicks, readFakeMs, 10.0, 100.0);
    calibrate (clock, 10.0);

    fakeTicks -= 5000;
    fakeMs = fakeMs.load() + 1.0;
    EXPECT_EQ (clock.getMilliseconds(), 5011.0);
    EXPECT_FALSE (clock.isCalibrated());

    // A new calibration starts from there.
    advance (4.0);
    EXPECT_EQ (clock.getMilliseconds(), 5015.0);
    advance (10.0);
    EXPECT_EQ (clock.getMilliseconds(), 5025.0);
    EXPECT_TRUE (clock.isCalibrated());
    fakeTicks += 1000;
    EXPECT_DOUBLE_EQ (clock.getMilliseconds(), 5026.0);
}

TEST_F (PalvoSDKEventClockTest, TheSharedClockReadsAsJucesHighResolutionCounterFromEveryThread)
{
    auto& clock = EventClock::getShared();
    constexpr double tolerance = 0.5;   // milliseconds: the readings of one instant, a few microseconds apart
    std::atomic<int> failures { 0 };

    // Past the calibration (100 ms) and across a new anchor (1 s) on its readers' own threads.
    const auto read = [&]
    {
        for (int i = 0; i < 300; ++i)
        {
            const auto before = juce::Time::getMillisecondCounterHiRes();
            const auto ours = clock.getMilliseconds();
            const auto after = juce::Time::getMillisecondCounterHiRes();

            if (ours < before - tolerance || ours > after + tolerance)
                ++failures;

            std::this_thread::sleep_for (std::chrono::microseconds (4000));
        }
    };

    std::vector<std::thread> threads;

    for (int i = 0; i < 3; ++i)
        threads.emplace_back (read);

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures.load(), 0);
}

} // namespace
} // namespace palvo
