#include "PalvoSDK/Element/ElementProfileRecord.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/Graphics/Tests/FakeGraphicsTimer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/ProjectServices.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

TEST (PalvoSDKGraphicsIntervalStatistics, StoresClampedIntervalsAndSquaresInWindowsOfAHundred)
{
    IntervalStatistics statistics;
    EXPECT_EQ (statistics.getCount(), 0);
    EXPECT_FALSE (statistics.hasLastSample());

    statistics.addTime (10.0);     // first: 0
    statistics.addTime (13.0);     // 3
    statistics.addTime (12.0);     // backwards: 0
    statistics.addTime (14.0);     // 2

    EXPECT_EQ (statistics.getCount(), 4);
    EXPECT_EQ (statistics.getIntervals().getNumValues(), 4u);
    EXPECT_DOUBLE_EQ (statistics.getIntervals().getSum(), 5.0);
    EXPECT_DOUBLE_EQ (statistics.getSquaredIntervals().getSum(), 13.0);
    EXPECT_DOUBLE_EQ (statistics.getLastSampleTime(), 14.0);

    // A full window drops its oldest samples; the count goes on.
    for (int i = 1; i <= 150; ++i)
        statistics.addTime (14.0 + i * 0.5);

    EXPECT_EQ (statistics.getCount(), 154);
    EXPECT_EQ (statistics.getIntervals().getNumValues(), IntervalStatistics::defaultCapacity);
    EXPECT_EQ (statistics.getSquaredIntervals().getNumValues(), IntervalStatistics::defaultCapacity);
    EXPECT_NEAR (statistics.getIntervals().getSum(), 50.0, 1e-9);
    EXPECT_NEAR (statistics.getSquaredIntervals().getSum(), 25.0, 1e-9);

    // A copy carries the windows, their capacity, the count and the last sample.
    auto copy = statistics;
    copy.addTime (90.0);
    EXPECT_EQ (copy.getCount(), 155);
    EXPECT_EQ (copy.getIntervals().getNumValues(), IntervalStatistics::defaultCapacity);
    EXPECT_NEAR (copy.getIntervals().getSum(), 49.5 + 1.0, 1e-9);

    // A reset forgets the intervals and the last sample but keeps the count: the next interval is 0.
    statistics.reset();
    EXPECT_FALSE (statistics.hasLastSample());
    EXPECT_EQ (statistics.getLastSampleTime(), 0.0);
    statistics.addTime (100.0);
    EXPECT_EQ (statistics.getCount(), 155);
    EXPECT_EQ (statistics.getIntervals().getNumValues(), 1u);
    EXPECT_DOUBLE_EQ (statistics.getIntervals().getSum(), 0.0);

    statistics.reset (IntervalStatistics::ResetCount::yes);
    EXPECT_EQ (statistics.getCount(), 0);
    EXPECT_EQ (statistics.getIntervals().getNumValues(), 0u);
}

TEST (PalvoSDKGraphicsIntervalStatistics, BoundedSumWindowKeepsItsCapacityAndRunningSum)
{
    BoundedSumWindow window (3);
    EXPECT_EQ (window.getMean(), 0.0);

    for (auto value : { 1.0, 2.0, 3.0, 4.0 })
        window.push (value);

    EXPECT_EQ (window.getNumValues(), 3u);
    EXPECT_DOUBLE_EQ (window.getSum(), 9.0);
    EXPECT_DOUBLE_EQ (window.getMean(), 3.0);
    EXPECT_EQ (window.getValues(), (std::vector<double> { 2.0, 3.0, 4.0 }));

    // A smaller capacity drops the oldest at once; a larger one lets the window grow.
    window.setCapacity (2);
    EXPECT_DOUBLE_EQ (window.getSum(), 7.0);
    window.setCapacity (4);
    window.push (5.0);
    window.push (6.0);
    EXPECT_EQ (window.getNumValues(), 4u);
    EXPECT_DOUBLE_EQ (window.getSum(), 18.0);
    EXPECT_EQ (window.getValues(), (std::vector<double> { 3.0, 4.0, 5.0, 6.0 }));
    EXPECT_EQ (window.getNewest(), 6.0);

    // Capacity 0 empties the window and keeps it empty.
    window.setCapacity (0);
    window.push (7.0);
    EXPECT_TRUE (window.isEmpty());
    EXPECT_EQ (window.getSum(), 0.0);
    EXPECT_EQ (window.getMean(), 0.0);

    window.setCapacity (5);
    window.push (1.5);
    window.clear();
    EXPECT_TRUE (window.isEmpty());
    EXPECT_EQ (window.getSum(), 0.0);

}

//==============================================================================
using FakeTimer = test::FakeGraphicsTimer;

/** A profile record whose timers are fakes it keeps a note of. */
class TestProfileRecord : public ElementProfileRecord
{
public:
    std::unique_ptr<graphics::GraphicsTimer> createTimer (graphics::GraphicsContext&) override
    {
        auto timer = std::make_unique<FakeTimer> (nextDuration);
        timers.push_back (timer.get());
        return timer;
    }

    double nextDuration = 0.0;
    std::vector<FakeTimer*> timers;
};

TEST (PalvoSDKGraphicsElementProfileRecord, TheTotalIsTheEndingFramesTimersPlusItsCpuTime)
{
    graphics::test::InertGraphicsContext context;
    TestProfileRecord record;
    context.beginFrame (1);

    // Frame 1: two draws (two timers in list one) and some CPU time.
    record.nextDuration = 2.0;
    record.beginGpuTimer (context);
    record.endGpuTimer();
    record.nextDuration = 3.0;
    record.beginGpuTimer (context);
    record.endGpuTimer();
    record.addCpuTime (0.5);
    EXPECT_TRUE (record.wasDrawn());
    EXPECT_EQ (record.measuredTotal(), 0.0);

    // Frame 2: its first begin closes frame 1 and starts list two's first timer.
    context.beginFrame (2);
    record.nextDuration = 7.0;
    record.beginGpuTimer (context);
    EXPECT_DOUBLE_EQ (record.measuredTotal(), 5.5);
    ASSERT_EQ (record.timers.size(), 3u);
    record.endGpuTimer();

    // Frame 3 reuses list one's first timer and counts only the one timer frame 2 started.
    context.beginFrame (3);
    record.beginGpuTimer (context);
    record.addCpuTime (1.0);
    EXPECT_DOUBLE_EQ (record.measuredTotal(), 7.0);
    EXPECT_EQ (record.timers.size(), 3u);
    EXPECT_EQ (record.timers[0]->starts, 2);

    // Frame 4: a timer left running at the change of frame is stopped and counted; the CPU time
    // added during frame 3 belongs to it.
    context.beginFrame (4);
    record.beginGpuTimer (context);
    EXPECT_FALSE (record.timers[0]->running);
    EXPECT_DOUBLE_EQ (record.measuredTotal(), 7.0 + 1.0);
}

TEST (PalvoSDKGraphicsElementProfileRecord, AContextWithoutTimersLeavesOnlyTheCpuTime)
{
    graphics::test::InertGraphicsContext context;   // createTimer gives none
    ElementProfileRecord record;
    context.beginFrame (1);
    record.beginGpuTimer (context);
    record.endGpuTimer();
    record.addCpuTime (4.0);
    context.beginFrame (2);
    record.beginGpuTimer (context);
    EXPECT_DOUBLE_EQ (record.measuredTotal(), 4.0);
}

TEST (PalvoSDKGraphicsRenderer, KeepsItsContextAndGammaAndRefusesHelpers)
{
    graphics::test::InertGraphicsContext context;
    auto renderer = ConcreteGraphicsRenderer::create (context);
    ASSERT_NE (renderer, nullptr);
    renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always);
    EXPECT_EQ (renderer->getGraphicsContext(), &context);
    EXPECT_TRUE (renderer->areHelpersEnabled());
    EXPECT_DOUBLE_EQ (renderer->getRenderingGamma().getValue(), 2.2);
    renderer->setRenderingGamma (graphics::GammaValue (1.0));
    EXPECT_DOUBLE_EQ (renderer->getRenderingGamma().getValue(), 1.0);
    EXPECT_FALSE (renderer->beginDrawWithColor (glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f))) << "colour draws come with the draw path";
}

} // namespace
} // namespace palvo
