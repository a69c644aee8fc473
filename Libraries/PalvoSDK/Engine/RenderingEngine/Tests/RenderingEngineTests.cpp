/*
 * Tests the rendering engine's own bookkeeping around a frame: its preview task, the flag that
 * asks for device reconciliation, its network server and its memory report. Most tests change a
 * configuration value or run an update, then read the result from the engine's public members; the
 * server tests also probe real loopback sockets. A server starts only if the engine sits in the
 * space of the calling thread's current, running service, so those tests set up the service,
 * attach the engine and only then expect a server. Memory reports hang on a counter shared by the
 * whole process, so tests either reset it or loop until a report is due.
 */
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Core/ObjectExporter.h"

namespace palvo::enginetest
{
namespace
{

using PalvoSDKRenderingEngineTest = EngineModelTest;

/** The preview tasks among the engine's tasks. */
std::vector<ComputeFilePreviewsTask*> previewTasks (RenderingEngine& engine)
{
    // A snapshot in the group's order. The pointers are borrowed from the group, so they must not
    // be used once automatic previews are switched off.
    std::vector<ComputeFilePreviewsTask*> found;

    for (int i = 0; i < engine.tasks.tasks.getNumElements(); ++i)
        if (auto* task = dynamic_cast<ComputeFilePreviewsTask*> (engine.tasks.tasks.getElement (i)))
            found.push_back (task);

    return found;
}

// A rendering engine goes by its base class's meta-class, so a document written from it names
// Engine and not the C++ type.
TEST_F (PalvoSDKRenderingEngineTest, ARenderingEngineIsMadeWrittenAndFoundAsAnEngine)
{
    RenderingEngine engine;
    EXPECT_EQ (engine.getClass(), Engine::getStaticClass());
    EXPECT_EQ (engine.getClassName(), "Engine");
    // Addresses are compared, not contents: reconciliation must work on the engine's own
    // configuration and device list, as a copy would miss later edits.
    EXPECT_EQ (&engine.deviceReconciliation.configuration, &engine.configuration);
    EXPECT_EQ (&engine.deviceReconciliation.devices, &engine.devices);
    EXPECT_FALSE (engine.deviceReconciliation.configurationChanged);

    const auto state = zek::StateObjectExporter::objectToState (engine, zek::ObjectExporter::omitDefaultValues, true);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getClass(), Engine::getStaticClass());
    EXPECT_TRUE (state->toText().startsWith ("'Engine ")) << state->toText();
}

// The task can come from an explicit update or from the setting changing. Both routes must look
// for an existing task first, or previews would be computed twice.
TEST_F (PalvoSDKRenderingEngineTest, AutomaticPreviewsKeepExactlyOnePreviewTask)
{
    RenderingEngine engine;
    auto& enabled = engine.configuration.general.enableAutomaticPreviews;
    // On by default, yet a new engine holds no task: construction alone does not add it.
    ASSERT_TRUE (enabled.getValue());
    EXPECT_TRUE (previewTasks (engine).empty());

    // What the rendering service does once the engine exists; asking again adds nothing.
    engine.updatePreviewTask();
    engine.updatePreviewTask();
    ASSERT_EQ (previewTasks (engine).size(), 1u);
    // The weak pointer is taken while the task lives. It reads null after the task's deletion,
    // which tells deletion apart from mere removal from the group.
    zek::ObjectWeakPointer first (previewTasks (engine).front());

    // No update call follows: the change of the value itself must remove the task.
    enabled.setValue (false);
    EXPECT_TRUE (previewTasks (engine).empty());
    EXPECT_EQ (first.get(), nullptr);        // the group owned it

    enabled.setValue (true);
    ASSERT_EQ (previewTasks (engine).size(), 1u);
    // Counts the whole group, so a leftover of any other type would show as well.
    EXPECT_EQ (engine.tasks.tasks.getNumElements(), 1);

    // A second "on" and an update after it still leave one.
    enabled.setValue (true);
    engine.updatePreviewTask();
    EXPECT_EQ (previewTasks (engine).size(), 1u);
}

/** A task that never ends, counting its steps. */
class StepCountingTask : public zek::Task
{
public:
    int steps = 0;
    // Returning true asks for another step, so the task stays unfinished and the count shows how
    // often the group reached it.
    bool step (double&, juce::String&) override     { ++steps; return true; }
};

TEST_F (PalvoSDKRenderingEngineTest, ThePreviewTaskPausesItselfAndLetsTheTasksQueuedAfterItStep)
{
    // A group advances only its first unfinished, unpaused task in a step: a preview task with
    // nothing to do must step aside, or no task queued after it would ever run.
    struct Row { bool onAir; const char* text; juce::int64 state; const char* message; };
    // A null text means that the row does not check the progress string. The first row fails
    // because its engine stands alone, with no data root to find; the second is held back by the
    // on-air setting and reports success with no message.
    const Row rows[] = { { false, nullptr, zek::SuccessState::error, "Could not find data root directory" },
                         { true, "Automatic previews disabled (On-air)", zek::SuccessState::success, "" } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.onAir ? "on air" : "without a data tree");
        RenderingEngine engine;
        // Set before the task is made, so the task meets the on-air state from its first step.
        engine.configuration.general.onAir.setValue (row.onAir);
        engine.updatePreviewTask();
        ASSERT_EQ (previewTasks (engine).size(), 1u);
        auto* previews = previewTasks (engine).front();
        auto* after = new StepCountingTask();
        // Appended behind the preview task and owned by the group, so the raw pointer stays good
        // until the engine goes at the end of the row.
        engine.tasks.tasks.append (after, true);

        // Ten updates against at least five expected steps leaves up to five for the preview task
        // to run and pause itself, without fixing the exact number.
        for (int frame = 0; frame < 10; ++frame)
            engine.tasks.update();

        EXPECT_TRUE (previews->paused.getValue());
        // Both flags are checked: paused takes the task out of the group's way, and autoPaused
        // records that the task did so itself.
        EXPECT_TRUE (previews->autoPaused.getValue());
        if (row.text != nullptr)
        {
            EXPECT_EQ (previews->progressionString.get(), row.text);
        }

        EXPECT_EQ (previews->status.getState(), row.state);
        EXPECT_EQ (previews->status.getMessage(), row.message);
        EXPECT_GE (after->steps, 5);
        // Pausing is not finishing. The task must stay in the running state even after an error,
        // so that it can resume later.
        EXPECT_EQ (previews->state.getValue(), zek::TaskState::running) << "it never ends";
    }
}

TEST_F (PalvoSDKRenderingEngineTest, OnlyChangesOutsideTheGeneralSettingsAndWindowsReconcileTheDevices)
{
    // One change to a fresh engine, and whether it must raise the flag that has the devices
    // matched to the configuration again. Rows with false guard against needless reconciliation
    // when settings unrelated to devices change.
    struct Case
    {
        const char* what;
        std::function<void (RenderingEngine&)> change;
        bool reconciles;
    };

    // Declared outside the loop because one row's lambda holds a reference to it, and it has to
    // outlive the engine it is added to.
    DeviceSelector selector;
    const Case cases[] =
    {
        { "a general setting",      [] (RenderingEngine& e) { e.configuration.general.profile.setValue (true); }, false },
        { "automatic previews",     [] (RenderingEngine& e) { e.configuration.general.enableAutomaticPreviews.setValue (false); }, false },
        { "a window configuration", [] (RenderingEngine& e) { e.configuration.graphicsWindows.append (new graphics::GraphicsWindowConfiguration(), true); }, false },
        { "a control device",       [] (RenderingEngine& e) { e.configuration.controlDevices.append (new ControlDeviceConfiguration(), true); }, true },
        { "a builtin video output", [] (RenderingEngine& e) { e.configuration.builtinVideoOutputs.append (new VideoOutputDeviceConfiguration(), true); }, true },
        { "a video input",          [] (RenderingEngine& e) { e.configuration.videoInputs.append (new VideoInputDeviceConfiguration(), true); }, true },
        { "invalidateConfiguration", [] (RenderingEngine& e) { e.invalidateConfiguration.trig(); }, true },
        { "a pending device selector", [&selector] (RenderingEngine& e) { e.pendingDeviceSelectors.add (&selector, true); }, true },
        { "an engine variable",     [] (RenderingEngine& e) { e.enforceAutoSave.setValue (true); }, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new engine for each row: the flag starts out false, and one left raised by an earlier
        // row would hide a change that fails to raise it.
        RenderingEngine engine;
        c.change (engine);
        EXPECT_EQ (engine.deviceReconciliation.configurationChanged, c.reconciles);
    }
}

//==============================================================================
/** A new rendering engine whose server takes 127.0.0.1:port and announces to serverTarget and to a
    free console port. */
RenderingEngine* makeLoopbackEngine (int port, int serverTarget)
{
    // The caller owns the result until it hands it to a service's space. Address and targets are
    // set before any server can start, so no test binds or announces on the default ports.
    auto* engine = new RenderingEngine();
    engine->configuration.network.address.localIp.set ("127.0.0.1");
    engine->configuration.network.address.localPort.setValue (port);
    engine->server.serverAnnouncementTarget = serverTarget;
    engine->server.consoleAnnouncementTarget = findFreePort();
    return engine;
}

/** A rendering service whose thread counts as running while `runs` holds, without a thread. */
struct RunningRenderingService : public RenderingService
{
    // Its spaces are found through its class's variables.
    RunningRenderingService()           { setClass (RenderingService::getStaticClass()); }
    // The engine asks its current service this before running a server; flipping the flag stands
    // in for the service's thread starting or stopping.
    bool isRunning() const override     { return runs; }
    bool runs = true;
};

/** A rendering engine on 127.0.0.1 at free ports, announcing to free ports, in the space "engine" of
    the calling thread's running rendering service. */
class PalvoSDKRenderingEngineServerTest : public EngineModelTest
{
protected:
    // Makes the service current for the calling thread. Members are built in declaration order, so
    // the service and the ports exist before this scope and before the engine is made in the body.
    PalvoSDKRenderingEngineServerTest() : current (&service)
    {
        engine = makeLoopbackEngine (portA, serverTarget);
    }

    // Stops the server while the service is still alive, as members go after this body. An
    // attached engine belongs to the service's space, and deleting it here as well would free it
    // twice; only one without a parent is deleted.
    ~PalvoSDKRenderingEngineServerTest() override
    {
        zek::ToStringExecutionContext context;
        engine->server.stop (context);

        if (engine->getParent() == nullptr)
            delete engine;
    }

    // Hands the engine to the service's space, which owns it from then on. Tests call it
    // themselves, so that they can also look at the engine before it is in place.
    void attach()       { service.engineSpace.setRootObject (engine, true); }
    bool runs()         { return engine->server.running.getValue(); }

    const int portA = findFreePort();
    const int portB = findFreePort();
    const int serverTarget = findFreePort();
    RunningRenderingService service;
    zek::Service::ScopedCurrent current;
    RenderingEngine* engine = nullptr;
};

TEST_F (PalvoSDKRenderingEngineServerTest, TheServerFollowsRunServerAndANewAddressRestartsIt)
{
    // The checks below tell the old address from the new one by port, so two equal ports would
    // make them meaningless.
    ASSERT_NE (portA, portB);
    attach();
    // The result says whether the server runs after the call, not whether the call changed
    // anything.
    EXPECT_TRUE (engine->updateServerState());
    EXPECT_TRUE (acceptsConnections (portA));

    auto& network = engine->configuration.network;
    // Changing the port is enough: the running server leaves portA and listens on portB with no
    // explicit update.
    network.address.localPort.setValue (portB);
    EXPECT_TRUE (runs());
    EXPECT_TRUE (acceptsConnections (portB));
    EXPECT_FALSE (acceptsConnections (portA));

    network.runServer.setValue (false);
    EXPECT_FALSE (runs());
    EXPECT_FALSE (acceptsConnections (portB));
    // The announcers must stop together with the listener, or consoles would go on hearing of a
    // server that refuses them.
    EXPECT_FALSE (engine->server.broadcasterA.isStarted());

    // Off, a new address starts nothing; on again, the server takes it.
    network.address.localPort.setValue (portA);
    EXPECT_FALSE (runs());
    EXPECT_FALSE (acceptsConnections (portA));
    // An explicit update must respect the switch too, not just the reaction to a changed address.
    EXPECT_FALSE (engine->updateServerState());

    network.runServer.setValue (true);
    EXPECT_TRUE (runs());
    EXPECT_TRUE (acceptsConnections (portA));
}

TEST_F (PalvoSDKRenderingEngineServerTest, AnUpdateStartsTheServerAndAnnouncesTheEngine)
{
    // Bound before the server starts, so that the first announcement cannot be missed.
    juce::DatagramSocket receiver;
    ASSERT_TRUE (receiver.bindToPort (serverTarget, "127.0.0.1"));
    service.dataSpace.setRootObject (new DataRootDirectory(), true);
    attach();

    // The frames start the server at once; its first announcement is due a period later.
    engine->update (nullptr, engine->renderingContext.frameInformation);
    EXPECT_TRUE (acceptsConnections (portA));
    // Allows three seconds for the announcement, so a silent server fails the test instead of
    // hanging it.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 3000.0;

    // Waiting up to 10 ms for data also paces the frames. waitUntilReady gives 1 when data is
    // there, 0 on a timeout and -1 on an error, so anything but 1 runs another frame until time is
    // up.
    while (receiver.waitUntilReady (true, 10) != 1 && juce::Time::getMillisecondCounterHiRes() < end)
        engine->update (nullptr, engine->renderingContext.frameInformation);

    // The loop ends on data or on the deadline; a poll without waiting tells which.
    ASSERT_EQ (receiver.waitUntilReady (true, 0), 1);

    char bytes[65536];
    juce::String sender;
    int senderPort = 0;
    EXPECT_GT (receiver.read (bytes, (int) sizeof (bytes), false, sender, senderPort), 0);
    // The datagram leaves from the server's own port number, which UDP and TCP can both use at
    // once.
    EXPECT_EQ (senderPort, portA);
}

TEST_F (PalvoSDKRenderingEngineServerTest, AServerThatCouldNotListenReleasesItsAnnouncersWhenSwitchedOff)
{
    // Holds the TCP port alone. UDP ports are separate, so the announcers can still bind the same
    // number while the listener fails.
    juce::StreamingSocket taken;
    ASSERT_TRUE (taken.createListener (portA, "127.0.0.1"));
    attach();

    // The announcers bind, the listener cannot: the server does not run.
    EXPECT_FALSE (engine->updateServerState());
    EXPECT_TRUE (engine->server.broadcasterA.isStarted());

    // The server is not running at this point, so switching off must release the announcers
    // without relying on the running flag.
    engine->configuration.network.runServer.setValue (false);
    EXPECT_FALSE (engine->server.broadcasterA.isStarted());
    EXPECT_FALSE (engine->server.broadcasterB.isStarted());
}

TEST_F (PalvoSDKRenderingEngineServerTest, NoServerRunsOutsideARunningServiceOrBeforeTheEngineIsInItsSpace)
{
    // Loaded into an engine not in its space yet, runServer starts nothing.
    auto& runServer = engine->configuration.network.runServer;
    // The switch is on by default, so it goes off first to make the next call a real change.
    runServer.setValue (false);
    runServer.setValue (true);
    EXPECT_FALSE (runs());

    attach();

    {
        // Hides the fixture's service within this block only; the service itself still counts as
        // running, so the missing current service is the sole obstacle.
        const zek::Service::ScopedCurrent noService (nullptr);
        EXPECT_FALSE (engine->updateServerState());
    }

    service.runs = false;
    EXPECT_FALSE (engine->updateServerState());

    service.runs = true;
    // With the space, the current service and its running state all in place, the same call now
    // starts the server, which shows that the refusals above came from those conditions.
    EXPECT_TRUE (engine->updateServerState());

    // The service stopping stops the server.
    service.runs = false;
    EXPECT_FALSE (engine->updateServerState());
    EXPECT_FALSE (acceptsConnections (portA));
}

/** A caller-driven rendering service that can take the calling thread as its start does, without
    the rest of its start. */
struct CallerDrivenService : public RenderingService
{
    CallerDrivenService() : RenderingService ("rendering", Options { true, {} })
    {
        setClass (RenderingService::getStaticClass());
    }

    // Only initialises the service on the calling thread, which is enough for it to count as
    // running.
    void takeCallingThread()            { zek::Service::initialize(); }
};

TEST_F (PalvoSDKRenderingEngineTest, ACallerDrivenServiceRunsTheServerOnceItsCallerStartedIt)
{
    // Such a service has no thread of its own: it runs from its start on its caller's thread.
    CallerDrivenService service;
    const zek::Service::ScopedCurrent current (&service);
    const int port = findFreePort();
    auto* engine = makeLoopbackEngine (port, findFreePort());
    // The space takes ownership, so the test stops the server at its end but does not delete the
    // engine.
    service.engineSpace.setRootObject (engine, true);
    ASSERT_FALSE (service.isRunning());

    EXPECT_FALSE (engine->updateServerState());

    service.takeCallingThread();
    EXPECT_TRUE (engine->updateServerState());
    EXPECT_TRUE (acceptsConnections (port));

    zek::ToStringExecutionContext context;
    engine->server.stop (context);
}

//==============================================================================
/** A plug-in library that reports an empty block. */
struct ReportingNothingPlugin : public PluginLibrary
{
    juce::String getLibraryName() const override    { return "ReportingNothingPlugin"; }

    void reportMemory (zek::MemoryBlockDescription& plugins) override
    {
        // The child exists but has a size of zero, so the engine has to judge by size and not by
        // the number of blocks.
        plugins.addChild (std::make_unique<zek::MemoryBlockDescription> ("Nothing", 0));
    }
};

class PalvoSDKRenderingEngineMemoryTest : public EngineModelTest
{
protected:
    /** Runs updateMemoryReport until it has been called a multiple of 50 times in the process. */
    void reportNow()
    {
        // The counter is static, so its value on entry depends on what ran before: from 73 it
        // takes 27 calls to reach 100. The test comes after the call, so a counter already at 50
        // goes on to 100 and a new report is still made.
        do
            engine.updateMemoryReport (nullptr);
        while (RenderingEngine::memoryReportCounter.load() % 50 != 0);
    }

    // Finds the first direct sub-block with this identifier; deeper levels are not searched. Null
    // means that the report has no such block, which several tests expect.
    const zek::MemoryBlockDescription* child (const juce::String& identifier)
    {
        auto& blocks = engine.memoryBlockDescription.subBlocks;

        for (int i = 0; i < blocks.getNumElements(); ++i)
            if (auto* block = blocks.getTypedElement (i); block != nullptr && block->identifier.get() == identifier)
                return block;

        return nullptr;
    }

    RenderingEngine engine;
};

TEST_F (PalvoSDKRenderingEngineMemoryTest, TheFirstReportComesAtTheFiftiethUpdateOfTheProcess)
{
    // Earlier tests in the same process may have moved the counter, so it is reset to make the
    // fiftieth update exact.
    RenderingEngine::memoryReportCounter = 0;
    auto& frame = engine.renderingContext.frameInformation;

    // Runs 49 updates, i from 1 to 49, one short of the first report.
    for (int i = 1; i < 50; ++i)
        engine.update (nullptr, frame);

    EXPECT_TRUE (engine.memoryBlockDescription.identifier.get().isEmpty());

    engine.update (nullptr, frame);
    EXPECT_EQ (engine.memoryBlockDescription.identifier.get(), "GPU Memory");
    // The window block is present even with no window, whereas the plug-in block appears only when
    // there is something to report.
    EXPECT_NE (child ("Window Frame Buffer"), nullptr);
    EXPECT_EQ (child ("Plugins"), nullptr);
}

TEST_F (PalvoSDKRenderingEngineMemoryTest, WindowsAndPluginsAreReportedAndAPluginReportOfNothingIsLeftOut)
{
    auto* window = new graphics::GraphicsWindow();
    window->configuration.name.set ("Main");
    window->configuration.bounds.size.width.setValue (64);
    window->configuration.bounds.size.height.setValue (32);
    engine.graphicsWindows.append (window, false);

    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    // The top-level library is shared by the process, so whatever is added here must be taken out
    // again or it would show in later reports and tests.
    topLevel.addLibrary (std::make_unique<ReportingNothingPlugin>());
    reportNow();
    EXPECT_EQ (child ("Plugins"), nullptr);
    topLevel.removeLibrary ("ReportingNothingPlugin");

    // The test plug-in module reports its device's block.
    juce::String error;
    ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (topLevel, test::getTestPluginModule(), error)) << error;
    reportNow();
    // Unloaded before the assertions: a failed ASSERT leaves the function at once and would
    // otherwise keep the plug-in loaded for the tests that follow. The report's blocks stay
    // readable after the unloading.
    DynamicallyLinkedPluginLibrary::unloadPlugins (topLevel);

    auto* plugins = child ("Plugins");
    ASSERT_NE (plugins, nullptr);
    EXPECT_EQ (plugins->sizeInBytes.getValue(), 4096u);
    ASSERT_EQ (plugins->subBlocks.getNumElements(), 1);
    EXPECT_EQ (plugins->subBlocks.getTypedElement (0)->identifier.get(), "Plugin Test Device");

    auto* windows = child ("Window Frame Buffer");
    ASSERT_NE (windows, nullptr);
    ASSERT_EQ (windows->subBlocks.getNumElements(), 1);
    auto* main = windows->subBlocks.getTypedElement (0);
    EXPECT_EQ (main->identifier.get(), "Main");
    EXPECT_GT (main->sizeInBytes.getValue(), 0u);
    // Sizes add up from the leaves: one window makes the group equal to that window, and the total
    // is the windows plus the plug-in's 4096 bytes. No graphics context is passed, so nothing else
    // joins the sum.
    EXPECT_EQ (windows->sizeInBytes.getValue(), main->sizeInBytes.getValue());
    EXPECT_EQ (engine.memoryBlockDescription.sizeInBytes.getValue(), windows->sizeInBytes.getValue() + 4096u);
}

TEST_F (PalvoSDKRenderingEngineMemoryTest, OnAirTheReportIsBuiltOnceUntilTheEngineGoesOffAir)
{
    engine.configuration.general.onAir.setValue (true);
    reportNow();
    EXPECT_EQ (engine.memoryBlockDescription.identifier.get(), "Disabled when On Air");
    EXPECT_EQ (engine.memoryBlockDescription.subBlocks.getNumElements(), 0);
    EXPECT_EQ (engine.memoryBlockDescription.sizeInBytes.getValue(), 0u);

    // Not built again while on air: a mark left in it stays.
    engine.memoryBlockDescription.addProperty ("mark", "kept");
    // Two further reports fall due here, so the mark would be lost if either were built anew.
    reportNow();
    reportNow();
    EXPECT_EQ (engine.memoryBlockDescription.properties.getNumElements(), 1);

    engine.configuration.general.onAir.setValue (false);
    reportNow();
    EXPECT_EQ (engine.memoryBlockDescription.identifier.get(), "GPU Memory");
    // The mark is gone, which proves a fresh build and not just a changed identifier.
    EXPECT_EQ (engine.memoryBlockDescription.properties.getNumElements(), 0);
}

/** A context that counts its releases and reports one block of its own. */
struct RecordingGraphicsContext : public graphics::test::InertGraphicsContext
{
    void releaseContextObjects() override       { ++releases; }

    void collectMemoryUsage (zek::MemoryBlockDescription& report) override
    {
        report.addChild (std::make_unique<zek::MemoryBlockDescription> ("Buffer", 1000));
    }

    int releases = 0;
};

// Two contexts are kept apart: the one passed to update and to the report, and the one belonging
// to the current service. The flush must reach the second only.
TEST_F (PalvoSDKRenderingEngineMemoryTest, TheFrameAndTheReportGoThroughTheGraphicsContextAndAFlushReleasesItsObjects)
{
    RecordingGraphicsContext graphicsContext;
    auto& frame = engine.renderingContext.frameInformation;
    frame.number.setValue (7);
    engine.update (&graphicsContext, frame);
    EXPECT_EQ (graphicsContext.getCurrentFrame(), 7);

    // Repeats the fixture's loop because that one passes no context, and this report has to
    // include the context's block.
    do
        engine.updateMemoryReport (&graphicsContext);
    while (RenderingEngine::memoryReportCounter.load() % 50 != 0);

    ASSERT_NE (child ("Buffer"), nullptr);
    // With no windows or plug-ins, the context's 1000 bytes are the whole total.
    EXPECT_EQ (engine.memoryBlockDescription.sizeInBytes.getValue(), 1000u);

    // The flush asks the calling service's context; without one it does nothing.
    engine.flushUnreferencedObjects.trig();

    RenderingService service;
    auto* serviceContext = new RecordingGraphicsContext();
    service.graphicsContext.set (serviceContext, false);
    // From here the calling thread has a current service, so the next flush finds a context to
    // release; the earlier one must not add to its count.
    const zek::Service::ScopedCurrent current (&service);
    engine.flushUnreferencedObjects.trig();
    EXPECT_EQ (serviceContext->releases, 1);
    EXPECT_EQ (graphicsContext.releases, 0);
}

TEST_F (PalvoSDKRenderingEngineMemoryTest, OnARealContextTheFrameCopiesTheContextsVideoMemoryUsageIntoTheEngine)
{
    SurfacelessGraphicsContext surfaceless;
    // Stops the test here when no context could be made, before the pointer to it is dereferenced
    // below.
    ASSERT_TRUE (surfaceless.isValid()) << surfaceless.error;
    auto& gl = *surfaceless.gl;
    auto& properties = surfaceless.properties;

    auto& frame = engine.renderingContext.frameInformation;
    frame.number.setValue (3);
    // The frame refreshes the context's figures: whatever they are, the engine's become them.
    auto& copied = engine.graphicsContextProperties.videoRamUsage;
    // Marker figures, 5 GiB used of 7 GiB plus 12345 bytes, that a real context is unlikely to
    // report. If the frame copied nothing they would remain, and the comparisons below would fail.
    copied.setValueAndBound ((juce::uint64) 5 << 30, (juce::uint64) 7 << 30 | 12345);
    engine.update (&gl, frame);

    EXPECT_EQ (gl.getCurrentFrame(), 3);
    EXPECT_EQ (copied.getValue(), properties.videoRamUsage.getValue());
    EXPECT_EQ (copied.getBound(), properties.videoRamUsage.getBound());
}

} // namespace
} // namespace palvo::enginetest
