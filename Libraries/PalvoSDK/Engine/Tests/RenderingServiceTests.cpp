/*
 * Drives the rendering service through its life: start-up, early or failed start-up, off-screen
 * and windowed rendering, session forwarding and shutdown. Most tests are caller-driven: the test
 * thread becomes the service's current thread, starts it, inspects the engine and data trees and
 * the reported text, then stops it. Each fixture has its own data folder, so what one service
 * saves there is what the next service in the same test loads. Cases that depend on the
 * environment a process starts with run in child processes, which answer through their exit code.
 * Services made by makeService are stopped when destroyed, while those declared directly in a test
 * and started must be stopped by the test before they go out of scope.
 */
#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"

#include "PalvoSDK/Engine/Configuration/EngineEnumerations.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/Engine/native/ProcessAffinity.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/ShaderEngine.h"
#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"
#include "Zek/Core/State.h"
#include "Zek/Network/LeafIssue.h"
#include "Zek/Network/MirroringMessage.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Tests/NamedMessageOrigin.h"

#include <sstream>
#include <thread>

namespace palvo::enginetest
{
namespace
{

/** A session labelled label whose one member is hostName (another machine unless it is this one's
    name with the engine's port). */
std::unique_ptr<Session> makeSession (const juce::String& label, const juce::String& hostName)
{
    // Made by their classes, as a loaded session's are, so that they are saved with them.
    auto session = std::unique_ptr<Session> (static_cast<Session*> (zek::findClass ("Session")->createObject()));
    session->label.setValue (label);

    auto* server = static_cast<SessionServer*> (zek::findClass ("SessionServer")->createObject());
    // The name and the address both start as hostName. They are separate values: the forwarding
    // test later points only the address at a local peer and leaves the name as it is.
    server->hostName.setValue (hostName);
    server->address.host.setValue (hostName);
    server->address.port.setValue (PalvoServerInformation::defaultServerPort);
    session->servers.append (server, false);
    return session;
}

using PalvoSDKRenderingServiceTest = RenderingServiceTest;

//==============================================================================
TEST_F (PalvoSDKRenderingServiceTest, MadeByClassTheServiceStartsNothing)
{
    // Made through its class, the service gets no constructor arguments, so the checks below also
    // fix the defaults: its own thread and no project file.
    auto made = create ("RenderingService");
    auto* service = dynamic_cast<RenderingService*> (made.get());
    ASSERT_NE (service, nullptr);

    EXPECT_FALSE (service->isCallerDriven());
    EXPECT_EQ (service->getProjectFileToOpen(), juce::File());
    EXPECT_FALSE (service->isRunning());
    EXPECT_EQ (service->getEngine(), nullptr);
    EXPECT_EQ (service->getDataRootDirectory(), nullptr);
    EXPECT_EQ (service->getGraphicsContext(), nullptr);
    EXPECT_EQ (service->standardResources.get(), nullptr);
    // Neither configuration file may appear just because an object was made: the class system can
    // create instances without touching the user's data.
    EXPECT_FALSE (getConfigurationFile ("Engine").exists());
    EXPECT_FALSE (getConfigurationFile ("Data").exists());

    // The class's one declared variable that needs the graphics module parses now.
    EXPECT_NE (zek::findClass ("OwnedPointer(GraphicsStandardResources)"), nullptr);
}

TEST_F (PalvoSDKRenderingServiceTest, CallerDrivenItRendersOffScreenThenShutsDownSavingBothConfigurations)
{
    auto& service = makeService();
    ASSERT_TRUE (startCallerDriven (service)) << getOutput();

    auto* engine = service.getEngine();
    auto* dataRoot = service.getDataRootDirectory();
    ASSERT_NE (engine, nullptr);
    ASSERT_NE (dataRoot, nullptr);
    // The engine and the data tree live in separate object spaces, and each root is object 1 of
    // its own space. The same number therefore names two different objects, depending on the space
    // asked.
    EXPECT_EQ (service.engineSpace.findObject (1), engine);
    EXPECT_EQ (service.dataSpace.findObject (1), dataRoot);

    // The audio input and output name the null audio device, which is never made: nothing is reported.
    for (auto* audio : std::initializer_list<AudioDeviceConfiguration*> { &engine->configuration.audioInput, &engine->configuration.audioOutput })
    {
        auto* identifier = audio->deviceIdentifier.get();
        // The identifier must exist even though no device is found for it: the configuration names
        // the null device, and the lookup answers null without an error being reported.
        ASSERT_NE (identifier, nullptr);
        EXPECT_EQ (identifier->factory.get(), "Null Audio");
        EXPECT_EQ (engine->findDevice (identifier), nullptr);
    }

    EXPECT_FALSE (getOutput().contains ("Error")) << getOutput();

    // An off-screen context of its own: no window, the context and its resources made.
    auto* graphics = service.getGraphicsContext();
    ASSERT_NE (graphics, nullptr);
    EXPECT_EQ (engine->graphicsWindows.size(), 0u);
    auto* resources = dynamic_cast<GraphicsStandardResources*> (service.standardResources.get());
    ASSERT_NE (resources, nullptr);
    EXPECT_EQ (resources->getContext(), graphics);

    // The BRDF integration map is rendered once, at rendering gamma 1.
    auto& brdfRenderer = *resources->getBrdfIntegrationMap().renderer;
    // No update has been called yet, so a frame buffer here shows that the map was rendered during
    // start-up itself.
    EXPECT_NE (brdfRenderer.getFrameBuffer(), nullptr);
    EXPECT_EQ (brdfRenderer.getResolution(), glm::ivec2 (512, 512));
    EXPECT_EQ (brdfRenderer.getRenderingGamma(), 1.0);
    ASSERT_NE (brdfRenderer.getFirstOutputTexture(), nullptr);
    EXPECT_EQ (brdfRenderer.getFirstOutputTexture()->gamma.getValue(), 1.0);
    EXPECT_EQ (graphics->getShaderInterface().vertexAttributes.size(), 13u);
    // "color0" to "color3", then a rasterised shape's "attributes", "edgeColor" and "fillColor" on 0 to 2.
    EXPECT_EQ (graphics->getShaderInterface().fragmentOutputs.size(), 7u);

    // Every program gets the graphics module's common include first, the resources' text of it.
    EXPECT_EQ (graphics->getShaderInterface().commonSourceName, "Common.pglsl");
    // The shader engine belongs to the OpenGL context, not to the general interface, so the cast
    // is needed to reach the source library that programs are compiled with.
    auto* gl = dynamic_cast<graphics::GLGraphicsContext*> (graphics);
    ASSERT_NE (gl, nullptr);
    ASSERT_NE (gl->getShaderEngine().getSourceLibrary(), nullptr);
    auto* common = gl->getShaderEngine().getSourceLibrary()->getCommonSource();
    ASSERT_NE (common, nullptr);
    EXPECT_EQ (common->name, "Common.pglsl");
    EXPECT_EQ (juce::String (common->text), GraphicsStandardResources::getStaticClass()->getStringAttribute ("shaderIncludeCommon", {}));

    // The devices are in place: audio in and out at least name the null device.
    for (auto* audio : std::initializer_list<DeviceConfiguration*> { &engine->configuration.audioInput, &engine->configuration.audioOutput })
    {
        ASSERT_NE (audio->deviceIdentifier.get(), nullptr);
        EXPECT_EQ (audio->deviceIdentifier->toString(), "Null Audio");
    }

    // Without a mask of its own, the process's current one is kept, the option left off.
    auto& affinity = engine->configuration.general.customProcessAffinityMask;
    EXPECT_FALSE (affinity.isEnabled());
    ASSERT_NE (affinity.getTypedValue(), nullptr);
    // The option is off, yet it holds a value: the mask read from the process, not a zero that
    // would stand for no processor at all.
    EXPECT_EQ (affinity.getTypedValue()->getValue(), getProcessAffinity());
    EXPECT_NE (getProcessAffinity(), 0u);

    // Changed only in the live trees, one value in each. The test never saves them itself, so
    // finding them in the second service proves that shutdown wrote both files.
    engine->configuration.general.onAir.setValue (true);
    dataRoot->configuration.autoSave.frequency.setValue (17);

    // Stopping releases the trees, the graphics context and its resources, so the pointers taken
    // above (engine, dataRoot, graphics, resources) dangle from here on and only the getters may
    // be used.
    stopCallerDriven (service);
    EXPECT_EQ (service.getEngine(), nullptr);
    EXPECT_EQ (service.getDataRootDirectory(), nullptr);
    EXPECT_EQ (service.getGraphicsContext(), nullptr);
    EXPECT_EQ (service.standardResources.get(), nullptr);
    EXPECT_EQ (service.getMainNativeContext(), nullptr);

    // Both saved; a second service starts cleanly and reads them back.
    ASSERT_TRUE (getConfigurationFile ("Engine").existsAsFile());
    ASSERT_TRUE (getConfigurationFile ("Data").existsAsFile());
    // The first service is gone before the second starts, so the values can reach the second one
    // only through the files.
    destroyService (service);

    auto& second = makeService();
    ASSERT_TRUE (startCallerDriven (second)) << getOutput();
    ASSERT_NE (second.getEngine(), nullptr);
    EXPECT_TRUE (second.getEngine()->configuration.general.onAir.getValue());
    EXPECT_EQ (second.getDataRootDirectory()->configuration.autoSave.frequency.getValue(), 17);
    EXPECT_NE (second.getGraphicsContext(), nullptr);
    stopCallerDriven (second);
}

/** A caller-driven service asked to stop from the stopAt-th check of its start-up on. */
class StopAskedWhileStarting : public RenderingService
{
public:
    // Caller-driven and without a project. It is not made by makeService, so it adds its own view,
    // writing to the stream the test passes in.
    StopAskedWhileStarting (int at, std::ostream& output)
        : RenderingService ("rendering", { true, {} }), stopAt (at)
    {
        getExecutionContext().addView (std::make_unique<zek::StandardOutputExecutionContextView> (output));
    }

    // Tells how many times start-up has asked, which lets the test see both that it stopped at the
    // first yes and that a whole start asked no more than stopAt times.
    int getNumChecks() const noexcept     { return checks; }

protected:
    // Called by start-up between its steps. It is const in the base class, which is why the
    // counter it advances is mutable.
    bool shouldEndStartUp() const override
    {
        // Counts first, then compares: with stopAt 0 the first check already answers true, with
        // stopAt 2 the first two answer false and the third true. Once true it stays true, as a
        // real stop request would.
        return ++checks > stopAt;
    }

private:
    const int stopAt;
    mutable int checks = 0;
};

// Tries every possible stopping point in turn: each pass lets one more check go by, until a start
// gets through all of them. Adding a step with its own check to the start-up is thus covered
// without changing the loop.
TEST_F (PalvoSDKRenderingServiceTest, AStopAskedWhileItStartsEndsTheStartUpBetweenTwoStepsAndShutdownReleasesWhatWasMade)
{
    // Holds a single setting and nothing else, so a file left alone compares equal to it, while
    // one saved again must still contain that setting.
    const juce::String text ("'EngineConfiguration \n{\n  general = {onAir = true}\n}\n");
    const auto file = getConfigurationFile ("Engine");
    std::ostringstream output;
    int endedEarly = 0;

    // The loop has no end condition of its own: it leaves through the break once start-up runs
    // whole. The assertion on 20 stops it if that never happens.
    for (int stopAt = 0;; ++stopAt)
    {
        SCOPED_TRACE (stopAt);
        ASSERT_LT (stopAt, 20);
        output.str ({});
        // Written afresh on each pass, because the previous service may have saved over the file
        // at shutdown.
        writeConfiguration ("Engine", text);
        const auto written = file.loadFileAsString();

        // A new service for each pass, destroyed at the end of it. Both ways out of the body stop
        // it first.
        StopAskedWhileStarting service (stopAt, output);
        // Ending early is not a failure: start still answers true, and only hasEndedStartUpEarly
        // tells the two outcomes apart.
        ASSERT_TRUE (startCallerDriven (service)) << output.str();

        if (! service.hasEndedStartUpEarly())
        {
            // Past the last check: a whole start, which renders.
            EXPECT_EQ (service.getNumChecks(), stopAt);
            EXPECT_NE (service.getGraphicsContext(), nullptr);
            stopCallerDriven (service);
            break;
        }

        ++endedEarly;
        // The check that answered true must be the last one made: asking again would mean that
        // start-up went on with another step after being told to end.
        EXPECT_EQ (service.getNumChecks(), stopAt + 1);
        EXPECT_TRUE (juce::String (output.str()).contains ("Start-up ended early")) << output.str();

        // Its frames only dispatch messages, whatever it made: the engine does not step.
        {
            const zek::Service::ScopedCurrent current (&service);
            auto* engine = service.getEngine();
            // When start-up ended before the engine was in place there is no frame number to
            // compare, so 0 only fills the variable and the comparison below is skipped.
            const auto frame = engine != nullptr ? engine->renderingContext.frameInformation.number.getValue() : 0;
            EXPECT_TRUE (service.update());
            EXPECT_TRUE (service.update());

            if (engine != nullptr)
                EXPECT_EQ (engine->renderingContext.frameInformation.number.getValue(), frame);
        }

        // Shutdown has to cope with whatever subset was made: on some passes there is no engine or
        // graphics context to release, and that must not be reported as an error.
        stopCallerDriven (service);
        EXPECT_EQ (service.getEngine(), nullptr);
        EXPECT_EQ (service.getGraphicsContext(), nullptr);
        EXPECT_EQ (service.standardResources.get(), nullptr);
        EXPECT_EQ (service.getMainNativeContext(), nullptr);
        EXPECT_FALSE (juce::String (output.str()).contains ("Error")) << output.str();

        // Before the trees joined their spaces the file is left as it was; after, it is saved whole
        // with what it held.
        const auto saved = file.loadFileAsString();

        // The first two stopping points come before the trees joined their spaces, so shutdown
        // must not save then. From stopAt 2 on the loaded configuration is written back, and the
        // setting it was loaded with must survive.
        if (stopAt < 2)
            EXPECT_EQ (saved, written);
        else
            EXPECT_TRUE (saved.contains ("onAir = true")) << saved;
    }

    // At least after the configurations, before the windows, the graphics context, the devices and
    // the media, and after the media.
    EXPECT_GE (endedEarly, 6);
}

// A file the service could not read may still hold work the user wants to repair, so neither the
// failed start nor the shutdown after it may replace the file with defaults.
TEST_F (PalvoSDKRenderingServiceTest, AMalformedEngineConfigurationFailsAndIsNeverWrittenOver)
{
    const juce::String malformed = "{\n  general = {profile = true\n  requestedFrameRate = \n";
    writeConfiguration ("Engine", malformed);
    const auto engineFile = getConfigurationFile ("Engine");
    // Compared as raw bytes rather than as text, so that a change of encoding or line endings
    // would count as a change too.
    juce::MemoryBlock before;
    ASSERT_TRUE (engineFile.loadFileAsData (before));

    auto& service = makeService();
    EXPECT_FALSE (startCallerDriven (service));
    EXPECT_TRUE (getOutput().contains ("Error")) << getOutput();
    // The report must name the file, or the user would not know which configuration to mend.
    EXPECT_TRUE (getOutput().contains (engineFile.getFileName())) << getOutput();
    EXPECT_EQ (service.getEngine(), nullptr);
    EXPECT_EQ (service.getGraphicsContext(), nullptr);

    // Stopped even though the start failed, because shutdown is where configurations are normally
    // saved and so is the step that could overwrite the file.
    stopCallerDriven (service);

    juce::MemoryBlock after;
    ASSERT_TRUE (engineFile.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // The failure ends the start as a whole: the data configuration is not created on the side.
    EXPECT_FALSE (getConfigurationFile ("Data").exists());
}

TEST_F (PalvoSDKRenderingServiceTest, AnAmdContextFlushesAfterTheGraphicsOutput)
{
    // Mesa reports the vendor it is told to when it first opens its display, so each case runs in a
    // process of its own, started afresh.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    struct Row { bool amd; int configured; int expected; };
    // On an AMD context the configured strategy is replaced whatever it was, even none. The last
    // row shows that another vendor keeps its setting.
    const Row rows[] = { { true, FlushStrategy::beforeSwap, FlushStrategy::afterGraphicsOutput },
                         { true, FlushStrategy::none, FlushStrategy::afterGraphicsOutput },
                         { false, FlushStrategy::beforeSwap, FlushStrategy::beforeSwap } };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.amd ? "AMD " : "other ") + juce::String (row.configured));

        // In the threadsafe style the test program is run again and comes back to this statement
        // with a fixture and a data folder of its own. The vendor variable is therefore set only
        // in the child and cannot leak into the next row or test. The child answers only through
        // its exit code, and what it prints helps when that is not 0.
        EXPECT_EXIT ({
            if (row.amd)
                ::setenv ("force_gl_vendor", "AMD", 1);

            EngineConfiguration configuration;
            configuration.general.flushStrategy.setValue (row.configured);
            saveConfiguration ("Engine", configuration);

            auto& service = makeService();
            const auto started = startCallerDriven (service);
            auto* engine = service.getEngine();
            const auto ok = started && engine != nullptr
                             && engine->graphicsContextProperties.isVendorAMD.getValue() == row.amd
                             && engine->configuration.general.flushStrategy.getValue() == row.expected;

            if (engine != nullptr)
                std::cerr << "vendor " << engine->graphicsContextProperties.vendorName.get()
                          << ", flush strategy " << engine->configuration.general.flushStrategy.getValue() << std::endl;

            destroyService (service);
            // Out at once (the parent's fixture checks what is left behind), taking the folder along.
            dataFolder.getFolder().deleteRecursively();
            std::_Exit (ok ? 0 : 1);
        }, ::testing::ExitedWithCode (0), "");
    }
}

// Two choices are checked together: which session is used, and whether this machine belongs to it.
// A refused session is still loaded, so the refusal is a report and not a failed start.
TEST_F (PalvoSDKRenderingServiceTest, TheStoredSessionLoadsUnlessAProjectIsGivenAndIsValidatedAgainstThisMachine)
{
    const auto thisMachine = juce::SystemStats::getComputerName();

    struct Row { const char* project; const char* host; bool loaded; bool refused; };
    // A project name counts only by its extension here: show.txt is ignored and the stored session
    // loads, while show.project takes its place. In the last row the stored session names another
    // host too, yet nothing is refused, because that session is never used.
    const Row rows[] = {
        { "show.txt", "otherhost", true, true },            // not a project: the stored session
        { nullptr, "otherhost", true, true },
        { nullptr, nullptr, true, false },                   // this machine is a member
        { "show.project", "otherhost", false, false },        // a project: its own session
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.project != nullptr ? row.project : "no project") + " / "
                      + (row.host != nullptr ? row.host : "this machine"));
        clearOutput();
        const auto host = row.host != nullptr ? juce::String (row.host) : thisMachine;
        // Written as text rather than saved from an object, so the test also fixes the form in
        // which a stored session is read, its class named at the start.
        writeConfiguration ("Session", "'OwnedPointer(Session) => {label = \"Stored\", servers = {=> {hostName = \"" + host
                                           + "\", address = {host = \"" + host + "\", port = 5186}}}}\n");

        // Left as an empty file object when the row has no project, which is also makeService's
        // default.
        juce::File project;
        if (row.project != nullptr)
        {
            project = dataFolder.getFolder().getChildFile (row.project);
            ASSERT_TRUE (project.replaceWithText ("{}"));
        }

        auto& service = makeService (true, project);
        ASSERT_TRUE (startCallerDriven (service)) << getOutput();
        auto* session = service.getDataRootDirectory()->getSession();
        ASSERT_NE (session, nullptr);
        // Both sides are truth values, so the same line demands the stored label in three rows and
        // rejects it in the project row.
        EXPECT_EQ (session->label.get() == "Stored", row.loaded);

        const auto refusal = thisMachine + " has not been validated by session Stored. Please leave and re-join the session.";
        // Also compared in both directions: the refusal must be there when expected and must be
        // absent otherwise.
        EXPECT_EQ (getOutput().contains (refusal), row.refused) << getOutput();

        if (! row.loaded)
        {
            // The project's file is met in the data tree, outside the media directories.
            EXPECT_EQ (session->projectFile.getPath(), project.getFullPathName());
            EXPECT_FALSE (getOutput().contains ("Unable to locate")) << getOutput();
            ASSERT_NE (session->projectFile.getFile (false), nullptr);
            EXPECT_EQ (session->projectFile.getFile (false)->nativeFile.getFile(), project);
        }

        // Stopped within the pass, so the next row writes its session file and starts its service
        // with no earlier one still running.
        destroyService (service);
    }
}

TEST_F (PalvoSDKRenderingServiceTest, SavingTheSessionWritesWhatTheNextServiceLoads)
{
    auto& service = makeService();
    ASSERT_TRUE (startCallerDriven (service)) << getOutput();
    auto* dataRoot = service.getDataRootDirectory();
    EXPECT_EQ (dataRoot->getSession(), nullptr);

    // Releasing the pointer hands the session over to the data tree, which owns it from here on.
    dataRoot->session.set (makeSession ("Saved", juce::SystemStats::getComputerName()).release(), true);
    // Saved by explicit calls while the service runs, the session first, then the data
    // configuration with a changed setting. The next service must find both.
    service.saveSessionConfiguration();
    dataRoot->configuration.autoSave.enable.setValue (false);
    service.saveDataConfiguration();
    destroyService (service);

    auto& next = makeService();
    ASSERT_TRUE (startCallerDriven (next)) << getOutput();
    ASSERT_NE (next.getDataRootDirectory()->getSession(), nullptr);
    EXPECT_EQ (next.getDataRootDirectory()->getSession()->label.get(), "Saved");
    EXPECT_FALSE (next.getDataRootDirectory()->configuration.autoSave.enable.getValue());
}

/** A service whose hook for executed messages the test calls itself. */
class MessagesTestService : public RenderingService
{
public:
    MessagesTestService() : RenderingService ("rendering", { true, {} }) {}
    using RenderingService::messagesProcessed;
};

using NamedOrigin = test::NamedMessageOrigin;

// The derived type has no class of its own, so it reports its base's class. Lookups that go by
// class must still recognise it, or objects in the engine tree could not reach the data tree.
TEST_F (PalvoSDKRenderingServiceTest, AServiceOfAnUnregisteredDerivedTypeIsARenderingServiceWhoseSpacesAreFound)
{
    // As the engine program's own service: its engine's server must reach "data" to announce.
    MessagesTestService service;
    ASSERT_TRUE (startCallerDriven (service));
    EXPECT_EQ (service.getClass(), RenderingService::getStaticClass());

    auto* engine = service.getEngine();
    ASSERT_NE (engine, nullptr);
    ASSERT_NE (service.getDataRootDirectory(), nullptr);
    // Starts from an object deep in the engine tree and must arrive at the root of the other tree,
    // which works only if the service between them is recognised.
    EXPECT_EQ (getDataRootDirectory (&engine->server), service.getDataRootDirectory());
    EXPECT_EQ (service.findObjectSpace ("engine"), &service.engineSpace);
    EXPECT_EQ (service.findObjectSpace ("data"), &service.dataSpace);
    stopCallerDriven (service);
}

TEST_F (PalvoSDKRenderingServiceTest, DetachedFromTheSessionTheElementsTheUserInterfaceChangedAreNoted)
{
    MessagesTestService service;
    ASSERT_TRUE (startCallerDriven (service));
    auto* engine = service.getEngine();
    service.getDataRootDirectory()->session.set (makeSession ("Show", "stage").release(), true);
    auto& session = *service.getDataRootDirectory()->getSession();

    // These are declared after the service and are therefore destroyed before it, so nothing in
    // the engine may still refer to them when the test ends.
    Element element, other;
    NamedOrigin userInterface ("userinterface"), elsewhere ("launcher");

    // The user interface's change of a variable below element (twice), and another origin's.
    zek::MirroringMessage fromUserInterface (element.label), fromElsewhere (other.label), ofTheSession (session.label);
    fromUserInterface.setOrigin (&userInterface);
    fromElsewhere.setOrigin (&elsewhere);
    ofTheSession.setOrigin (&userInterface);
    // The same user interface message appears twice, to show that an element changed repeatedly is
    // noted once.
    const std::vector<zek::Message*> messages { &fromUserInterface, &fromElsewhere, &fromUserInterface };

    // Still attached here, so the same messages that count below must leave the list empty.
    service.messagesProcessed (messages);
    EXPECT_TRUE (engine->objectsChangedWhileDetached.isEmpty());

    engine->configuration.network.detachedFromSession.setValue (true);
    service.messagesProcessed (messages);
    // A change to the session itself is not a change to an element, so it adds nothing even though
    // the user interface made it.
    service.messagesProcessed ({ &ofTheSession });
    // What is noted is the element that holds the changed variable, not the variable. The other
    // element is absent because its change came from another origin.
    EXPECT_EQ (engine->objectsChangedWhileDetached.getObjects(), std::vector<zek::Object*> { &element });
    EXPECT_EQ (session.servers.getTypedElement (0)->client.get(), nullptr) << "detached, nothing is forwarded";

    // Emptied while the element is still alive: the list refers to an object on this stack, which
    // disappears before the service does.
    engine->objectsChangedWhileDetached.clear (false);
    stopCallerDriven (service);
}

TEST_F (PalvoSDKRenderingServiceTest, AttachedToTheSessionTheChangesItAcceptsAreForwardedToItsServers)
{
    // Plays the session's other server on a local port and records what arrives, so forwarding is
    // checked over a real connection.
    test::SessionTestPeer stage;
    ASSERT_TRUE (stage.isListening());
    MessagesTestService service;
    ASSERT_TRUE (startCallerDriven (service));
    // Stopped however the test ends: a service destroyed running outlives its graphics device.
    const juce::ScopeGuard stopAtEnd { [&] { stopCallerDriven (service); } };
    auto* dataRoot = service.getDataRootDirectory();

    Element element;
    auto made = makeSession ("Show", "stage");
    // Stays valid after the session is released to the data tree below, since the session object
    // itself moves nowhere and only its owner changes. The same holds for the label the messages
    // refer to.
    auto* server = made->servers.getTypedElement (0);
    server->address.host.setValue ("127.0.0.1");
    server->address.port.setValue (stage.getPort());

    // An origin carrying the session's own service name stands for a change that arrived from
    // another server. Forwarding it would send it back to where it came from.
    NamedOrigin userInterface ("userinterface"), member (Session::serviceName);
    zek::MirroringMessage fromUserInterface (made->label), fromMember (made->label), outside (element.label);
    fromUserInterface.setOrigin (&userInterface);
    fromMember.setOrigin (&member);
    outside.setOrigin (&userInterface);
    // Only the second of the four qualifies: the first and last come from a server, and the third
    // concerns an element outside the session. Exactly one message must therefore reach the peer.
    const std::vector<zek::Message*> messages { &fromMember, &fromUserInterface, &outside, &fromMember };

    service.messagesProcessed (messages);   // no session: nothing to forward to
    dataRoot->session.set (made.release(), true);
    // With the session in place but nothing to forward, the client must still be missing: no
    // connection is begun for messages that stay here.
    service.messagesProcessed ({ &fromMember, &outside });
    EXPECT_EQ (server->client.get(), nullptr) << "a server's own change and one outside the session stay here";

    service.messagesProcessed (messages);
    // Sending and receiving do not finish within messagesProcessed, so the test waits for the
    // first envelope before it counts.
    ASSERT_TRUE (test::SessionTestPeer::waitFor ([&] { return ! stage.getSessionEnvelopes().empty(); }));
    const auto sent = stage.getSessionEnvelopes();
    ASSERT_EQ (sent.size(), (size_t) 1);
    ASSERT_EQ (sent.front().messages.size(), (size_t) 1) << "only the change it accepts";
    // The peer received a State, so it is turned back into an object to learn its type. The
    // pointer takes ownership of the new object.
    std::unique_ptr<zek::Object> copy (zek::createObjectFromState (service.getExecutionContext(), sent.front().messages.front(), false, nullptr));
    EXPECT_NE (dynamic_cast<zek::MirroringMessage*> (copy.get()), nullptr) << "sent as the message's State";
}

TEST_F (PalvoSDKRenderingServiceTest, AtStartTheSessionProjectFileIsResolvedInTheDataTree)
{
    const auto project = dataFolder.getFolder().getChildFile ("show.project");
    ASSERT_TRUE (project.replaceWithText ("{}"));
    auto& service = makeService (true, project);
    ASSERT_TRUE (startCallerDriven (service)) << getOutput();

    // A project outside the media directories is met under "External Files", in its folder.
    auto& reference = service.getDataRootDirectory()->getSession()->projectFile;
    auto* file = reference.getFile (false);
    ASSERT_NE (file, nullptr) << getOutput();
    EXPECT_EQ (file->nativeFile.getFile(), project);
    // Outside the media directories there is no root to be relative to, so the relative path is
    // the full path.
    EXPECT_EQ (file->getRelativePath(), project.getFullPathName());
    EXPECT_FALSE (getOutput().contains ("Unable to locate"));

    destroyService (service);
}

TEST_F (PalvoSDKRenderingServiceTest, DocumentsAreListedOnceAndQueuedFilesMoveToTheEnd)
{
    // Never started: both lists work on a service that has no engine, context or thread.
    RenderingService service ("rendering", {});
    auto document = create ("Document(Object)");
    auto* asDocument = dynamic_cast<Document*> (document.get());
    ASSERT_NE (asDocument, nullptr);

    // Added twice on purpose: the document must be listed once, or saving would treat it twice.
    service.addDocumentWithUnsavedChanges (*asDocument);
    service.addDocumentWithUnsavedChanges (*asDocument);
    EXPECT_EQ (service.documentsWithUnsavedChanges.getObjects(), std::vector<zek::Object*> { asDocument });

    Directory a (juce::File ("/tmp/a")), b (juce::File ("/tmp/b"));
    // Queuing a, b and a again gives b, a: the repeated file is not duplicated but moves behind
    // the others, so a file that keeps changing is handled after those that have settled.
    service.queueFileUpdate (a);
    service.queueFileUpdate (b);
    service.queueFileUpdate (a);
    EXPECT_EQ (service.getFilesToUpdate().getObjects(), (std::vector<zek::Object*> { &b, &a }));

    // The document and both directories are destroyed before the service, so the lists that refer
    // to them are emptied first.
    service.documentsWithUnsavedChanges.clear (false);
    // The getter gives only a read-only view of the queue, and the cast lets the test empty it
    // without starting the service.
    const_cast<zek::Selection<File>&> (service.getFilesToUpdate()).clear (false);
}

TEST_F (PalvoSDKRenderingServiceTest, ARemoteResultIsReportedByItsStateAndDeleted)
{
    struct Row { int state; const char* message; const char* expected; };
    // The state decides the prefix: errors and warnings get one, success is reported bare. A
    // success without a message reports nothing, so routine replies do not fill the output.
    const Row rows[] = { { zek::SuccessState::error, "failed on host", "Error: failed on host" },
                         { zek::SuccessState::warning, "slow host", "Warning: slow host" },
                         { zek::SuccessState::success, "done", "done" },
                         { zek::SuccessState::success, "", nullptr } };

    auto& service = makeService();
    // The service is not started, so the test thread is made its current one by hand for as long
    // as the results are delivered.
    const zek::Service::ScopedCurrent current (&service);

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.message);
        clearOutput();
        // The service takes over the result and deletes it, so the test keeps no pointer to it.
        service.resultReceived (1, new zek::SuccessStatus (row.state, row.message));

        if (row.expected != nullptr)
            EXPECT_TRUE (getOutput().contains (row.expected)) << getOutput();
        else
            EXPECT_TRUE (getOutput().trim().isEmpty()) << getOutput();
    }

    service.resultReceived (2, new zek::StringObject());     // any other result is only deleted
}

//==============================================================================
TEST_F (PalvoSDKRenderingServiceTest, OnItsOwnThreadItOpensAWindowAndAtShutdownSavesItsConfigurationsAndClosesIt)
{
    // The second run loads what the first one saved, window included. The count of one window
    // below then shows that a window is added only when none is configured, not at each start.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run == 0 ? "first service" : "second service");
        clearOutput();

        auto& service = makeService (false);
        ASSERT_TRUE (service.start());
        // Stopped straight after the start: everything checked below, from opening the window to
        // saving the files, must be complete when stop returns.
        service.stop (20000);
        EXPECT_FALSE (service.isRunning());

        EXPECT_TRUE (getOutput().contains ("Create graphics windows")) << getOutput();
        EXPECT_FALSE (getOutput().contains ("Error")) << getOutput();
        EXPECT_EQ (service.getStatusState(), zek::SuccessState::success) << service.getStatusMessage();
        EXPECT_EQ (service.getEngine(), nullptr);
        EXPECT_EQ (service.getGraphicsContext(), nullptr);
        EXPECT_TRUE (getConfigurationFile ("Data").existsAsFile());

        // The window added for want of one was saved with the engine's configuration, once.
        EngineConfiguration saved;
        // Read back from the file through the program, since the engine that held the
        // configuration is already gone.
        zek::ExecutionContext context;
        ASSERT_TRUE (program.loadConfiguration (context, "Engine", saved));
        ASSERT_EQ (saved.graphicsWindows.size(), 1u);
        auto* window = saved.graphicsWindows.getTypedElement (0);
        EXPECT_EQ (window->name.get(), "Window");
        EXPECT_EQ (window->bounds.size.width.getValue(), 1280);
        EXPECT_EQ (window->bounds.size.height.getValue(), 720);

        destroyService (service);
    }
}

TEST_F (PalvoSDKRenderingServiceTest, AFirstWindowThatCannotOpenFailsTheStartWithItsIssueAndLeavesNoWindow)
{
    // Without a display no window opens: in a process of its own, started afresh, so that no
    // connection made by an earlier test is reused.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The start itself answers true, since the window fails later on the service's own thread. The
    // failure is read from the status and from the engine's issues, which this case keeps after
    // the stop. The loop walks the issues from the end, so with three of them it looks at 2, 1, 0
    // and takes the first leaf it meets. That leaf belongs to the engine, so it is compared before
    // the service is destroyed.
    EXPECT_EXIT ({
        ::setenv ("DISPLAY", ":4093", 1);

        auto& service = makeService (false);
        const auto started = service.start();
        service.stop (20000);

        auto* engine = service.getEngine();
        const zek::LeafIssue* lastIssue = nullptr;

        if (engine != nullptr)
            for (auto i = (int) engine->issues.issues.size(); --i >= 0 && lastIssue == nullptr;)
                lastIssue = dynamic_cast<const zek::LeafIssue*> (engine->issues.issues.getTypedElement (i));

        std::cerr << "status " << service.getStatusText() << std::endl;

        const auto ok = started && lastIssue != nullptr && lastIssue->status.isError()
                         && service.getStatusState() == zek::SuccessState::error
                         && service.getStatusMessage() == lastIssue->status.getMessage()
                         && service.getStatusMessage().isNotEmpty()
                         && engine->graphicsWindows.size() == 0
                         && service.getGraphicsContext() == nullptr
                         && service.standardResources.get() == nullptr;

        destroyService (service);
        dataFolder.getFolder().deleteRecursively();
        std::_Exit (ok ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}

//==============================================================================
TEST (PalvoSDKProcessAffinity, AMaskReachesEveryThreadOfTheProcess)
{
    // Kept to put the process back at the end, and as the source of a processor that is sure to be
    // allowed.
    const auto original = getProcessAffinity();
    ASSERT_NE (original, 0u);
    // A mask of zero would leave the process no processor to run on, so it must be refused and the
    // current mask left as it was.
    EXPECT_FALSE (setProcessAffinity (0));
    EXPECT_EQ (getProcessAffinity(), original);

    // The lowest processor the process may use, alone.
    const auto single = original & (~original + 1);

    std::atomic<bool> set { false }, checked { false };
    std::atomic<juce::uint64> seenByOther { 0 };
    // Started before the mask changes. A thread made afterwards would inherit the new mask from
    // its creator and prove nothing about threads that already exist.
    std::thread other ([&]
    {
        while (! set.load())
            std::this_thread::yield();

        // Asked from within this thread, after the other one has set the mask, so the answer shows
        // what applies here.
        seenByOther = getProcessAffinity();
        checked = true;
    });

    // An original mask of 12 (binary 1100) gives single 4 (binary 0100). This is an expectation
    // and not an assertion, because leaving the test here with the thread unjoined would end the
    // whole process.
    EXPECT_TRUE (setProcessAffinity (single));
    EXPECT_EQ (getProcessAffinity(), single);
    // Set whether or not the change succeeded, since the other thread spins until it sees this
    // flag and join would otherwise wait forever.
    set = true;
    other.join();
    EXPECT_EQ (seenByOther.load(), single);

    // The mask belongs to the process and not to this test: left at one processor, it would slow
    // every test that runs after it.
    EXPECT_TRUE (setProcessAffinity (original));
    EXPECT_EQ (getProcessAffinity(), original);
}

} // namespace
} // namespace palvo::enginetest
