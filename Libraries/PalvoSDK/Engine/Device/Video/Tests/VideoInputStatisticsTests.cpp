// The frame figures of a video input: frames noted on a capture thread at times a test clock gives,
// published once per engine frame as count, rate and variance over the last intervals, a stalled
// input falling to a rate of 0 with its count kept, and a close that forgets everything.

#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <atomic>
#include <thread>

namespace palvo
{
namespace
{

/** A video input whose frames arrive at the times the test sets. */
class VideoInputStatisticsTestDevice : public VideoInputDevice
{
public:
    Texture* getFrameTexture (bool, juce::uint64) override  { return nullptr; }

    /** A frame arriving at t seconds. */
    void frameAt (double t)
    {
        clock.store (t);
        notifyFrameReceived();
    }

    std::atomic<double> clock { 0.0 };

protected:
    double getFrameArrivalTime() const override            { return clock.load(); }
};

class PalvoSDKVideoInputStatisticsTest : public enginetest::EngineModelTest
{
protected:
    /** One engine frame at frame time t seconds. */
    void frameStepAt (double t)
    {
        frame.time.setValue (t);
        input.processFrame (frame);
    }

    VideoInputStatisticsTestDevice input;
    FrameInformation frame;
};

//==============================================================================
TEST_F (PalvoSDKVideoInputStatisticsTest, FramesAtFortyMillisecondsGiveTwentyFivePerSecondUntilTheInputStalls)
{
    input.openIfClosed();
    input.frameHistorySize.setValue (8);
    frameStepAt (99.0);     // the windows take the history size from the first frame step on
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), 0);
    EXPECT_EQ (input.frameCountAndRate.rate.getValue(), 0.0);

    for (int i = 0; i < 20; ++i)
        input.frameAt (100.0 + 0.04 * i);

    frameStepAt (100.8);
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), 20);
    EXPECT_NEAR (input.frameCountAndRate.rate.getValue(), 25.0, 1e-6) << "the first (zero) interval has left the window";
    EXPECT_NEAR (input.frameCountAndRate.variance.getValue(), 0.0, 1e-9);
    EXPECT_EQ (input.getFrameStatistics().getIntervals().getNumValues(), 8u);

    // Uneven intervals show in the variance: 20 ms and 60 ms alternating average 40 ms.
    auto t = 100.76;

    for (int i = 0; i < 8; ++i)
        input.frameAt (t += (i % 2 == 0 ? 0.02 : 0.06));

    frameStepAt (101.2);
    EXPECT_NEAR (input.frameCountAndRate.rate.getValue(), 25.0, 1e-6);
    EXPECT_NEAR (input.frameCountAndRate.variance.getValue(), 0.0004, 1e-9);

    // Less than 3 seconds after the last frame nothing is forgotten; more shows a stalled input.
    const auto last = input.getFrameStatistics().getLastSampleTime();
    frameStepAt (last + 2.99);
    EXPECT_NEAR (input.frameCountAndRate.rate.getValue(), 25.0, 1e-6);
    frameStepAt (last + 3.01);
    EXPECT_EQ (input.frameCountAndRate.rate.getValue(), 0.0);
    EXPECT_EQ (input.frameCountAndRate.variance.getValue(), 0.0);
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), 28) << "the count is kept";
    EXPECT_FALSE (input.getFrameStatistics().hasLastSample());

    // The first frame after the stall adds an interval of 0, not the silence.
    input.frameAt (last + 10.0);
    frameStepAt (last + 10.01);
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), 29);
    EXPECT_EQ (input.getFrameStatistics().getIntervals().getSum(), 0.0);
}

TEST_F (PalvoSDKVideoInputStatisticsTest, CloseEmptiesTheSizeAndTheFigures)
{
    input.openIfClosed();
    input.size.width.setValue (1920);
    input.size.height.setValue (1080);

    for (int i = 0; i < 5; ++i)
        input.frameAt (10.0 + 0.02 * i);

    frameStepAt (10.1);
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), 5);

    const auto widthChanges = input.size.width.getNumChanges();
    input.closeIfOpen();
    EXPECT_EQ (input.size.toString(), "0x0");
    EXPECT_EQ (input.size.width.getNumChanges(), widthChanges + 1) << "with change notification";

    const auto statistics = input.getFrameStatistics();
    EXPECT_EQ (statistics.getCount(), 0);
    EXPECT_FALSE (statistics.hasLastSample());
    EXPECT_TRUE (statistics.getIntervals().isEmpty());

    // Reopened, the count starts again from the frames that come now.
    input.openIfClosed();
    input.frameAt (20.0);
    frameStepAt (20.01);
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), 1);
}

TEST_F (PalvoSDKVideoInputStatisticsTest, ACaptureThreadNotesFramesWhileTheRenderingThreadPublishes)
{
    input.openIfClosed();
    constexpr int numFrames = 2000;
    std::atomic<bool> done { false };

    std::thread capture ([&]
    {
        for (int i = 0; i < numFrames; ++i)
            input.frameAt (50.0 + 0.001 * i);

        done = true;
    });

    while (! done)
        frameStepAt (50.0);

    capture.join();
    frameStepAt (52.0);
    EXPECT_EQ (input.frameCountAndRate.count.getValue(), numFrames);
    EXPECT_NEAR (input.frameCountAndRate.rate.getValue(), 1000.0, 1e-3);
}

} // namespace
} // namespace palvo
