#include "PalvoSDK/Graphics/ElementProfileRecord.h"
#include "PalvoSDK/Graphics/FitResolution.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/TimingStatistics.h"
#include "PalvoSDK/Graphics/Tests/FakeGraphicsTimer.h"
#include "PalvoSDK/Layer/LayerServices.h"
#include "PalvoSDK/Project/ProjectServices.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

TEST (PalvoSDKGraphicsFitResolution, ScalesDownByTheTightestLimitAndRoundsHalvesAway)
{
    struct Case { int width, height, maxWidth, maxHeight; juce::int64 maxPixels; PixelSize expected; };

    const Case cases[] = {
        { 1920, 1080, 0, 0, 0, { 1920, 1080 } },            // no limit
        { 1920, 1080, 3840, 2160, 10'000'000, { 1920, 1080 } },   // every limit larger
        { 1920, 1080, 1920, 1080, 1920 * 1080, { 1920, 1080 } },  // equal limits take no factor
        { 0, 1080, 100, 100, 100, { 0, 1080 } },           // empty sizes stay
        { 1920, 0, 100, 100, 100, { 1920, 0 } },
        { 1920, 1080, 960, 0, 0, { 960, 540 } },            // width alone
        { 1920, 1080, 0, 270, 0, { 480, 270 } },            // height alone
        { 1920, 1080, 1000, 270, 0, { 480, 270 } },         // the smaller factor wins
        { 400, 100, 0, 0, 10'000, { 200, 50 } },            // pixel count: sqrt (1 / 4)
        { 3, 3, 1, 0, 0, { 1, 1 } },                        // 3 × (1/3)
        { 5, 1, 3, 0, 0, { 3, 1 } },                        // 1 × 0.6 = 0.6 rounds up
        { 2, 1, 1, 0, 0, { 1, 1 } },                        // 0.5 rounds away from zero
        { 6, 3, 0, 0, 2, { 2, 1 } },                        // sqrt (2 / 18) = 1/3
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " in " + juce::String (c.maxWidth) + "x"
                      + juce::String (c.maxHeight) + " / " + juce::String (c.maxPixels));
        const auto result = fitResolution (c.width, c.height, c.maxWidth, c.maxHeight, c.maxPixels);
        EXPECT_EQ (result.width, c.expected.width);
        EXPECT_EQ (result.height, c.expected.height);
    }
}

TEST (PalvoSDKGraphicsTimingStatistics, StoresClampedIntervalsAndSquaresInWindowsOfAHundred)
{
    TimingStatistics statistics;
    EXPECT_EQ (statistics.getNumEvents(), 0);

    statistics.addEvent (10.0);     // first: 0
    statistics.addEvent (13.0);     // 3
    statistics.addEvent (12.0);     // backwards: 0
    statistics.addEvent (14.0);     // 2

    EXPECT_EQ (statistics.getNumEvents(), 4);
    EXPECT_EQ (statistics.getIntervals().getNumSamples(), 4);
    EXPECT_DOUBLE_EQ (statistics.getIntervals().getSum(), 5.0);
    EXPECT_DOUBLE_EQ (statistics.getSquaredIntervals().getSum(), 13.0);

    // A full window drops its oldest samples; the event count goes on.
    for (int i = 1; i <= 150; ++i)
        statistics.addEvent (14.0 + i * 0.5);

    EXPECT_EQ (statistics.getNumEvents(), 154);
    EXPECT_EQ (statistics.getIntervals().getNumSamples(), TimingStatistics::windowSize);
    EXPECT_EQ (statistics.getSquaredIntervals().getNumSamples(), TimingStatistics::windowSize);
    EXPECT_NEAR (statistics.getIntervals().getSum(), 50.0, 1e-9);
    EXPECT_NEAR (statistics.getSquaredIntervals().getSum(), 25.0, 1e-9);

    statistics.reset();
    statistics.addEvent (100.0);
    EXPECT_EQ (statistics.getNumEvents(), 1);
    EXPECT_DOUBLE_EQ (statistics.getIntervals().getSum(), 0.0);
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
    auto renderer = ConcreteGraphicsRenderer::create (context, true);
    ASSERT_NE (renderer, nullptr);
    EXPECT_EQ (&renderer->getGraphicsContext(), &context);
    EXPECT_TRUE (renderer->wantsHelpers());
    EXPECT_DOUBLE_EQ (renderer->getGamma(), 2.2);
    renderer->setGamma (1.0);
    EXPECT_DOUBLE_EQ (renderer->getGamma(), 1.0);
    EXPECT_FALSE (renderer->beginHelperDraw (glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f)));
}

} // namespace
} // namespace palvo
