// The reader thread of a storage device: the order in which it serves its readers, their
// registration, its idle wait and what cuts it, the per-frame statistics and their reset, the
// abandoning of a thread stuck in a read step, and the saves the device's service refuses or reports.

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Network/AbandonedThreadList.h"
#include "Zek/Network/NetworkMessageProcessor.h"

#include <functional>
#include <mutex>

namespace palvo
{
namespace
{

class StorageReaderTestReader;

/** The readers' read steps, in the order the reader thread made them. */
struct StorageReaderTestLog
{
    std::mutex lock;
    std::vector<const StorageReaderTestReader*> steps;

    std::vector<const StorageReaderTestReader*> take()
    {
        const std::lock_guard<std::mutex> sl (lock);
        return std::exchange (steps, {});
    }
};

/** A stream of a fixed priority that reads the bytes it is given, once; it may hold its read step
    until released. */
class StorageReaderTestReader : public StorageStreamReader
{
public:
    explicit StorageReaderTestReader (double readPriority, StorageReaderTestLog* stepLog = nullptr)
        : priority (readPriority), log (stepLog) {}

    ~StorageReaderTestReader() override     { detachFromDevice(); }

    juce::uint64 readStep() override
    {
        if (log != nullptr)
        {
            const std::lock_guard<std::mutex> sl (log->lock);
            log->steps.push_back (this);
        }

        if (holdStep.load())
        {
            stepEntered.signal();
            stepReleased.wait (-1.0);
        }

        ++steps;
        return pending.exchange (0);
    }

    double getReadPriority (double) override    { return priority.load(); }

    std::atomic<double> priority;
    std::atomic<juce::uint64> pending { 0 };
    std::atomic<int> steps { 0 };
    std::atomic<bool> holdStep { false };
    juce::WaitableEvent stepEntered, stepReleased;

private:
    StorageReaderTestLog* log;
};

/** Waits (up to 20 s) for what another thread does; false when it never happens. */
bool storageReaderTestWaitFor (const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::yield();
    }

    return true;
}

/** Keeps the errors a context reports. */
class StorageReaderTestErrors : public zek::ExecutionContextView
{
public:
    explicit StorageReaderTestErrors (juce::StringArray& target) : errors (target) {}
    void error (const juce::String& text) override      { errors.add (text); }

private:
    juce::StringArray& errors;
};

zek::StatePtr storageReaderTestState (const juce::String& text)
{
    zek::ExecutionContext context;
    return zek::StateTextParser (context, text, "test").parseDocument();
}

class StorageReaderThreadTest : public test::SdkObjectModelTest
{
protected:
    ~StorageReaderThreadTest() override
    {
        folder.deleteRecursively();
    }

    /** Runs the device's frame step with a frame of deltaTime seconds. */
    static void runFrame (StorageDevice& device, double deltaTime)
    {
        FrameInformation frame;
        frame.deltaTime.setValue (deltaTime);
        device.processFrame (frame);
    }

    const juce::File folder { juce::File::createTempFile ("StorageReaderThread") };
};

//==============================================================================
TEST_F (StorageReaderThreadTest, APassServesTheSmallestPriorityFirstInPointerOrderAndEndsAtTheFirstRead)
{
    StorageReaderTestLog log;
    StorageDevice::StorageReaderThread thread;
    StorageReaderTestReader slow (2.0, &log), urgentA (0.5, &log), urgentB (0.5, &log), unknown (std::nan (""), &log);
    auto* first = std::min (&urgentA, &urgentB, std::less<StorageReaderTestReader*>());
    auto* second = first == &urgentA ? &urgentB : &urgentA;

    EXPECT_EQ (thread.addReader (slow), 1);
    EXPECT_EQ (thread.addReader (unknown), 2);
    EXPECT_EQ (thread.addReader (urgentB), 3);
    EXPECT_EQ (thread.addReader (urgentA), 4);
    EXPECT_EQ (thread.addReader (urgentA), 4) << "registered once";

    // Nothing to read: every reader is asked, the urgent ones first, one without a number last.
    EXPECT_FALSE (thread.readOnePass());
    EXPECT_EQ (log.take(), (std::vector<const StorageReaderTestReader*> { first, second, &slow, &unknown }));

    // The second urgent one reads: the pass ends there, and its bytes are counted once.
    second->pending = 300;
    EXPECT_TRUE (thread.readOnePass());
    EXPECT_EQ (log.take(), (std::vector<const StorageReaderTestReader*> { first, second }));
    EXPECT_EQ (thread.takeByteCounts(), (std::pair<juce::uint64, juce::uint64> { 300, 0 }));
    EXPECT_EQ (thread.takeByteCounts(), (std::pair<juce::uint64, juce::uint64> { 0, 0 }));

    // Priorities are asked again at every pass; a removed reader is asked nothing.
    slow.priority = 0.1;
    EXPECT_EQ (thread.removeReader (urgentA), 3);
    EXPECT_EQ (thread.removeReader (urgentA), 3);
    EXPECT_FALSE (thread.readOnePass());
    EXPECT_EQ (log.take(), (std::vector<const StorageReaderTestReader*> { &slow, &urgentB, &unknown }));
}

TEST_F (StorageReaderThreadTest, ReadersAreCountedOnceFollowTheirDevicesOpeningAndAreDetachedByItsClose)
{
    StorageDevice device;
    StorageReaderTestReader early (1.0);

    // Attached while closed: the device is known, nothing is scheduled.
    early.attachToDevice (device);
    EXPECT_EQ (early.getDevice(), &device);
    EXPECT_EQ (device.numReaders.getValue(), 0);

    device.openIfClosed();
    ASSERT_TRUE (device.isOpen());
    ASSERT_NE (device.getReaderThread(), nullptr);
    EXPECT_TRUE (device.getReaderThread()->isThreadRunning());
    EXPECT_EQ (device.getReaderThread()->getThreadName(), "Read Storage Device");
    EXPECT_EQ (device.getReaderThread()->getNumReaders(), 0) << "only an attach while open schedules it";

    StorageReaderTestReader first (1.0), second (1.0);
    first.attachToDevice (device);
    first.attachToDevice (device);
    EXPECT_EQ (device.numReaders.getValue(), 1) << "registered twice, counted once";
    second.attachToDevice (device);
    early.attachToDevice (device);
    EXPECT_EQ (device.numReaders.getValue(), 3);

    first.detachFromDevice();
    EXPECT_EQ (first.getDevice(), nullptr);
    EXPECT_EQ (device.numReaders.getValue(), 2);

    {
        StorageReaderTestReader shortLived (1.0);
        shortLived.attachToDevice (device);
        EXPECT_EQ (device.numReaders.getValue(), 3);
    }
    EXPECT_EQ (device.numReaders.getValue(), 2) << "a reader that goes detaches itself";

    device.closeIfOpen();
    EXPECT_EQ (device.numReaders.getValue(), 0);
    EXPECT_EQ (second.getDevice(), nullptr);
    EXPECT_EQ (early.getDevice(), nullptr);
    EXPECT_EQ (device.getReaderThread(), nullptr);
    EXPECT_EQ (device.getStorageService(), nullptr);

    // A reader of a closed device changes nothing.
    second.reportDirectRead (10);
    second.wakeDevice();
    device.addReader (second);
    EXPECT_EQ (device.numReaders.getValue(), 0);
}

TEST_F (StorageReaderThreadTest, TheIdleWaitEndsByItselfAndIsCutByAWakeOrANewReader)
{
    // A wait far longer than the test may take: only a wake-up can end it in time.
    StorageDevice device;
    device.setReaderIdleWait (600000);
    device.openIfClosed();
    auto thread = device.getReaderThread();
    ASSERT_NE (thread, nullptr);

    StorageReaderTestReader idle (1.0);
    idle.attachToDevice (device);

    ASSERT_TRUE (storageReaderTestWaitFor ([&] { return thread->getNumIdleWaits() >= 1; }));

    // Each wake-up makes a pass, after which the thread waits again.
    const auto cutsTheWait = [&] (const char* what, const std::function<void()>& wake)
    {
        SCOPED_TRACE (what);
        const auto waits = thread->getNumIdleWaits();
        const auto steps = idle.steps.load();
        wake();
        EXPECT_TRUE (storageReaderTestWaitFor ([&] { return idle.steps.load() > steps; }));
        ASSERT_TRUE (storageReaderTestWaitFor ([&] { return thread->getNumIdleWaits() > waits; }));
    };

    cutsTheWait ("the device woken", [&] { device.wakeReaderThread(); });
    cutsTheWait ("a reader waking its device", [&] { idle.wakeDevice(); });
    StorageReaderTestReader added (1.0);
    cutsTheWait ("a reader added", [&] { added.attachToDevice (device); });

    // Without anything to wake it (no reader comes, none wakes it), a thread whose wait is short
    // passes again and again: each wait ends by itself.
    StorageDevice quick;
    quick.setReaderIdleWait (5);
    quick.openIfClosed();
    auto quickThread = quick.getReaderThread();
    ASSERT_NE (quickThread, nullptr);
    EXPECT_EQ (quickThread->getIdleWaitMs(), 5);
    EXPECT_TRUE (storageReaderTestWaitFor ([&] { return quickThread->getNumIdleWaits() >= 6; }));

    // The usual wait is a second.
    StorageDevice usual;
    usual.openIfClosed();
    ASSERT_NE (usual.getReaderThread(), nullptr);
    EXPECT_EQ (usual.getReaderThread()->getIdleWaitMs(), 1000);
}

TEST_F (StorageReaderThreadTest, FramesAddTheBytesReadToTheTotalsAndAverageTheirRatesOverTheWindow)
{
    StorageDevice device;
    device.openIfClosed();
    StorageReaderTestReader reader (1.0);
    reader.pending = 300;
    reader.attachToDevice (device);
    reader.reportDirectRead (200);

    // The step after the one that read starts once the bytes are counted.
    ASSERT_TRUE (storageReaderTestWaitFor ([&] { return reader.steps.load() >= 2; }));

    runFrame (device, 0.0);
    EXPECT_EQ (device.bufferedRead.getValue(), 300u);
    EXPECT_EQ (device.directAccessRead.getValue(), 200u);
    EXPECT_EQ (device.getReadingRateWindow().getNumValues(), 0u) << "a frame of no time gives no rate";
    EXPECT_EQ (device.readingRate.getValue(), 0u);

    reader.reportDirectRead (1000);
    runFrame (device, 0.5);
    EXPECT_EQ (device.bufferedRead.getValue(), 300u);
    EXPECT_EQ (device.directAccessRead.getValue(), 1200u);
    EXPECT_EQ (device.readingRate.getValue(), 2000u);
    EXPECT_EQ (device.maximumReadingRate.getValue(), 2000u);

    // 25 frames of 100, 200 ... 2500 bytes per second: a device made for a volume averages the last
    // 20, one made by class name all of them; the maximum is the highest average.
    StorageDeviceIdentifier volume;
    volume.volumeName.set (folder.getParentDirectory().getFullPathName());
    StorageDevice forVolume (volume), byClass;

    for (auto* rated : { &forVolume, &byClass })
    {
        rated->openIfClosed();
        StorageReaderTestReader reporter (1.0);
        reporter.attachToDevice (*rated);

        for (int frame = 1; frame <= 25; ++frame)
        {
            reporter.reportDirectRead ((juce::uint64) frame * 100);
            runFrame (*rated, 1.0);
        }

        reporter.detachFromDevice();
    }

    EXPECT_EQ (forVolume.getReadingRateWindow().getCapacity(), StorageDevice::volumeReadingRateWindow);
    EXPECT_EQ (forVolume.readingRate.getValue(), 1550u);
    EXPECT_EQ (forVolume.maximumReadingRate.getValue(), 1550u);
    EXPECT_EQ (byClass.getReadingRateWindow().getCapacity(), StorageDevice::classReadingRateWindow);
    EXPECT_EQ (byClass.readingRate.getValue(), 1300u);
    EXPECT_EQ (byClass.directAccessRead.getValue(), 32500u);

    // The engine's road makes its devices for a volume.
    Engine engine;
    ASSERT_TRUE (folder.createDirectory());
    auto* made = findOrCreateStorageDevice (engine.configuration, folder);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getReadingRateWindow().getCapacity(), StorageDevice::volumeReadingRateWindow);
    EXPECT_EQ (made->getClass(), StorageDevice::getStaticClass());
}

TEST_F (StorageReaderThreadTest, TheResetOnTheRenderingThreadStartsTheFiguresAgainAndNowhereElse)
{
    StorageDeviceIdentifier volume;
    volume.volumeName.set ("/");
    StorageDevice device (volume);
    device.openIfClosed();
    StorageReaderTestReader reader (1.0);
    reader.attachToDevice (device);
    reader.reportDirectRead (500);
    runFrame (device, 0.25);
    ASSERT_EQ (device.readingRate.getValue(), 2000u);
    const auto usedBound = device.diskUsage.getBound();
    ASSERT_GT (usedBound, 0u);
    device.diskUsage.setValueAndBound (1, 2);

    // Fired outside the rendering service: nothing changes.
    device.resetReadStatistics.trig();
    EXPECT_EQ (device.directAccessRead.getValue(), 500u);
    EXPECT_EQ (device.readingRate.getValue(), 2000u);
    EXPECT_EQ (device.maximumReadingRate.getValue(), 2000u);
    EXPECT_EQ (device.diskUsage.getBound(), 2u);

    reader.reportDirectRead (70);   // waits in the thread's counters

    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    device.resetReadStatistics.trig();
    EXPECT_EQ (device.directAccessRead.getValue(), 0u);
    EXPECT_EQ (device.bufferedRead.getValue(), 0u);
    EXPECT_EQ (device.readingRate.getValue(), 0u);
    EXPECT_EQ (device.maximumReadingRate.getValue(), 0u);
    EXPECT_EQ (device.getReadingRateWindow().getNumValues(), 0u);
    EXPECT_EQ (device.diskUsage.getBound(), usedBound) << "the disk usage is asked again";
    EXPECT_EQ (device.numReaders.getValue(), 1);

    runFrame (device, 0.0);
    EXPECT_EQ (device.directAccessRead.getValue(), 70u) << "the thread's counters are left alone";
}

TEST_F (StorageReaderThreadTest, AThreadStuckInAReadStepIsAbandonedWithItsReadersDetached)
{
    juce::StringArray programErrors;
    zek::Program program ("Storage Reader Thread Test");
    program.getExecutionContext().addView (std::make_unique<StorageReaderTestErrors> (programErrors));

    StorageReaderTestReader stuck (0.5), waiting (2.0);

    {
        StorageDevice device;
        device.setReaderStopTimeOut (50);
        device.openIfClosed();
        waiting.attachToDevice (device);
        stuck.holdStep = true;
        stuck.attachToDevice (device);
        ASSERT_TRUE (stuck.stepEntered.wait (20000.0));
        const auto waitingSteps = waiting.steps.load();

        device.closeIfOpen();
        EXPECT_EQ (programErrors, juce::StringArray ("StorageDevice reading thread killed by force"));
        EXPECT_EQ (stuck.getDevice(), nullptr);
        EXPECT_EQ (waiting.getDevice(), nullptr);
        EXPECT_EQ (device.numReaders.getValue(), 0);
        EXPECT_EQ (device.getReaderThread(), nullptr);

        // Once its step returns, the thread ends by itself and asks no other reader.
        stuck.holdStep = false;
        stuck.stepReleased.signal();
        EXPECT_TRUE (storageReaderTestWaitFor ([] { return zek::AbandonedThreadList::forKind<StorageDevice::StorageReaderThread>().reap() == 0; }));
        EXPECT_EQ (waiting.steps.load(), waitingSteps);
    }

    // A thread that ends in time is not reported.
    programErrors.clear();
    StorageDevice quick;
    quick.setReaderStopTimeOut (20000);
    quick.openIfClosed();
    waiting.attachToDevice (quick);
    quick.closeIfOpen();
    EXPECT_TRUE (programErrors.isEmpty()) << programErrors.joinIntoString ("\n");
}

TEST_F (StorageReaderThreadTest, TheServiceRefusesASaveFromAPeerAndReportsRenderingSavesToTheRenderingService)
{
    ASSERT_TRUE (folder.createDirectory());
    zek::ExecutionContext context;
    const auto target = folder.getChildFile ("peer.dat");

    // A peer over the network names the file: nothing is written.
    zek::NetworkMessageProcessor peer ("Storage", "console", nullptr);
    SaveStateToFileRemoteCall call (storageReaderTestState ("{a=1}"), target, folder);
    std::unique_ptr<zek::Object> refused (call.perform (context, peer));
    auto* status = dynamic_cast<zek::SuccessStatus*> (refused.get());
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isError());
    EXPECT_EQ (status->getMessage(), "SaveStateToFileRemoteCall: Refused a save asked from outside this program");
    EXPECT_FALSE (target.exists());

    // From the rendering thread: written on the device's service, the outcome back to the rendering
    // service, which reports a failure.
    RenderingService rendering (RenderingService::serviceName, {});
    juce::StringArray renderingErrors;
    rendering.getExecutionContext().addView (std::make_unique<StorageReaderTestErrors> (renderingErrors));
    const zek::Service::ScopedCurrent current (&rendering);

    StorageDevice device;
    device.openIfClosed();
    const auto written = folder.getChildFile ("written.dat");
    EXPECT_NE (device.saveStateToFile (storageReaderTestState ("{a=1}"), written, folder), 0u);
    EXPECT_NE (device.saveStateToFile (storageReaderTestState ("{a=1}"), folder, folder), 0u);

    // Nothing runs on this thread until both answers are back: the file was written elsewhere.
    ASSERT_TRUE (storageReaderTestWaitFor ([&] { return rendering.getNumQueuedMessages() == 2; }));
    EXPECT_TRUE (written.existsAsFile());

    rendering.dispatchMessages (rendering.getExecutionContext());
    ASSERT_EQ (renderingErrors.size(), 1) << renderingErrors.joinIntoString ("\n");
    EXPECT_TRUE (renderingErrors[0].startsWith ("Could not save file " + folder.getFullPathName() + ": ")) << renderingErrors[0];
    device.closeIfOpen();
}

} // namespace
} // namespace palvo
