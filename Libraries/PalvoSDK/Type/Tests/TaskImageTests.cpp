/*
 * Tests how a task chooses the size at which its image is read back, how it takes or clears that
 * image, and when it reports a finished related file. The last test works through a shared hook:
 * recordFinished is installed in PalvoTask::relatedFileFinished, state changes of a task trigger
 * it, and the result lands in the static record behind finishedCalls(). The record has to be reset
 * before use and the hook removed afterwards, because both outlive the test.
 */
#include "PalvoSDK/Type/FrameDownloader.h"
#include "PalvoSDK/Type/PalvoTask.h"

#include <gtest/gtest.h>

#include <thread>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

PixelFormat bytesFormat (juce::int64 colorSpace, int flags = 0)
{
    return PixelFormat (colorSpace, flags, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
}

/** A task that only shows its image. */
class TaskImageTestTask : public PalvoTask
{
public:
    bool step (double&, juce::String&) override     { return false; }
};

TEST (PalvoSDKTaskImage, ATextureIsReadBackHalvedWhileItIsAtLeast640By360)
{
    struct Case { float width, height; int expectedWidth, expectedHeight; };
    // Halving goes on only while both limits hold: 1920 x 1080 becomes 960 x 540, then 480 x 270,
    // where it stops. 4000 x 500 stops after one step because a height of 250 is under 360,
    // however wide the image still is.
    const Case cases[] = {
        { 1920.0f, 1080.0f, 480, 270 },
        { 1280.0f, 720.0f, 320, 180 },      // 640 x 360 is halved once more
        { 640.0f, 359.0f, 640, 359 },
        { 639.5f, 1000.0f, 639, 1000 },     // truncated, never halved
        { 4000.0f, 500.0f, 2000, 250 },
        { 1000.0f, 500.0f, 500, 250 },      // 500 is below 640: halved once
        { 639.0f, 2000.0f, 639, 2000 },
        { 0.0f, 0.0f, 0, 0 },
    };

    for (auto& c : cases)
        EXPECT_EQ (PalvoTask::getImageDownloadSize (c.width, c.height), std::make_pair (c.expectedWidth, c.expectedHeight))
            << c.width << " x " << c.height;
}

TEST (PalvoSDKTaskImage, ATasksImageIsSetFromAColourBufferOrClearedByNone)
{
    TaskImageTestTask task;
    graphics::OwnedColor2dBuffer buffer (bytesFormat (PixelColorSpace::bgra), 3, 2);
    // A known non-zero byte gives the comparison below some pixel content to find, beyond the
    // matching size.
    buffer.lockForWriting()[4] = 77;
    buffer.unlockWriting (nullptr);

    task.setImage (&buffer);
    EXPECT_EQ (task.image.getWidth(), 3);
    EXPECT_EQ (task.image.getHeight(), 2);
    EXPECT_TRUE (task.image.pixelBuffer.contentEquals (buffer.pixelBuffer));

    task.setImage (nullptr);
    EXPECT_TRUE (task.image.isEmpty());
}

//==============================================================================
struct FinishedCall
{
    PalvoTask* task = nullptr;
    juce::File file;
    int count = 0;
};

// The installed hook is a plain function that captures nothing, so it reaches its record through
// this function-local static.
FinishedCall& finishedCalls()
{
    static FinishedCall calls;
    return calls;
}

bool recordFinished (PalvoTask& task, const juce::File& file)
{
    auto& calls = finishedCalls();
    calls.task = &task;
    calls.file = file;
    ++calls.count;
    return true;
}

TEST (PalvoSDKTaskImage, AnEndOnTheTasksOwnThreadWithARelatedFileTellsTheDataTree)
{
    finishedCalls() = {};
    PalvoTask::relatedFileFinished.install (recordFinished);
    const auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Exports/shot.png");

    TaskImageTestTask task;
    task.relatedFile.setFile (path);

    // Not bound to a thread yet, then bound to another one: nothing.
    task.state.setValue (zek::TaskState::terminated);
    // join() ends the binding thread before the state changes, so the task belongs to a thread
    // other than this one and the two never touch it at once.
    std::thread ([&] { task.bindToCurrentThread(); }).join();
    task.state.setValue (zek::TaskState::running);
    task.state.setValue (zek::TaskState::terminated);
    EXPECT_EQ (finishedCalls().count, 0);

    task.bindToCurrentThread();
    task.state.setValue (zek::TaskState::running);
    // Canceling is not a finish and must not be counted; the change to terminated that follows is,
    // even though it comes from canceled.
    task.state.setValue (zek::TaskState::canceled);
    EXPECT_EQ (finishedCalls().count, 0);

    task.state.setValue (zek::TaskState::terminated);
    EXPECT_EQ (finishedCalls().count, 1);
    EXPECT_EQ (finishedCalls().task, &task);
    EXPECT_EQ (finishedCalls().file, path);

    // Without a related file there is nothing to refresh.
    TaskImageTestTask unrelated;
    unrelated.bindToCurrentThread();
    unrelated.state.setValue (zek::TaskState::terminated);
    // The count is still the 1 left by the first task.
    EXPECT_EQ (finishedCalls().count, 1);

    PalvoTask::relatedFileFinished.remove (recordFinished);
}

} // namespace
} // namespace palvo
