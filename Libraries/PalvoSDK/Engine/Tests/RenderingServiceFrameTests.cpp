/*
 * Steps a rendering service frame by frame and checks what each frame leaves behind: timing
 * samples, published curves, automatic saves, directory polls, file checks, task steps, frame time
 * and pacing. Small test doubles count or record the calls they get, and tests compare those
 * counts after each step. In most tests the service is caller-driven, so a frame runs completely
 * on the test's thread, and an added clock offset stands in for waiting. The last two tests start
 * the service's own thread instead, so counters shared with it are atomic. makeService must come
 * before anything that uses the engine, the data root or the service.
 */
#include "Graphics/Context/NativeGraphicsContextScope.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "PalvoSDK/Engine/FramePacer.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/Tests/StallMeter.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/Task.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace palvo::enginetest
{
namespace
{

//==============================================================================
TEST (PalvoSDKFramePacer, FramesKeepTheRateOnAverageAndNeverComeInABurst)
{
    // Stands for the frame duration of a rate of 0, which the pacer must treat as no pacing rather
    // than as an endless wait.
    const auto infinite = std::numeric_limits<double>::infinity();

    // One pacer, frame after frame: when each frame ended, its duration, when the next may start.
    struct Step { double now, duration, nextFrame; const char* what; };
    // The due time normally grows by one duration from the previous due time, not from the time
    // the frame ended: 1020 + 20 = 1040 although that frame ended at 1005. Only when the sum is
    // already past does the end time take over: 1080 + 20 = 1100 lies before 1130, so the result
    // is 1130, and the next row builds on that with 1150.
    const Step steps[] =
    {
        { 1000.0, 20.0, 1020.0, "the first frame counts from its end" },
        { 1005.0, 20.0, 1040.0, "a quick frame: one duration after the previous due time" },
        { 1043.0, 20.0, 1060.0, "an overslept wait is made up by the next frame" },
        { 1075.0, 20.0, 1080.0, "a frame that ended late, within its slot: the grid holds" },
        { 1130.0, 20.0, 1130.0, "a frame that ran past the next slot: due at once, no catch-up" },
        { 1131.0, 20.0, 1150.0, "the count goes on from there" },
        { 1140.0, 40.0, 1190.0, "a new rate applies from the next frame" },
        { 1150.0, 0.0, 1150.0, "no duration: nothing paced" },
        { 1151.0, 20.0, 1171.0, "after an unpaced frame the count starts again" },
        { 1160.0, infinite, 1160.0, "an infinite duration (rate 0) paces nothing either" },
        { 1161.0, std::nan (""), 1161.0, "nor does a duration that is not a number" },
    };

    // One pacer goes through all rows, so each expected value depends on the rows above it;
    // inserting or reordering rows changes the values that follow.
    FramePacer pacer;

    for (const auto& step : steps)
        EXPECT_DOUBLE_EQ (pacer.scheduleNextFrame (step.now, step.duration), step.nextFrame) << step.what;

    pacer.reset();
    EXPECT_DOUBLE_EQ (pacer.scheduleNextFrame (5000.0, 20.0), 5020.0) << "reset forgets the frames so far";
}

//==============================================================================
/** What the test objects below saw, in order. */
std::vector<juce::String>& events()
{
    // Outlives the single test, so the fixture's constructor clears it. It has no lock: the
    // recording objects are used only in tests that step their frames on the test's own thread.
    static std::vector<juce::String> list;
    return list;
}

// Atomic because a message may execute on the service's thread while the test's thread polls the
// count.
std::atomic<int>& messagesExecuted()
{
    static std::atomic<int> count { 0 };
    return count;
}

/** A message that counts its execution after sleeping sleepMs, and records when it ran. */
class FrameTestMessage : public zek::Message
{
public:
    // The other constructor delegates here, so sleepMs has its parent before a value is set.
    FrameTestMessage()                              { sleepMs.setParent (this); }
    explicit FrameTestMessage (int ms) : FrameTestMessage()     { sleepMs.setValue (ms, zek::Notify::no); }

    zek::Integer sleepMs;

    void execute (zek::ExecutionContext&) override
    {
        if (sleepMs.getValue() > 0)
            juce::Thread::sleep ((int) sleepMs.getValue());

        // The time is stored before the count goes up. A thread that sees the new count can then
        // read the time of that same execution; in the opposite order it could still read the
        // previous one.
        lastExecutionMs().store (juce::Time::getMillisecondCounterHiRes());
        ++messagesExecuted();
    }

    // Static because tests hand over an exported state or a temporary message and so hold no
    // pointer to the instance that executes.
    static std::atomic<double>& lastExecutionMs()
    {
        static std::atomic<double> time { 0.0 };
        return time;
    }
};

// Describes FrameTestMessage to the class system with sleepMs as its variable; the fixture
// registers this description under the message's name.
class FrameTestMessageClass : public zek::CppClassOf<FrameTestMessage, FrameTestMessageClass>
{ public: FrameTestMessageClass() : CppClassOf ({ "Message", false, {}, { ZEK_VARIABLE (FrameTestMessage, sleepMs, "Integer", false) } }) {} };

/** A pipe output that counts its renders. */
class CountingOutput : public graphics::GraphicsOutput
{
public:
    int renders = 0;

    std::pair<juce::int32, juce::int32> getSize() const override   { return { 16, 16 }; }
    // Reports success without creating anything, so the render count depends only on whether the
    // service renders the output.
    bool create (zek::ExecutionContext&) override                   { return true; }
    void destroy (zek::ExecutionContext&) override                  {}
    void render (graphics::GraphicsContext&) override               { ++renders; }
};

/** A document that counts its automatic versions. */
class CountingDocument : public Document
{
public:
    int autoSaves = 0;
    // Does not call the base method, so nothing is written and no version is added; the test sees
    // just the number of calls.
    void autoSave() override                        { ++autoSaves; }
};

/** A file whose checks against the disk are recorded as "check " + its name. */
class RecordingFile : public File
{
public:
    // The path lies below a folder that is not meant to exist; the override below answers without
    // looking at the disk.
    explicit RecordingFile (const juce::String& fileName) : File (juce::File ("/nonexistent").getChildFile (fileName)) {}

    bool checkModificationTime() override
    {
        events().push_back ("check " + getName());
        return false;
    }
};

/** A directory that records its periodic checks as "poll " + its name. */
class RecordingDirectory : public Directory
{
public:
    explicit RecordingDirectory (const juce::String& folderName) : Directory (juce::File ("/nonexistent").getChildFile (folderName)) {}

    // Records the call and does not descend into its own files. A recorded "poll A1" therefore
    // shows that the caller walks the tree, not that the parent passed the check on.
    void checkAutoReload (zek::ExecutionContext&) override     { events().push_back ("poll " + getName()); }
};

/** A task that ends after its steps. */
class CountedTask : public zek::Task
{
public:
    explicit CountedTask (int numSteps) : stepsLeft (numSteps) {}
    int stepsLeft;
    // Returns true while steps remain. With 3 steps the calls return true, true and false, leaving
    // 2, 1 and 0.
    bool step (double&, juce::String&) override     { return --stepsLeft > 0; }
};

/** A clock device whose answer the test sets. */
class TestClockDevice : public ClockDevice
{
public:
    bool delivers = true;
    double seconds = 0.0;

    bool getClockTime (double& result, VideoTimeBase& base) override
    {
        // The time and the 25/1 time base are written even when delivers is false, so a test can
        // tell whether the service ignores the results of a failed query.
        result = seconds;
        base.p.setValue (25);
        base.q.setValue (1);
        return delivers;
    }
};

/** A rendering service whose clock for the automatic save runs offsetMs ahead, and whose own
    thread starts without opening anything. */
class FrameTestService : public RenderingService
{
public:
    explicit FrameTestService (bool callerDriven) : RenderingService ("rendering", { callerDriven, {} }) {}
    // The service's thread calls the overrides of this class and uses its members, so it has to
    // end before they are destroyed; the base destructor would be too late for that.
    ~FrameTestService() override                    { stop (10000); }

    // A plain integer, changed only between frames that the test steps itself. Tests that run the
    // service's own thread leave it at 0.
    juce::int64 offsetMs = 0;
    std::atomic<int> frames { 0 };

    // Lets a test pass a save period or a poll interval at once by raising offsetMs, while the
    // time still advances by itself between frames.
    juce::int64 getCurrentTimeMillis() const override  { return RenderingService::getCurrentTimeMillis() + offsetMs; }

protected:
    // Goes past RenderingService::initialize in both cases: a caller-driven service has nothing to
    // start, and one with its own thread gets only the plain service start. The shutdown below
    // makes the same distinction, so the two stay paired.
    bool initialize() override                      { return isCallerDriven() || zek::Service::initialize(); }
    void shutdown() override                        { if (! isCallerDriven()) zek::Service::shutdown(); }

    bool update (bool fromServiceLoop) override
    {
        // Counts on entry, so a frame that is cut short by a stop is counted as well.
        ++frames;
        return RenderingService::update (fromServiceLoop);
    }
};

//==============================================================================
/**
    A caller-driven rendering service as its initialisation leaves it, set up by hand: a rendering
    engine as the root of its space "engine", a data root as the root of "data", and (unless told
    otherwise) a graphics context on an off-screen EGL context of a device of the test's, current
    on the test's thread. The engine asks for 1000 frames a second so that frames cost little time.
*/
class PalvoSDKRenderingServiceFrameTest : public EngineModelTest
{
protected:
    PalvoSDKRenderingServiceFrameTest()
    {
        // Both records are static and still hold what an earlier test in the same process left in
        // them.
        events().clear();
        messagesExecuted() = 0;
    }

    ~PalvoSDKRenderingServiceFrameTest() override
    {
        // The order matters: the current-service scope refers to the service, the service holds
        // the graphics context, and that context needs the native context and its device. Each
        // goes before what it depends on.
        current.reset();
        service.reset();
        contextScope.reset();
        device.reset();
    }

    // Returns void because the ASSERT macros leave the method with a plain return. Until it has
    // run, engine and dataRoot are null and the accessors below must not be called.
    void makeService (bool withGraphicsContext = true, bool callerDriven = true)
    {
        service = std::make_unique<FrameTestService> (callerDriven);
        // Makes the service current on the calling thread before the engine and the data root are
        // created. Tests that start the service's own thread drop this scope again first.
        current = std::make_unique<zek::Service::ScopedCurrent> (service.get());

        engine = new RenderingEngine();
        service->engineSpace.setRootObject (engine, true);
        dataRoot = new DataRootDirectory();
        service->dataSpace.setRootObject (dataRoot, true);
        general().requestedFrameRate.p.setValue (1000);

        if (withGraphicsContext)
        {
            device = std::make_unique<graphics::LinuxGraphicsDevice> (contextConfiguration.customOffscreenContextPoolSize, true, "Test Board");
            auto* native = device->getNativeContextManager().createOffscreenContext();
            ASSERT_NE (native, nullptr);
            // The scope makes the off-screen context current and keeps it so until the fixture
            // resets it. The graphics context below is created only after this has succeeded,
            // since OpenGL calls need a current context.
            contextScope = std::make_unique<graphics::NativeGraphicsContextScope> (device->getNativeContextManager(), native);
            ASSERT_TRUE (contextScope->hasSucceeded());
            service->graphicsContext.set (new graphics::GLGraphicsContext (*device, contextConfiguration, contextProperties,
                                                                           shaderInterface), true);
        }
    }

    EngineGeneralConfiguration& general()           { return engine->configuration.general; }
    RenderingClockAdvancedParameters& clock()       { return general().renderingClockAdvancedParameters; }

    // The message runs in a later frame, not here. Its sleep then lengthens the timing sample of
    // the phase that dispatches it, which is how the profiling tests tell the phases apart.
    void post (int sleepMs = 0)
    {
        service->sendMessage (FrameTestMessage (sleepMs));
    }

    void step (int frames = 1)
    {
        // FrameTestService overrides update as a protected method, which also hides the base's
        // name. Calling through a reference to the base reaches the public one.
        RenderingService& stepped = *service;

        for (int i = 0; i < frames; ++i)
            stepped.update();
    }

    static std::vector<float> samplesOf (const SampledRealFunction& curve)
    {
        // Copies the values, so a result kept from before some frames can be compared with the
        // curve after them.
        const auto* values = curve.values.getElements();
        return { values, values + curve.values.getNumElements() };
    }

    // The histories hold doubles and the curves floats. Narrowing the history the same way allows
    // an exact comparison.
    static std::vector<float> asFloats (const std::deque<double>& samples)
    {
        return { samples.begin(), samples.end() };
    }

    // Declared first among the members and so destroyed last: the message class stays registered
    // for as long as the service may hold messages of it.
    const ScopedTestClasses classes { "RenderingServiceFrameTests", { zek::registerClass<FrameTestMessageClass> ("FrameTestMessage") } };
    graphics::GraphicsContextConfiguration contextConfiguration;
    graphics::GraphicsContextProperties contextProperties;
    graphics::ShaderInterfaceDescription shaderInterface;
    std::unique_ptr<graphics::LinuxGraphicsDevice> device;
    std::unique_ptr<graphics::NativeGraphicsContextScope> contextScope;
    std::unique_ptr<FrameTestService> service;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    // Plain pointers for access only. The fixture never deletes these two; they are handed to the
    // service's spaces in makeService.
    RenderingEngine* engine = nullptr;
    DataRootDirectory* dataRoot = nullptr;
};

//==============================================================================
TEST_F (PalvoSDKRenderingServiceFrameTest, ProfiledFramesKeepThe256LatestSamplesAndPublishThemAsTheCurves)
{
    makeService();
    general().profile.setValue (true);

    // A slow message in the first frame and one in the last: only the last one's sample is kept.
    post (60);
    step();
    // Confirms that the 60 ms message counts into the mirroring sample; without that, the later
    // check that the sample is gone would prove nothing. The limit of 50 leaves room for an
    // inexact sleep.
    ASSERT_GE (service->getMirroringTimes().back(), 50.0);

    // With the frame before and the one after, 300 frames run. If 256 samples are kept, those of
    // frames 1 to 44 are dropped, among them the slow first one.
    step (298);
    post (60);
    step();

    EXPECT_EQ (messagesExecuted().load(), 2);

    for (const auto* history : { &service->getMirroringTimes(), &service->getUpdateTimes(), &service->getRenderTimes() })
        EXPECT_EQ (history->size(), RenderingService::maxTimingSamples);

    EXPECT_GE (service->getMirroringTimes().back(), 50.0) << "the latest frame is kept";
    EXPECT_LT (service->getMirroringTimes().front(), 50.0) << "the oldest frames are dropped";

    // Compares whole sequences, so the curves must match the histories in order and length, not
    // just in their latest value.
    EXPECT_EQ (samplesOf (engine->mirroringTimeCurve), asFloats (service->getMirroringTimes()));
    EXPECT_EQ (samplesOf (engine->updateTimeCurve), asFloats (service->getUpdateTimes()));
    EXPECT_EQ (samplesOf (engine->renderTimeCurve), asFloats (service->getRenderTimes()));
}

TEST_F (PalvoSDKRenderingServiceFrameTest, WithoutProfilingTheHistoriesAndTheCurvesKeepTheirContents)
{
    makeService();
    general().profile.setValue (true);
    step (3);

    // Taken while profiling is still on, as the reference for the frames that follow without it.
    const auto curve = samplesOf (engine->renderTimeCurve);
    ASSERT_EQ (curve.size(), 3u);

    general().profile.setValue (false);
    // A 30 ms message makes the unprofiled frames differ clearly from the earlier ones, and its
    // execution shows that they ran at all.
    post (30);
    step (5);

    EXPECT_EQ (messagesExecuted().load(), 1) << "the frames still ran";
    EXPECT_EQ (service->getRenderTimes().size(), 3u);
    EXPECT_EQ (samplesOf (engine->renderTimeCurve), curve);
    EXPECT_EQ (samplesOf (engine->mirroringTimeCurve).size(), 3u);
    EXPECT_EQ (samplesOf (engine->updateTimeCurve).size(), 3u);
}

TEST_F (PalvoSDKRenderingServiceFrameTest, UpdatingAfterRenderCountsTheUpdateIntoTheRenderSample)
{
    makeService();
    general().profile.setValue (true);
    clock().updateAfterRender.setValue (true);

    // Posted before the first of the three frames, so its 60 ms belong in the front sample of the
    // render history. The mirroring and update histories still get one entry a frame, but of
    // exactly 0.
    post (60);
    step (3);

    EXPECT_EQ (messagesExecuted().load(), 1) << "the update still runs, after rendering";
    EXPECT_EQ (service->getMirroringTimes(), (std::deque<double> { 0.0, 0.0, 0.0 }));
    EXPECT_EQ (service->getUpdateTimes(), (std::deque<double> { 0.0, 0.0, 0.0 }));
    EXPECT_GE (service->getRenderTimes().front(), 50.0);
    // The frame number starts at 0 and goes up by one a frame, whichever order update and render
    // have.
    EXPECT_EQ (engine->renderingContext.frameInformation.number.getValue(), 3);

    // Back to updating first: the samples are measured again.
    clock().updateAfterRender.setValue (false);
    post (60);
    step();
    EXPECT_GE (service->getMirroringTimes().back(), 50.0);
    EXPECT_LT (service->getRenderTimes().back(), 50.0);
}

TEST_F (PalvoSDKRenderingServiceFrameTest, OnAirSuspendsThePipeOutputs)
{
    makeService();
    auto* output = new CountingOutput();
    engine->pipeGraphicsOutputs.append (output, true);

    step (2);
    EXPECT_EQ (output->renders, 2);
    EXPECT_TRUE (output->isCreated()) << "created on its first render";

    general().onAir.setValue (true);
    // Two frames pass on air and the count stays at 2. The single frame after going off air brings
    // it to 3, so the skipped renders are not made up.
    step (2);
    EXPECT_EQ (output->renders, 2);

    general().onAir.setValue (false);
    step();
    EXPECT_EQ (output->renders, 3);
}

TEST_F (PalvoSDKRenderingServiceFrameTest, TheAutomaticSaveWaitsForItsPeriodStopsOnAirAndRunsWhenEnforced)
{
    makeService();
    auto* document = new CountingDocument();
    dataRoot->externalFiles.files.append (document, true);
    auto& autoSave = dataRoot->configuration.autoSave;
    // The frequency is in minutes and the clock in milliseconds. One second is added so that the
    // period is clearly over: a frequency of 5 would give (300 + 1) * 1000 = 301000.
    const juce::int64 afterPeriod = (autoSave.frequency.getValue() * 60 + 1) * 1000;

    // One service, frame after frame: each row marks the document unsaved, moves the clock on
    // (or not) and steps one frame.
    struct Row { bool enable, onAir, enforce, periodOver; int saves; bool enforceAfter; const char* what; };
    // The saves column is the running total after the row, not the saves of that row: 0, 1, 2, 2,
    // 3, 3. The rows share one document and one clock, so their order is part of the test.
    const Row rows[] =
    {
        { true, false, false, false, 0, false, "before the period is over" },
        { true, false, false, true, 1, false, "once the period is over" },
        { true, true, true, false, 2, false, "enforced on air, then reset" },
        { true, true, false, true, 2, false, "on air: no periodic save" },
        { true, false, true, false, 3, false, "enforced off air, then reset" },
        { false, false, true, true, 3, true, "disabled: not even enforced" },
    };

    for (const auto& row : rows)
    {
        // A save empties this collection, so the document is added again before each frame;
        // otherwise later rows would have nothing to save.
        service->documentsWithUnsavedChanges.add (document, true, true);
        autoSave.enable.setValue (row.enable);
        general().onAir.setValue (row.onAir);
        engine->enforceAutoSave.setValue (row.enforce);

        if (row.periodOver)
            service->offsetMs += afterPeriod;

        // The collection must be empty exactly when this row saved, which shows as a total above
        // the one from before the frame.
        const auto savesBefore = document->autoSaves;
        step();
        EXPECT_EQ (document->autoSaves, row.saves) << row.what;
        EXPECT_EQ (engine->enforceAutoSave.getValue(), row.enforceAfter) << row.what;
        EXPECT_EQ (service->documentsWithUnsavedChanges.isEmpty(), row.saves > savesBefore)
            << row.what << ": emptied by a save only";
    }
}

TEST_F (PalvoSDKRenderingServiceFrameTest, AnEditedFolderDocumentGetsOneAutoSaveInItsVersionsUntilEditedAgain)
{
    makeService();
    // The random part keeps the folder apart from those of other runs on the same machine.
    const auto place = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("FrameAutoSave_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    const auto folder = place.getChildFile ("Show.scene");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile (".content").replaceWithText ("{content = => 'Scene {}}"));
    auto* document = dynamic_cast<Document*> (dataRoot->getFile (folder, true));     // among the external files
    ASSERT_NE (document, nullptr);
    zek::SuccessStatus status;
    ASSERT_TRUE (document->open (status, {})) << status.getMessage();
    const juce::int64 afterPeriod = (dataRoot->configuration.autoSave.frequency.getValue() * 60 + 1) * 1000;

    // The edit alone must not trigger a save: the first frame runs with the clock not yet moved
    // on.
    document->markEdited();
    step();
    EXPECT_TRUE (document->versions.isEmpty()) << "before the period is over";

    service->offsetMs += afterPeriod;
    step();
    ASSERT_EQ (document->versions.size(), 1);
    EXPECT_TRUE (document->versions.toStringArray()[0].startsWith ("AutoSave"));

    // A second full period passes without an edit. One version must remain, so the period alone is
    // not enough for a save.
    service->offsetMs += afterPeriod;
    step();
    EXPECT_EQ (document->versions.size(), 1) << "not edited since";

    // Written by the volume's device on its thread.
    const auto written = folder.getChildFile (".versions").getChildFile (document->versions.toStringArray()[0]);
    // The file appears some time after the version is listed, so the test waits for it, but for 20
    // seconds at most: a file that is never written fails the check below instead of hanging the
    // run.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (! written.existsAsFile() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::yield();

    EXPECT_TRUE (written.existsAsFile());
    document->unload();
    service->engineSpace.clear();      // the device finishes what it was handed
    // Comes last, once the device has finished; deleting earlier could collide with a write still
    // under way in the folder.
    place.deleteRecursively();
}

TEST_F (PalvoSDKRenderingServiceFrameTest, TheMediaDirectoriesArePolledDepthFirstAtMostEveryTenthOfASecond)
{
    makeService();
    auto* first = new RecordingDirectory ("A");
    auto* inner = new RecordingDirectory ("A1");
    first->files.append (inner, true);
    first->files.append (new RecordingFile ("a.txt"), true);
    dataRoot->mediaDirectories.files.append (first, true);
    dataRoot->mediaDirectories.files.append (new RecordingDirectory ("B"), true);

    // One millisecond more than the interval of 100 ms, so the next frame is due to poll.
    service->offsetMs += 101;
    step();
    // A1 comes before B because a directory's contents are visited before its next sibling. The
    // file a.txt leaves no "check" event: polling reaches the directories only.
    EXPECT_EQ (events(), (std::vector<juce::String> { "poll A", "poll A1", "poll B" }));

    step();
    EXPECT_EQ (events().size(), 3u) << "not again within 100 ms";

    service->offsetMs += 101;
    step();
    EXPECT_EQ (events().size(), 6u);
}

TEST_F (PalvoSDKRenderingServiceFrameTest, QueuedFilesAreCheckedOneAFrameTheLastQueuedFirst)
{
    makeService();
    auto* first = new RecordingFile ("first.txt");
    auto* second = new RecordingFile ("second.txt");
    dataRoot->mediaDirectories.files.append (first, true);
    dataRoot->mediaDirectories.files.append (second, true);

    service->queueFileUpdate (*first);
    service->queueFileUpdate (*second);
    ASSERT_EQ (service->getFilesToUpdate().size(), 2u);

    step();
    // Just one of the two files is checked in this frame, so a long queue is spread over many
    // frames. Taking the last queued first means that an earlier file waits while newer ones keep
    // arriving.
    EXPECT_EQ (events(), (std::vector<juce::String> { "check second.txt" }));
    EXPECT_TRUE (engine->working.getValue()) << "a file was handled";

    step();
    EXPECT_EQ (events(), (std::vector<juce::String> { "check second.txt", "check first.txt" }));
    EXPECT_TRUE (service->getFilesToUpdate().isEmpty());

    step();
    EXPECT_EQ (events().size(), 2u);
    EXPECT_FALSE (engine->working.getValue()) << "nothing handled, no task";
}

TEST_F (PalvoSDKRenderingServiceFrameTest, TheEngineWorksWhileATaskRunsAndEachFrameStepsTheTasks)
{
    makeService();
    auto* task = new CountedTask (3);
    engine->tasks.tasks.append (task, true);

    EXPECT_FALSE (engine->working.getValue());

    // The root group and the task start before the task's first step: one step a frame then.
    for (int frame = 0; frame < 5 && task->stepsLeft == 3; ++frame)
        step();

    ASSERT_EQ (task->stepsLeft, 2);
    EXPECT_TRUE (engine->working.getValue());

    step();
    EXPECT_EQ (task->stepsLeft, 1);
    EXPECT_TRUE (engine->working.getValue());

    step();
    // The third step returns false, and the engine stops working in that same frame, not one frame
    // later.
    EXPECT_EQ (task->stepsLeft, 0);
    EXPECT_FALSE (engine->working.getValue()) << "the task has ended";
}

TEST_F (PalvoSDKRenderingServiceFrameTest, TheFrameTimeComesFromTheClockDeviceOrFallsBackToTheRequestedRate)
{
    makeService();
    // The clock is the engine's device of the clock input configured as "Test Clock".
    auto* clockDevice = new TestClockDevice();
    // TestClockDevice has no registered class of its own, so it is given that of ClockDevice.
    clockDevice->setClass (ClockDevice::getStaticClass());
    clockDevice->identifier.set (new StringDeviceIdentifier ("Frame Test Clock", "clock"), false);
    engine->devices.append (clockDevice, false);
    auto* clockInput = new ClockInputConfiguration();
    clockInput->name.set ("Test Clock", zek::Notify::no);
    // A separate identifier object with the same two strings as the device's. The input finds its
    // device by equal identifiers, so both places have to be changed together.
    clockInput->deviceIdentifier.set (new StringDeviceIdentifier ("Frame Test Clock", "clock"), false);
    engine->configuration.clockInputs.append (clockInput, false);
    auto& device = *clockDevice;
    // 30000/1001 differs from the device's 25/1, so the time base alone tells which source a frame
    // used.
    general().requestedFrameRate.p.setValue (30000);
    general().requestedFrameRate.q.setValue (1001);
    auto& frame = engine->renderingContext.frameInformation;

    struct Row { bool selected, delivers; double seconds; bool fromDevice; const char* what; };
    // Only a finite time from a query that succeeded counts. The row with 3600.5 comes before the
    // failing ones, so a service that kept the old device time would be noticed there.
    const Row rows[] =
    {
        { false, true, 0.0, false, "no clock source" },
        { true, true, 3600.5, true, "a clock that delivers" },
        { true, true, std::numeric_limits<double>::infinity(), false, "an infinite time" },
        { true, true, std::nan (""), false, "a time that is not a number" },
        { true, false, 7200.0, false, "a clock without a time" },
    };

    for (const auto& row : rows)
    {
        clock().externalClockSource.deviceName.set (row.selected ? "Test Clock" : "");
        device.delivers = row.delivers;
        device.seconds = row.seconds;
        // Together with the time read after the step, this encloses the moment at which a fallback
        // frame takes its time. Both are converted from milliseconds to seconds.
        const auto before = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        const auto number = frame.number.getValue();

        step();
        EXPECT_EQ (frame.number.getValue(), number + 1) << row.what;

        if (row.fromDevice)
        {
            EXPECT_DOUBLE_EQ (frame.time.getValue(), row.seconds) << row.what;
            EXPECT_EQ (clock().externalClockTimeBase.toString(), "25/1") << row.what;
        }
        else
        {
            // Holds for the last row too, where the device wrote 25/1 before returning false: the
            // fallback puts the requested rate in its place.
            EXPECT_EQ (clock().externalClockTimeBase.toString(), "30000/1001") << row.what;

            // The high-resolution counter: a jump back of more than 3 s from the device's time is taken.
            EXPECT_GE (frame.time.getValue(), before - 0.001) << row.what;
            EXPECT_LE (frame.time.getValue(), juce::Time::getMillisecondCounterHiRes() / 1000.0) << row.what;
        }
    }
}

TEST_F (PalvoSDKRenderingServiceFrameTest, AFrameWithoutAGraphicsContextOnlyDispatchesMessages)
{
    for (const auto callerDriven : { true, false })
    {
        SCOPED_TRACE (callerDriven ? "caller-driven" : "own thread, never started");
        // The fixture's constructor resets the count once a test, but this loop sets up two
        // services in one test.
        messagesExecuted() = 0;
        makeService (false, callerDriven);
        general().profile.setValue (true);
        auto* output = new CountingOutput();
        engine->pipeGraphicsOutputs.append (output, true);

        post();
        post();
        step();

        EXPECT_EQ (messagesExecuted().load(), 2);
        EXPECT_EQ (output->renders, 0);
        EXPECT_EQ (engine->renderingContext.frameInformation.number.getValue(), 0) << "no frame computed";
        // Profiling still adds one sample to each history. The update and render samples are
        // exactly 0 because neither phase ran; the mirroring sample is measured, so only its
        // presence is checked.
        EXPECT_EQ (service->getUpdateTimes(), (std::deque<double> { 0.0 }));
        EXPECT_EQ (service->getRenderTimes(), (std::deque<double> { 0.0 }));
        ASSERT_EQ (service->getMirroringTimes().size(), 1u);
        // The scope goes before the service it refers to. Left to the next makeService call, the
        // old service would be replaced while its scope still existed.
        current.reset();
        service.reset();
    }
}

//==============================================================================
TEST_F (PalvoSDKRenderingServiceFrameTest, CallerDrivenFramesComeNoFasterThanTheRequestedRate)
{
    makeService();
    // 50 frames a second make 20 ms a frame, so 100 frames take 2000 ms. The lower bound of 1999
    // allows a millisecond for the clock and the waiting.
    general().requestedFrameRate.p.setValue (50);

    // The first frame counts from its end: 100 frames take 100 frame durations at least. The
    // upper bound is generous, for loaded machines and sanitizers.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    step (100);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_GE (elapsed, 1999.0);
    EXPECT_LE (elapsed, 2500.0);
    EXPECT_EQ (engine->renderingContext.frameInformation.number.getValue(), 100);
}

TEST_F (PalvoSDKRenderingServiceFrameTest, MessagesArrivingWhileAFrameIsWaitedOutAreDispatchedAtOnce)
{
    makeService();
    general().requestedFrameRate.p.setValue (1);
    step();     // the pacing starts: each next frame ends a second after the one before was due

    // The message must come while much of the wait is left. The frames keep to their schedule, so
    // a frame that returned late leaves less of the next wait, and a loaded machine may wake the
    // poster late too: a frame where the message came too late to tell anything is tried again.
    bool told = false;

    for (int attempt = 0; attempt < 4 && ! told; ++attempt)
    {
        SCOPED_TRACE (attempt);
        // Set back for each attempt, so that the check for exactly one message concerns the
        // message of this attempt.
        messagesExecuted() = 0;
        double postedMs = 0.0;
        std::thread poster ([&]
        {
            juce::Thread::sleep (100);
            postedMs = juce::Time::getMillisecondCounterHiRes();
            // Hands the message over from another thread as an exported state, while the test's
            // thread is inside step().
            service->processMessages ({ zek::Object::exportState (FrameTestMessage(), false, true) }, nullptr);
        });

        step();
        const auto returnedMs = juce::Time::getMillisecondCounterHiRes();
        // The join comes before the assertions: a failed ASSERT returns, and destroying a thread
        // not yet joined would end the process. It also makes postedMs readable here without a
        // lock.
        poster.join();

        ASSERT_EQ (messagesExecuted().load(), 1);

        // With at least 500 ms left after the posting, a message held until the frame ends would
        // run some 500 ms late and miss the limit of 400 below. With less left, both behaviours
        // could pass, so the attempt tells nothing.
        if (returnedMs - postedMs < 500.0)
            continue;

        told = true;
        EXPECT_LT (FrameTestMessage::lastExecutionMs().load() - postedMs, 400.0) << "not held until the frame ends";
    }

    EXPECT_TRUE (told) << "no message came while at least 500 ms of a frame were left";
}

TEST_F (PalvoSDKRenderingServiceFrameTest, OnItsOwnThreadTheServiceIsPacedAndDispatchesMessagesMeanwhile)
{
    makeService (false, false);
    // From start() on the service runs on its own thread, so this thread gives up its scope first.
    // The rate is likewise set before the start, while no other thread reads it.
    current.reset();
    general().requestedFrameRate.p.setValue (20);

    ASSERT_TRUE (service->start());

    // A loaded machine stalls every thread now and then: what it stalled is allowed for (a frame
    // lost for each 50 ms, the stall on a message's wait).
    zek::test::StallMeter machine;
    juce::Thread::sleep (1000);
    // Read before the message is posted, so that the count covers the one second of sleep and not
    // the wait for the message.
    const auto frames = service->frames.load();

    const auto postedMs = juce::Time::getMillisecondCounterHiRes();
    service->processMessages ({ zek::Object::exportState (FrameTestMessage(), false, true) }, nullptr);

    // Waits 400 * 5 ms, about 2 seconds at least, before giving up; the assertion below then
    // reports the missing message.
    for (int i = 0; i < 400 && messagesExecuted().load() == 0; ++i)
        juce::Thread::sleep (5);

    const auto stallMs = machine.stop();

    // 20 frames a second: about 20 in that second, never the hundreds an unpaced loop makes.
    EXPECT_GE (frames + (int) (stallMs / 50.0), 10) << "the machine stalled up to " << stallMs << " ms";
    // The upper bound has no allowance for stalls: a stalled machine loses frames, and the pacing
    // must not make them up in a burst.
    EXPECT_LE (frames, 22);

    ASSERT_EQ (messagesExecuted().load(), 1);
    // 40 ms is less than the 50 ms of one frame; the measured stall is added because it can delay
    // the dispatch by as much.
    EXPECT_LT (FrameTestMessage::lastExecutionMs().load() - postedMs, 40.0 + stallMs) << "a message does not wait for the next frame";
}

TEST_F (PalvoSDKRenderingServiceFrameTest, AStopDoesNotWaitForTheFrameToEnd)
{
    makeService (false, false);
    current.reset();
    general().requestedFrameRate.p.setValue (1);
    general().requestedFrameRate.q.setValue (60);     // a minute a frame

    ASSERT_TRUE (service->start());
    // Gives the thread time to enter its first frame, so that the stop meets a frame with nearly a
    // minute left to wait.
    juce::Thread::sleep (200);

    const auto stopStart = juce::Time::getMillisecondCounterHiRes();
    service->stop (10000);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - stopStart, 1000.0);
    EXPECT_FALSE (service->isRunning());
    // The stop ended the wait of the first frame and no second one began.
    EXPECT_EQ (service->frames.load(), 1);
}

} // namespace
} // namespace palvo::enginetest
