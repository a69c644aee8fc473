#pragma once

// A launcher service in this process listening on 127.0.0.2, and a console's service whose tree
// holds two launcher clients: "alpha", connected to that launcher and mirroring it, and "Beta" at
// 127.0.0.3, where no launcher runs (a dead machine). The test's thread acts as the console
// service's thread, as the console's message thread does in the program.

#include "Flox/Application/FloxLibrary.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Graphics/GraphicsLibrary.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherLibrary.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/LauncherUILibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Launcher/Tests/StubEngine.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Network/Task.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace launcher::uitest
{

//==============================================================================
/** A call whose answer the test picks: kind says what perform returns, text the status message;
    it waits delayMs first. Every construction and every perform is counted. */
class PickedAnswerCall : public zek::RemoteCall
{
public:
    enum Kind { success = 0, warning, error, otherObject };

    PickedAnswerCall()
    {
        ++made;

        for (auto* variable : std::initializer_list<zek::Object*> { &kind, &text, &delayMs })
            variable->setParent (this);
    }

    PickedAnswerCall (int answerKind, const juce::String& answerText, int delay = 0)
        : PickedAnswerCall()
    {
        kind.setValue (answerKind, zek::Notify::no);
        text.setValue (answerText, zek::Notify::no);
        delayMs.setValue (delay, zek::Notify::no);
    }

    zek::Integer kind;
    zek::StringObject text;
    zek::Integer delayMs;

    static inline std::atomic<int> performed { 0 };
    static inline std::atomic<int> made { 0 };

    zek::Object* perform (zek::ExecutionContext&, zek::MessageProcessor&) override
    {
        ++performed;

        if (delayMs.getValue() > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (delayMs.getValue()));

        switch (kind.getValue())
        {
            case warning:       return new zek::SuccessStatus ((int) zek::SuccessState::warning, text.getValue());
            case error:         return new zek::SuccessStatus ((int) zek::SuccessState::error, text.getValue());
            case otherObject:   return new zek::StringObject (text.getValue());
            default:            return new zek::SuccessStatus ((int) zek::SuccessState::success, text.getValue());
        }
    }
};

class PickedAnswerCallClass : public zek::CppClassOf<PickedAnswerCall, PickedAnswerCallClass>
{
public:
    PickedAnswerCallClass()
        : CppClassOf ({ "RemoteCall", false, {},
                        { ZEK_VARIABLE (PickedAnswerCall, kind, "Integer", false),
                          ZEK_VARIABLE (PickedAnswerCall, text, "String", false),
                          ZEK_VARIABLE (PickedAnswerCall, delayMs, "Integer", false) } })
    {
    }
};

//==============================================================================
/** The console's service: two clients in its tree. Each update of its loop (also those a blocking
    call runs while it waits) notes whether it runs inside a modal loop and steps the tasks the test
    hands it, as the console steps its task list. */
class RpcConsoleService : public zek::Service
{
public:
    RpcConsoleService() : zek::Service ("console")
    {
        alpha.setParent (this);
        beta.setParent (this);
    }

    ~RpcConsoleService() override
    {
        stop (5000);
        alpha.disconnect();
        beta.disconnect();
    }

    bool update (bool fromServiceLoop) override
    {
        updatesInsideModalLoop.push_back (isInsideModalLoop());

        for (auto* task : steppedTasks)
            task->update();

        return zek::Service::update (fromServiceLoop);
    }

    LauncherClient alpha, beta;
    std::vector<zek::Task*> steppedTasks;
    std::vector<bool> updatesInsideModalLoop;
};

class RpcConsoleServiceClass : public zek::CppClassOf<RpcConsoleService, RpcConsoleServiceClass>
{
public:
    RpcConsoleServiceClass() : CppClassOf ({ "Service", true }) {}
};

class RpcTestLibrary : public zek::Library
{
public:
    RpcTestLibrary()
    {
        addClass<PickedAnswerCallClass> ("PickedAnswerCall");
        addClass<RpcConsoleServiceClass> ("RpcConsoleService");
    }

    juce::String getLibraryName() const override    { return "LauncherUIRemoteCallTests"; }
};

//==============================================================================
/** The console's object model, registered as the program does ("Flox", "Launcher" with its "UI",
    "Graphics", "PalvoSDK"), and the UI's look-and-feel, for the lifetime of a test. */
class ConsoleModelTest : public ::testing::Test
{
protected:
    ConsoleModelTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<flox::FloxLibrary>());
        topLevel.addLibrary (std::make_unique<LauncherLibrary> (std::make_unique<LauncherUILibrary>()));
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<palvo::PalvoSDKLibrary>());
        lookAndFeel = std::make_unique<flox::FloxLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    }

    ~ConsoleModelTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();

            for (auto* name : { "PalvoSDK", "Graphics", "Launcher", "Flox" })
                topLevel->removeLibrary (name);
        }

        zek::shutdownObjectModel();
    }

    std::unique_ptr<flox::FloxLookAndFeel> lookAndFeel;
};

//==============================================================================
/** The launcher at 127.0.0.2 with one stable version "Palvo-9.1-9.1.8.abcdef", alpha connected to
    it and mirroring it, Beta dead at 127.0.0.3. */
class RemoteCallTest : public ConsoleModelTest
{
protected:
    RemoteCallTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<RpcTestLibrary>());
        presenceSocket.bindToPort (0, "127.0.0.1");
        presencePort = presenceSocket.getBoundPort();
        tcpPort = test::findFreeTcpPort();
        folder.touch ("stable/Palvo-9.1-9.1.8.abcdef.zip");

        service = std::make_unique<ProgramLauncherService>();
        service->getServer().setBroadcastHost ("127.0.0.1");
        service->setLauncherPreparation ([this] (ProgramLauncher& launcher)
        {
            test::prepareTestLauncher (launcher, folder.get(), executable, tcpPort, presencePort);
            launcher.settings.serverAddress.localIp.setValue (launcherAddress, zek::Notify::no);
        });

        program.addService (*service);
        program.addService (console);
        PickedAnswerCall::performed = 0;
        PickedAnswerCall::made = 0;

        console.beta.identifier.setValue ("Beta", zek::Notify::no);
        console.beta.alivePacketInitialAddress.host.setValue (deadAddress, zek::Notify::no);
        console.beta.alivePacketInitialAddress.port.setValue (tcpPort, zek::Notify::no);
    }

    void SetUp() override
    {
        ASSERT_NE (tcpPort, 0);
        ASSERT_TRUE (service->start());
        console.alpha.connect (alphaName, zek::NetworkAddress (launcherAddress, tcpPort), tcpPort);
        ASSERT_TRUE (runConsoleUntil ([this]
        {
            auto* mirror = console.alpha.getProgramLauncher();
            return console.alpha.isConnected() && mirror != nullptr && mirror->hostName.get().isNotEmpty()
                     && mirror->availableVersions.stableVersions.getNumElements() == 1;
        })) << "alpha never mirrored its launcher at " << launcherAddress;
    }

    ~RemoteCallTest() override
    {
        console.steppedTasks.clear();
        console.alpha.disconnect();
        service->stop (5000);
        program.removeService (*service);
        program.removeService (console);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LauncherUIRemoteCallTests");
        }
    }

    /** Runs the console's loop, updating its clients, until condition holds (up to timeOutMs). */
    bool runConsoleUntil (const std::function<bool()>& condition, int timeOutMs = 10000)
    {
        return console.waitUntil ("the clients", [&]
        {
            // As the console does for the presence packets that the launcher sends.
            console.alpha.notePresencePacket();
            console.alpha.update (console.getExecutionContext());
            return condition();
        }, timeOutMs * test::waitScale);
    }

    /** Updates task until it ends (at most maxUpdates updates), as the console does at each of its
        updates; returns the status messages it showed after each update, as "<state>: <message>".
        While a remote-call task reads its file or waits for an answer the console's loop runs on (its
        updates of the task between are not recorded). */
    juce::StringArray runTask (zek::Task& task, int maxUpdates = 20)
    {
        juce::StringArray shown;

        for (int i = 0; i < maxUpdates && task.state.getValue() != zek::TaskState::terminated; ++i)
        {
            task.update();

            if (auto* call = dynamic_cast<CallRpcOnLauncherClientTask*> (&task);
                call != nullptr && (call->isReadingContent() || call->isAwaitingAnswer()))
            {
                runConsoleUntil ([&]
                {
                    task.update();
                    return ! call->isReadingContent() && ! call->isAwaitingAnswer();
                });
            }

            shown.add (describe (task.status));
        }

        return shown;
    }

    static juce::String describe (const zek::SuccessStatus& status)
    {
        return juce::String (status.isError() ? "error" : status.isWarning() ? "warning" : "success") + ": " + status.getMessage();
    }

    /** The clients as a selection, in the order given. */
    static std::unique_ptr<zek::Selection<LauncherClient>> select (std::initializer_list<LauncherClient*> clients)
    {
        auto selection = std::make_unique<zek::Selection<LauncherClient>>();

        for (auto* client : clients)
            selection->add (client, false);

        return selection;
    }

    const juce::String launcherAddress { "127.0.0.2" };
    const juce::String deadAddress { "127.0.0.3" };
    const juce::String alphaName { juce::SystemStats::getComputerName() };
    /** How the task names alpha: its launcher's host name and the address it announced itself from. */
    const juce::String alphaLabel { alphaName + " (" + launcherAddress + ")" };

    zek::Program program { "LauncherUITests" };
    test::TemporaryFolder folder;
    juce::String executable { test::makeEngineName() };
    juce::DatagramSocket presenceSocket;
    int presencePort = 0;
    int tcpPort = 0;
    std::unique_ptr<ProgramLauncherService> service;
    RpcConsoleService console;
    const zek::Service::ScopedCurrent current { &console };
};

//==============================================================================
/** The console's task list and a UI execution context whose boxes the test answers, for the
    commands on selected machines. */
class ClientCommandTest : public RemoteCallTest
{
protected:
    ClientCommandTest()
    {
        uiTasks.setParent (&console);
        context.addView (std::make_unique<zek::servicetest::RecordingView> (recorder));
    }

    ~ClientCommandTest() override
    {
        uiTasks.clear (false);
    }

    /** Runs command in the UI context with its boxes answered by actions in turn (any further box
        dismissed); gives the boxes that came up. */
    std::vector<flox::test::AlertBoxAnswerer::Box> runAnswering (flox::ObjectCommand& command,
                                                                 std::vector<flox::test::AlertBoxAnswerer::Action> actions)
    {
        flox::test::AlertBoxAnswerer answerer (std::move (actions));
        command.run (context);
        return answerer.boxes;
    }

    /** The errors the runs reported to the context's views. */
    juce::StringArray getErrors() const
    {
        juce::StringArray errors;

        for (auto& line : recorder.getLines())
            if (line.startsWith ("error "))
                errors.add (line.fromFirstOccurrenceOf ("error ", false, false));

        return errors;
    }

    CallRpcOnLauncherClientTask* getTask (int index)
    {
        return dynamic_cast<CallRpcOnLauncherClientTask*> (uiTasks.getElement (index));
    }

    zek::OwnedVector<zek::Task> uiTasks;
    zek::servicetest::Recorder recorder;
    flox::FloxExecutionContext context;
};

} // namespace launcher::uitest
