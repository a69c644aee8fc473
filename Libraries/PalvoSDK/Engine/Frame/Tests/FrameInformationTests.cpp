#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Application/Program.h"

namespace palvo::enginetest
{
namespace
{

/** A frame information whose debug log is kept in memory. */
class LoggedFrameInformation : public FrameInformation
{
public:
    juce::String log;

    juce::StringArray getLines() const
    {
        juce::StringArray lines;
        lines.addTokens (log, "\n", {});
        lines.removeEmptyStrings();
        return lines;
    }

protected:
    void appendToLog (const juce::String& piece) override    { log << piece; }
};

using PalvoSDKFrameInformationTest = EngineModelTest;

/** Steps frame through the readings (milliseconds). */
void step (FrameInformation& frame, std::initializer_list<double> readings, bool imperfect = false)
{
    for (auto reading : readings)
        frame.computeFrameTime (nullptr, imperfect, reading);
}

TEST_F (PalvoSDKFrameInformationTest, ASteadyClockLocksAtTheFifthFrameAfterTheFirstOntoExactFrameSteps)
{
    // 50 frames per second outside any engine; the readings wander by up to 2.5 ms around 20 ms steps,
    // always within a quarter frame of the frame before and, once locked, of the ideal clock.
    const double jitter[] = { 0.0, 1.5, -1.0, 2.0, -1.0, 2.5, -2.0, 1.0, -2.5, 0.5, 2.0, -1.5 };
    FrameInformation frame;
    double reference = 0.0;

    for (int n = 0; n < 12; ++n)
    {
        const auto reading = 10000.0 + 20.0 * n + jitter[n];
        frame.computeFrameTime (nullptr, false, reading);
        EXPECT_EQ (frame.number.getValue(), n + 1);
        EXPECT_EQ (frame.clockSync.getValue(), n >= 5) << "frame " << n;

        if (n == 4)
            reference = reading / 1000.0;

        if (n < 5)
            EXPECT_DOUBLE_EQ (frame.time.getValue(), reading / 1000.0) << "frame " << n;
        else
            EXPECT_DOUBLE_EQ (frame.time.getValue(), reference + (n - 4) * 0.02) << "frame " << n;
    }

    EXPECT_DOUBLE_EQ (frame.lastUnsyncTime.getValue(), reference);
    EXPECT_NEAR (frame.deltaTime.getValue(), 0.02, 1e-12);
    // The rate is measured over the output times of the window: the first reading to the last ideal time.
    EXPECT_NEAR (frame.rate.getValue(), 11.0 / (frame.time.getValue() - 10.0), 1e-6);

    // With the imperfect clock the lock still comes, but the output keeps the readings.
    FrameInformation imperfect;

    for (int n = 0; n < 8; ++n)
    {
        const auto reading = 10000.0 + 20.0 * n + jitter[n];
        imperfect.computeFrameTime (nullptr, true, reading);
        EXPECT_DOUBLE_EQ (imperfect.time.getValue(), reading / 1000.0) << "frame " << n;
    }

    EXPECT_TRUE (imperfect.clockSync.getValue());
}

TEST_F (PalvoSDKFrameInformationTest, BackwardReadingsAreIgnoredUpToThreeSecondsAndRestartTheTimeBeyond)
{
    FrameInformation frame;

    // The first step's delta is the whole reading.
    step (frame, { 1500.0 });
    EXPECT_DOUBLE_EQ (frame.time.getValue(), 1.5);
    EXPECT_DOUBLE_EQ (frame.deltaTime.getValue(), 1.5);

    step (frame, { 10000.0, 10020.0 });
    ASSERT_DOUBLE_EQ (frame.time.getValue(), 10.02);

    // 2000 ms back: ignored, the time stays and the delta is 0.
    step (frame, { 8020.0 });
    EXPECT_DOUBLE_EQ (frame.time.getValue(), 10.02);
    EXPECT_DOUBLE_EQ (frame.deltaTime.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (frame.getLastInputTime(), 10020.0);

    // 4000 ms back: taken as the new time, still with a delta of 0.
    step (frame, { 6020.0 });
    EXPECT_DOUBLE_EQ (frame.time.getValue(), 6.02);
    EXPECT_DOUBLE_EQ (frame.deltaTime.getValue(), 0.0);
    EXPECT_EQ (frame.number.getValue(), 5);
}

TEST_F (PalvoSDKFrameInformationTest, TheLockSurvivesTwoFramesOffAndIsLostAtTheThird)
{
    LoggedFrameInformation frame;

    for (int n = 0; n < 8; ++n)
        step (frame, { 1000.0 + 20.0 * n });

    ASSERT_TRUE (frame.clockSync.getValue());
    const auto reference = frame.lastUnsyncTime.getValue();

    // Three frames 10 ms late (beyond a quarter frame): the first two keep the lock on the ideal clock.
    frame.outputToLog.setValue (true);
    step (frame, { 1000.0 + 20.0 * 8 + 10.0 });
    EXPECT_TRUE (frame.clockSync.getValue());
    EXPECT_DOUBLE_EQ (frame.time.getValue(), reference + 4 * 0.02);
    step (frame, { 1000.0 + 20.0 * 9 + 10.0 });
    EXPECT_TRUE (frame.clockSync.getValue());

    step (frame, { 1000.0 + 20.0 * 10 + 10.0 });
    EXPECT_FALSE (frame.clockSync.getValue());
    EXPECT_DOUBLE_EQ (frame.time.getValue(), 1.21);
    EXPECT_DOUBLE_EQ (frame.lastUnsyncTime.getValue(), 1.21);

    const auto lines = frame.getLines();
    ASSERT_EQ (lines.size(), 3) << frame.log;
    EXPECT_TRUE (lines[0].endsWith ("synced = YES\r")) << lines[0];
    EXPECT_TRUE (lines[2].contains (" /!\\ Ideal Time: 1.200 Delta: 0.010 /!\\ output time: 1.210 synced = NO\r")) << lines[2];

    // The next frames are judged against the new reference and lock again after five.
    for (int n = 11; n < 16; ++n)
        step (frame, { 1010.0 + 20.0 * n });

    EXPECT_TRUE (frame.clockSync.getValue());
}

TEST_F (PalvoSDKFrameInformationTest, AFixedFrameIsSynchronousUntilTheNextClockReading)
{
    FrameInformation frame;
    step (frame, { 1000.0, 1020.0, 1040.0 });

    frame.setFixedFrame (10, 25.0);
    EXPECT_DOUBLE_EQ (frame.time.getValue(), 0.4);
    EXPECT_DOUBLE_EQ (frame.deltaTime.getValue(), 0.04);
    EXPECT_DOUBLE_EQ (frame.rate.getValue(), 25.0);
    EXPECT_EQ (frame.number.getValue(), 10);
    EXPECT_TRUE (frame.synchronous.getValue());
    EXPECT_TRUE (frame.clockSync.getValue());
    EXPECT_DOUBLE_EQ (frame.getLastInputTime(), 400.0);

    step (frame, { 2000.0 });
    EXPECT_FALSE (frame.synchronous.getValue());
    EXPECT_EQ (frame.number.getValue(), 11);
}

TEST_F (PalvoSDKFrameInformationTest, TheRateCurveHoldsThePreviousDeltasUpToItsHistorySize)
{
    FrameInformation frame;
    frame.rateCurveHistorySize.setValue (3);

    step (frame, { 1000.0, 1010.0, 1030.0, 1060.0, 1100.0 });

    // Each sample is the delta of the frame before: 1.0 (first frame), 0.01, 0.02, 0.03; the last three kept.
    const auto& values = frame.rateCurve.values;
    ASSERT_EQ (values.getNumElements(), 3u);
    EXPECT_FLOAT_EQ (values[0], 0.01f);
    EXPECT_FLOAT_EQ (values[1], 0.02f);
    EXPECT_FLOAT_EQ (values[2], 0.03f);

    // An unchanged curve signals nothing.
    frame.rateCurveHistorySize.setValue (0);
    step (frame, { 1150.0 });
    EXPECT_EQ (values.getNumElements(), 0u);
    const auto changes = values.getNumChanges();
    step (frame, { 1200.0 });
    EXPECT_EQ (values.getNumChanges(), changes);
}

TEST_F (PalvoSDKFrameInformationTest, TheDebugLogWritesOneLinePerFrameAndEachTriggerFiring)
{
    LoggedFrameInformation frame;
    step (frame, { 1000.0 });
    EXPECT_TRUE (frame.log.isEmpty());     // off by default

    frame.outputToLog.setValue (true);
    step (frame, { 1020.0, 1040.0 });
    auto lines = frame.getLines();
    ASSERT_EQ (lines.size(), 2) << frame.log;
    EXPECT_TRUE (frame.log.endsWith ("\r\n"));
    EXPECT_EQ (frame.log.length() - frame.log.removeCharacters ("\n").length(), 2);
    EXPECT_TRUE (lines[1].matchesWildcard ("*ms: input time: 1.040 input DT = 20.000 output time: 1.040 synced = NO\r", false))
        << lines[1];

    // Fired twice between two frames: one line, with the count 2 higher than the last one written.
    frame.logTrig.trig();
    frame.logTrig.trig();
    step (frame, { 1060.0 });
    lines = frame.getLines();
    ASSERT_EQ (lines.size(), 4) << frame.log;
    EXPECT_TRUE (lines[2].endsWith ("ms: /!\\ LOGTRIG 2 /!\\\r")) << lines[2];

    // A frame without a firing writes its own line only.
    step (frame, { 1070.0 });
    lines = frame.getLines();
    ASSERT_EQ (lines.size(), 5) << frame.log;
    EXPECT_FALSE (lines[4].contains ("LOGTRIG")) << lines[4];

    frame.logTrig.trig();
    step (frame, { 1080.0 });
    EXPECT_TRUE (frame.getLines()[5].endsWith ("/!\\ LOGTRIG 3 /!\\\r")) << frame.log;
}

TEST_F (PalvoSDKFrameInformationTest, TheDebugLogIsInTheProgramsLogsFolder)
{
    EXPECT_EQ (FrameInformation::getLogFile(), juce::File());

    struct TestProgram : zek::Program
    {
        TestProgram() : Program ("PalvoFrameLog" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "dev") {}
    } program;

    EXPECT_EQ (FrameInformation::getLogFile(), program.getLogsDirectory().getChildFile ("FrameInformation.txt"));
    program.getDataDirectory().deleteRecursively();
}

TEST_F (PalvoSDKFrameInformationTest, ACopyTakesTheTimingStateSoAFreshCopyRestartsIt)
{
    FrameInformation frame;

    for (int n = 0; n < 8; ++n)
        step (frame, { 1000.0 + 20.0 * n });

    ASSERT_TRUE (frame.clockSync.getValue());

    FrameInformation copy;
    ASSERT_TRUE (frame.copyTo (copy));
    EXPECT_TRUE (copy.clockSync.getValue());
    EXPECT_DOUBLE_EQ (copy.getLastInputTime(), frame.getLastInputTime());
    step (copy, { 1000.0 + 20.0 * 8 + 2.0 });
    EXPECT_TRUE (copy.clockSync.getValue());       // still locked: the reference came along
    EXPECT_DOUBLE_EQ (copy.time.getValue(), 1.16);

    FrameInformation fresh;
    ASSERT_TRUE (fresh.copyTo (frame));
    EXPECT_FALSE (frame.clockSync.getValue());
    EXPECT_EQ (frame.number.getValue(), 0);
    step (frame, { 5000.0 });
    EXPECT_DOUBLE_EQ (frame.deltaTime.getValue(), 5.0);
    EXPECT_DOUBLE_EQ (frame.lastUnsyncTime.getValue(), 5.0);
}

} // namespace
} // namespace palvo::enginetest
