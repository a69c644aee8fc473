/*
 * Exercises the launcher service in one process, on loopback: its presence, its mirrored space,
 * its remote calls, its network filter and its clean-up at start. LauncherServiceTest prepares a
 * service that tests start on its own thread and follow through log lines kept under a lock.
 * LauncherCallTest instead initialises a second service on the test's thread, so calls run there
 * and the launcher can be read directly. In both, the preparation callback must be set before the
 * start, since it supplies folder, engine name and ports. The network parsing and call filling
 * tests need no running service.
 */
#include "Launcher/ExtractZipAndStartApplicationTask.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/StartCommandLineTask.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Launcher/Tests/StubEngine.h"
#include "Launcher/native/MachinePower.h"
#include "Zek/Application/Processes.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Tests/ScopedPermissionChecks.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"

namespace launcher
{
namespace
{
using test::TemporaryFolder;
using test::waitUntil;

/** A console's side in the same process: a service with a space that mirrors "launcher". */
class ConsoleService : public zek::Service
{
public:
    ConsoleService() : zek::Service ("console")
    {
        // The space carries the name that the mirroring test asks for, and is tied to this service
        // as its parent and its owner before any mirroring begins.
        space.setParent (this);
        space.name.setValue ("launcher", zek::Notify::no);
        space.setOwnerService (this);
    }

    // The body of a destructor runs before the members are destroyed, so the service is stopped
    // while its space still exists.
    ~ConsoleService() override      { stop (5000); }

    zek::ObjectSpace space;
};

// Declares ConsoleService to the type system, with its space as the one variable listed.
class ConsoleServiceClass : public zek::CppClassOf<ConsoleService, ConsoleServiceClass>
{
public:
    ConsoleServiceClass() : CppClassOf ({ "Service", true, {}, { ZEK_VARIABLE (ConsoleService, space, "ObjectSpace", false) } }) {}
};

// Registers the console class. The fixture adds this library in its constructor and removes it by
// the name returned here, so the two strings must stay equal.
class ConsoleTestLibrary : public zek::Library
{
public:
    ConsoleTestLibrary()                            { addClass<ConsoleServiceClass> ("ConsoleService"); }
    juce::String getLibraryName() const override    { return "LauncherServiceTests"; }
};

/** Keeps what a context reports, from any thread. */
class LinesView : public zek::ExecutionContextView
{
public:
    // The view is handed over to the service's context while the test goes on reading the same
    // lines. Sharing both the lines and their lock lets either side go first.
    explicit LinesView (std::shared_ptr<juce::StringArray> l, std::shared_ptr<juce::CriticalSection> k) : lines (l), lock (k) {}
    // A section's end is kept as "done " + its title: a test waits for what the service thread did
    // through these lines, never by reading the service's objects from the test's thread.
    void enterSection (const juce::String& title) override  { const juce::ScopedLock sl (*lock); sections.add (title); }
    // Closes the innermost open section. After entering A and then B, two calls add "done B" and
    // then "done A". A call with no section open adds nothing. One lock covers the test, the line
    // and the removal, so a reader never sees them half done.
    void leaveSection() override
    {
        const juce::ScopedLock sl (*lock);

        if (! sections.isEmpty())
        {
            lines->add ("done " + sections[sections.size() - 1]);
            sections.remove (sections.size() - 1);
        }
    }
    // The first word tells the kinds of line apart: tests look for "warning ", "error ", "info "
    // and "done " at the start of a line, so these prefixes are part of what they rely on.
    void warning (const juce::String& text) override        { add ("warning " + text); }
    void error (const juce::String& text) override          { add ("error " + text); }
    void information (const juce::String& text) override    { add ("info " + text); }

private:
    void add (const juce::String& line)     { const juce::ScopedLock sl (*lock); lines->add (line); }
    std::shared_ptr<juce::StringArray> lines;
    std::shared_ptr<juce::CriticalSection> lock;
    // Titles of the sections still open, the innermost last. Guarded by the same lock as the
    // lines.
    juce::StringArray sections;
};

/** Restart and power-off requests answered with a chosen system result, and recorded. */
class FakeMachinePower : public MachinePower
{
public:
    // Installed for as long as it lives, so that restart and power-off calls made by a test end in
    // this object and not at the machine.
    FakeMachinePower()              { setMachinePower (this); }
    ~FakeMachinePower() override    { setMachinePower (nullptr); }

    // The privilege is granted every time, so what a call answers depends on result alone.
    bool enableShutdownPrivilege() override     { return true; }
    int requestRestart (const juce::String& message, int graceSeconds) override
    {
        requests.add ("restart " + juce::String (graceSeconds) + " " + message);
        return result;
    }
    int requestPowerOff (const juce::String& message, int graceSeconds) override
    {
        requests.add ("poweroff " + juce::String (graceSeconds) + " " + message);
        return result;
    }

    // What both requests return. It stays until it is set again, so a test sets it before each
    // call it wants answered differently.
    int result = resultOk;
    // One line per request, in the order received, such as "restart 10 " followed by the message,
    // so tests can check the delay and the text together.
    juce::StringArray requests;
};

/** The launcher service of a test: its folders in a temporary folder, its server on 127.0.0.1 and
    ports of its own, its presence sent to 127.0.0.1, and a fake for the machine's power. */
class LauncherServiceTest : public test::LauncherModelTest
{
protected:
    LauncherServiceTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ConsoleTestLibrary>());
        // Port 0 lets the system choose a free port; prepare reads the chosen one back with
        // getBoundPort and gives it to the launcher, so the socket must be bound before the
        // service starts.
        presence.bindToPort (0, "127.0.0.1");
        tcpPort = test::findFreeTcpPort();
        // The one installed version that the tests count on: it is the single stable version in
        // the mirrored copy and the "installed" one in the call tests. The file is empty, since
        // its name is what makes it a version.
        folder.touch ("stable/Palvo-9.1-9.1.8.abcdef.zip");

        // Added before the start, so that the lines of the start itself are kept too;
        // waitUntilServerStarted depends on one of them.
        service.getExecutionContext().addView (std::make_unique<LinesView> (lines, linesLock));
        service.getServer().setBroadcastHost ("127.0.0.1");
        // The callback is kept here and runs when the service starts. Members it reads, such as
        // allowedNetworksSetting, can therefore still be changed by a test up to that moment.
        service.setLauncherPreparation ([this] (ProgramLauncher& launcher) { prepare (launcher); });
    }

    /** The test's folder, engine, loopback address and ports, given before the service starts. */
    void prepare (ProgramLauncher& launcher)
    {
        test::prepareTestLauncher (launcher, folder.get(), executable, tcpPort, presence.getBoundPort());
        launcher.settings.allowedNetworks.setValue (allowedNetworksSetting, zek::Notify::no);
    }

    void SetUp() override       { program.addService (service); }

    // Both services are stopped before anything else goes: their threads use the log, the folder
    // and the classes of the library removed below.
    ~LauncherServiceTest() override
    {
        service.stop (5000);
        console.stop (5000);

        // Asked for without creating it, so that tearing down a test never brings a new top-level
        // library to life.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LauncherServiceTests");
        }
    }

    // Returns a copy made under the lock, so callers can walk through the lines while the service
    // thread adds more.
    juce::StringArray getLines() const      { const juce::ScopedLock sl (*linesLock); return *lines; }

    juce::String allowedNetworksSetting;     // the launcher's setting, given before the service starts

    // Compares the start of each line only, so "error " matches whatever the error says.
    bool logContains (const juce::String& prefix) const
    {
        for (auto& line : getLines())
            if (line.startsWith (prefix))
                return true;

        return false;
    }

    /** Waits until the service thread has left its server's start (its initialise is then past the
        launcher's root and the server). */
    bool waitUntilServerStarted()
    {
        // Relies on the line that leaveSection writes when the section ends. The "info" and
        // "warning" lines inside the section would come too early to show that the start is over.
        return waitUntil ([this] { return logContains ("done Starting server listening on: "); });
    }

    /** Waits up to timeOutMs for a presence record; the port it came from, or -1. */
    int receivePresence (int timeOutMs)
    {
        // JUCE answers 1 when the socket is ready, 0 when the time has run out and -1 on failure;
        // the last two both become -1 here.
        if (presence.waitUntilReady (true, timeOutMs) != 1)
            return -1;

        // The content of the record is read but not looked at: tests care about the port it was
        // sent from.
        char buffer[4096];
        juce::String sender;
        int senderPort = 0;
        return presence.read (buffer, (int) sizeof (buffer), false, sender, senderPort) > 0 ? senderPort : -1;
    }

    // Members are destroyed in reverse order: the console and the service first, then the fake
    // power, and last the program the service was added to. Keep the program ahead of the services
    // when adding members.
    zek::Program program { "LauncherServiceTests" };
    TemporaryFolder folder;
    // Engines are looked up in the process list by this name, so it must not be the name of
    // another program running on the machine.
    juce::String executable { test::makeEngineName() };
    juce::DatagramSocket presence;
    int tcpPort = 0;
    std::shared_ptr<juce::StringArray> lines = std::make_shared<juce::StringArray>();
    std::shared_ptr<juce::CriticalSection> linesLock = std::make_shared<juce::CriticalSection>();
    FakeMachinePower power;
    ProgramLauncherService service;
    ConsoleService console;
};

TEST_F (LauncherServiceTest, RunsMirrorsItsLauncherAnnouncesItselfAnswersCallsAndStops)
{
    ASSERT_NE (tcpPort, 0);
    ASSERT_TRUE (service.start());
    ASSERT_TRUE (waitUntilServerStarted());

    // Presence goes out once a second, from the server's TCP port.
    EXPECT_EQ (receivePresence (3000), tcpPort);

    // A console mirrors the space: the launcher is its root, uid 1, with what initialise left.
    const zek::Service::ScopedCurrent current (&console);
    // The console service is never started: the test's thread acts for it through the scope above,
    // and the request blocks until the space is mirrored or 5 seconds have passed.
    ASSERT_TRUE (zek::requestMirroringBlocking (console.space, "launcher", service, 5000)) << getLines().joinIntoString ("\n");
    auto* copy = dynamic_cast<ProgramLauncher*> (console.space.getRoot());
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getUid(), 1u);
    EXPECT_EQ (copy->hostName.get(), juce::SystemStats::getComputerName());
    // The launcher wanted to start a version at boot and had none selected, so this warning is the
    // status it began with. Seeing it in the copy shows that the state from before the mirroring
    // was sent.
    EXPECT_TRUE (copy->status.isWarning());
    EXPECT_EQ (copy->status.getMessage(), "Could not start application at startup because no current version is selected");
    EXPECT_EQ (copy->availableVersions.stableVersions.getNumElements(), 1);

    // A call sent through the service runs on its thread and answers; its task reaches the console.
    StartCustomCommandRemoteCall custom;
    // No command has this name, yet the answer is an empty success: the call only queues a task,
    // and what becomes of the command is told by that task.
    custom.commandName.setValue ("missing", zek::Notify::no);
    auto* answer = dynamic_cast<zek::SuccessStatus*> (zek::callRemoteBlocking (service, custom, 5000));
    ASSERT_NE (answer, nullptr);
    EXPECT_TRUE (answer->isSuccess());
    EXPECT_EQ (answer->getMessage(), "");
    // The answer of a blocking call belongs to the caller.
    answer->destroy();

    // The task was added by the service's thread, and the copy learns of it separately from the
    // answer, so the test waits for it instead of reading the copy at once.
    EXPECT_TRUE (console.waitUntil ("the task", [&] { return copy->tasks.getNumElements() == 1; }, 5000, &service));

    // Stopping clears the space, on the console too.
    service.stop (5000);
    // After a stop the launcher object is gone as well: getProgramLauncher gives null, and code
    // holding an earlier pointer must not use it.
    EXPECT_FALSE (service.isRunning());
    EXPECT_EQ (service.getProgramLauncher(), nullptr);
    EXPECT_TRUE (console.waitForSpaceCleared (console.space, 3000));
}

// A call ends the pause between two updates and is answered at once; the launcher's own update
// (its scans) keeps its period under a stream of calls instead of running once per call in front of
// the next one. No engine runs, so each launcher update looks the engine up by name once: the reads
// of the process list count them.
TEST_F (LauncherServiceTest, AStreamOfCallsLeavesTheLaunchersUpdateAtItsPeriod)
{
    ASSERT_TRUE (service.start());
    ASSERT_TRUE (waitUntilServerStarted());

    const zek::Service::ScopedCurrent current (&console);
    InstallNewVersionRemoteCall probe;      // answered at once, without touching the disk
    // The name must be readable, because a bad version name is refused before the content is
    // looked at and the probe would then get another answer.
    ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", probe.version));

    // The count covers the whole process, so the difference between two readings is used, not the
    // count itself.
    const auto readsBefore = getProcessListReadCount();
    const auto start = juce::Time::getMillisecondCounter();
    int calls = 0;

    // Goes on until both limits are passed: at least 50 calls, so that one update per call would
    // stand out, and at least 600 ms, so that several periods go by. The unsigned difference stays
    // right when the millisecond counter wraps round to 0.
    while (calls < 50 || juce::Time::getMillisecondCounter() - start < 600)
    {
        auto* answer = dynamic_cast<zek::SuccessStatus*> (zek::callRemoteBlocking (service, probe, 5000));
        ASSERT_NE (answer, nullptr) << calls;
        EXPECT_TRUE (answer->getMessage().endsWith ("install file content is empty.")) << answer->getMessage();
        answer->destroy();
        ++calls;
    }

    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);
    // Updates are measured by their reads of the process list. With a period of 100 ms, for
    // example, 600 ms would allow 600 / 100 + 2 = 8 updates, well below the 50 calls or more.
    const auto updates = (int) (getProcessListReadCount() - readsBefore);

    // At most one update per period (and one begun before the first call), however many calls came;
    // and the updates go on while the calls keep coming.
    EXPECT_LE (updates, elapsed / ProgramLauncherService::idleMilliseconds + 2) << calls << " calls in " << elapsed << " ms";
    // The lower bound catches the opposite mistake, where a steady stream of calls would keep the
    // launcher from updating at all.
    EXPECT_GE (updates, 2) << calls << " calls in " << elapsed << " ms";
}

TEST_F (LauncherServiceTest, APortInUseEndsTheServiceWithoutUpdatesOrPresence)
{
    // Takes the port before the service starts and keeps it until the end of the test, so the
    // service's own attempt to listen must fail.
    juce::StreamingSocket occupant;
    ASSERT_TRUE (occupant.createListener (tcpPort, "127.0.0.1"));

    // The start still reports success: the thread is running, and it is on that thread that the
    // port turns out to be taken. The failure shows only when the service ends by itself.
    ASSERT_TRUE (service.start());
    EXPECT_TRUE (waitUntil ([this] { return ! service.isRunning(); }));
    EXPECT_EQ (service.getProgramLauncher(), nullptr);
    EXPECT_TRUE (logContains ("error ")) << getLines().joinIntoString ("\n");
    // Waits longer than the one second between two presence records, so a sender that was still
    // running would be noticed.
    EXPECT_EQ (receivePresence (1500), -1);
}

TEST_F (LauncherServiceTest, TheCurrentVersionStartsAtBootAndASecondEngineIsNeverStarted)
{
    // The engine counts its runs and execs into a program of another name.
    const auto script = folder.get().getChildFile ("current").getChildFile (executable);
    script.getParentDirectory().createDirectory();
    // The script adds a line to runs.txt in its own folder, so each start leaves its mark and a
    // second one would give "run\nrun\n". After exec the process is a sleep, which a search for
    // the executable's name does not find: the launcher has to recognise its engine in another
    // way.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\necho run >> \"${0%/*}/runs.txt\"\nexec sleep 60\n", false, false, "\n"));
    script.setExecutePermission (true);
    const auto runs = script.getSiblingFile ("runs.txt");

    // Replaces the callback set by the fixture, so it has to call prepare itself before adding its
    // own settings.
    service.setLauncherPreparation ([this] (ProgramLauncher& launcher)
    {
        prepare (launcher);
        launcher.settings.launchCurrentVersionAtBoot.setValue (true, zek::Notify::no);
        // The database is scanned here because the current version must be one of its entries, and
        // at this point the service has not yet filled it.
        SoftwareVersionDatabase::scanInstallFolder (launcher.availableVersions.stableVersions, folder.get().getChildFile ("stable"));
        launcher.currentVersion.set (launcher.availableVersions.getFirstVersion(), false);
    });

    ASSERT_TRUE (service.start());
    // The text in the file proves that the script really ran, which a started process alone would
    // not.
    ASSERT_TRUE (waitUntil ([&] { return runs.loadFileAsString() == "run\n"; }));
    service.stop (5000);

    // Started again while its engine runs: the engine is found, not started a second time.
    ASSERT_TRUE (service.start());
    // (The log's views were closed with the first run: the server's port shows the second.)
    ASSERT_TRUE (waitUntil ([this] { juce::StreamingSocket peer; return peer.connect ("127.0.0.1", tcpPort, 200); }));
    // Half a second for a wrong second start to happen and write its line; without the pause the
    // check below could pass too early.
    juce::Thread::sleep (500);
    service.stop (5000);
    EXPECT_EQ (runs.loadFileAsString(), "run\n");

    // What is left of the engine: found through its session, and stopped.
    zek::ExecutionContext context;
    // A launcher without a service, given the same folder and executable name, takes over the
    // engine that the stopped services left running.
    ProgramLauncher launcher;
    launcher.settings.folder.setFile (folder.get());
    launcher.settings.executableName.set (executable);
    // The update is what looks for the engine and sets applicationRunning, so it comes before both
    // checks. Stopping the engine then keeps the sleep from outliving the test.
    launcher.update (context);
    EXPECT_TRUE (launcher.applicationRunning.getValue());
    EXPECT_TRUE (launcher.stopEngine());
}

TEST_F (LauncherServiceTest, StagingFoldersLeftByACutExtractionAreRemovedAtTheNextStart)
{
    // What an extraction stopped by SIGTERM leaves beside "current", with its numbered sibling; and
    // folders that are not the launcher's staging, which stay.
    folder.touch ("current/Palvo");
    // The names show where the line is drawn: "current.partial" and "current2.partial" are staging
    // folders, while "currentold.partial" has letters where a number would be and "other.partial"
    // belongs to another folder. The nested file checks that whole trees are removed.
    folder.touch ("current.partial/Root/a.bin");
    folder.touch ("current.partial/Root/deep/b.bin");
    folder.touch ("current2.partial/c.bin");
    folder.touch ("currentold.partial/kept.bin");
    folder.touch ("other.partial/kept.bin");

    ASSERT_TRUE (service.start());
    ASSERT_TRUE (waitUntilServerStarted()) << getLines().joinIntoString ("\n");

    // Staging folders go, and the real "current" beside them stays with its content.
    EXPECT_FALSE (folder.get().getChildFile ("current.partial").exists());
    EXPECT_FALSE (folder.get().getChildFile ("current2.partial").exists());
    EXPECT_TRUE (folder.get().getChildFile ("current/Palvo").existsAsFile());
    EXPECT_TRUE (folder.get().getChildFile ("currentold.partial/kept.bin").existsAsFile());
    EXPECT_TRUE (folder.get().getChildFile ("other.partial/kept.bin").existsAsFile());

    // Told in the log, before the server started (and so before any call could extract).
    const auto lines = getLines();
    // The search is for the whole line, so the position found is that of this message and not of a
    // similar one.
    const auto removed = lines.indexOf ("info Removed " + folder.get().getChildFile ("current.partial").getFullPathName()
                                        + ", left by an extraction that did not end");
    // Checked before the loop below, which would run no round and prove nothing if the line were
    // missing and the index -1.
    EXPECT_GE (removed, 0) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("info Removed " + folder.get().getChildFile ("current2.partial").getFullPathName()
                                 + ", left by an extraction that did not end")) << lines.joinIntoString ("\n");

    // No line ahead of the removal may tell that the server has started, which gives the order of
    // the two steps.
    for (int i = 0; i < removed; ++i)
        EXPECT_FALSE (lines[i].startsWith ("done Starting server")) << lines.joinIntoString ("\n");
}

TEST_F (LauncherServiceTest, APeerOutsideTheAllowedNetworksIsLoggedAndClosed)
{
    ASSERT_TRUE (service.start());
    ASSERT_TRUE (waitUntilServerStarted());

    // Only 10.0.0.0/8: this machine's loopback is refused.
    LauncherNetworkServer::Network network;
    ASSERT_TRUE (LauncherNetworkServer::parseNetwork ("10.0.0.0/8", network));
    // Replaces the networks of a server that is already listening; the new list applies to the
    // connection made next.
    service.getServer().setAllowedNetworks ({ network });

    juce::StreamingSocket peer;
    // The connection itself succeeds, as the address is checked only once the peer is known. The
    // refusal shows afterwards, when the server closes.
    ASSERT_TRUE (peer.connect ("127.0.0.1", tcpPort, 3000));

    // The server closes the connection: the peer reads the end of the stream.
    char byte = 0;
    // A socket that is ready but gives no byte has reached the end of its stream. A peer that had
    // been let in and left waiting would not become ready this way.
    EXPECT_TRUE (waitUntil ([&] { return peer.waitUntilReady (true, 50) == 1 && peer.read (&byte, 1, false) <= 0; }));
    EXPECT_TRUE (waitUntil ([this] { return logContains ("warning Refused connection from 127.0.0.1"); }))
        << getLines().joinIntoString ("\n");
}

TEST_F (LauncherServiceTest, TheAllowedNetworksSettingDecidesWhoMayConnect)
{
    // Set before the start, as prepare copies it into the settings. One entry is readable and one
    // is not: the bad one is dropped with a warning and the good one still applies.
    allowedNetworksSetting = "10.0.0.0/8, nonsense";
    ASSERT_TRUE (service.start());
    ASSERT_TRUE (waitUntilServerStarted());

    EXPECT_TRUE (waitUntil ([this] { return logContains ("warning Ignored allowed network: nonsense"); }))
        << getLines().joinIntoString ("\n");

    juce::StreamingSocket peer;
    ASSERT_TRUE (peer.connect ("127.0.0.1", tcpPort, 3000));

    char byte = 0;
    EXPECT_TRUE (waitUntil ([&] { return peer.waitUntilReady (true, 50) == 1 && peer.read (&byte, 1, false) <= 0; }));
    EXPECT_TRUE (waitUntil ([this] { return logContains ("warning Refused connection from 127.0.0.1"); }));
}

TEST (LauncherNetworkAccess, TheSettingsTextGivesItsNetworksOrTheDefaultOnes)
{
    const auto defaults = LauncherNetworkServer::getDefaultAllowedNetworks();
    // An empty setting stands for the default networks, not for an empty list that would refuse
    // every peer.
    EXPECT_EQ (LauncherNetworkServer::readAllowedNetworks ("", nullptr).size(), defaults.size());

    // A space separates entries as well as a comma does. An address without a prefix length means
    // that one host, hence 32 bits for the second entry.
    const auto two = LauncherNetworkServer::readAllowedNetworks ("192.168.1.0/24 10.1.2.3", nullptr);
    ASSERT_EQ (two.size(), 2u);
    EXPECT_EQ (two[1].prefixBits, 32);

    // Nothing readable: loopback only, never everyone.
    const auto none = LauncherNetworkServer::readAllowedNetworks ("x, 1.2.3/4", nullptr);
    ASSERT_EQ (none.size(), 1u);
    EXPECT_EQ (none[0].prefixBits, 8);
    EXPECT_TRUE (none[0].contains (zek::textToIp ("127.0.0.1")));
}

TEST (LauncherNetworkAccess, NetworksAreReadStrictlyAndMatchByTheirPrefix)
{
    // When valid is false the text itself must be refused, and the last two fields are not used.
    struct Case { const char* text; bool valid; const char* peer; bool allowed; };
    const Case cases[] =
    {
        { "127.0.0.0/8",     true,  "127.0.0.1",     true },
        { "127.0.0.0/8",     true,  "128.0.0.1",     false },
        { "192.168.1.0/24",  true,  "192.168.1.200", true },
        { "192.168.1.0/24",  true,  "192.168.2.1",   false },
        { "10.1.2.3",        true,  "10.1.2.3",      true },
        { "10.1.2.3",        true,  "10.1.2.4",      false },
        { "0.0.0.0/0",       true,  "8.8.8.8",       true },
        { "192.168.1.0/24",  true,  "not an address", false },
        { "192.168.1.0/24",  true,  "192.168.1.300", false },
        { "192.168.1.0/33",  false, "", false },
        { "192.168.1/24",    false, "", false },
        { "256.1.1.1",       false, "", false },
        { "1.2.3.4/x",       false, "", false },
        { "",                false, "", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " " + c.peer);
        LauncherNetworkServer::Network network;
        // Ends the test on a mismatch, since network holds something usable only after a
        // successful parse.
        ASSERT_EQ (LauncherNetworkServer::parseNetwork (c.text, network), c.valid);

        if (! c.valid)
            continue;

        // A new server for each case, so its list holds this one network and nothing from the case
        // before.
        LauncherNetworkServer server;
        server.setAllowedNetworks ({ network });
        EXPECT_EQ (server.isAllowedPeer (c.peer), c.allowed);
    }

    // By default: loopback, and every adapter's own address.
    LauncherNetworkServer server;
    EXPECT_TRUE (server.isAllowedPeer ("127.0.0.1"));
    // Any address of the loopback range counts, not just 127.0.0.1.
    EXPECT_TRUE (server.isAllowedPeer ("127.3.2.1"));

    // Lets programs on the same machine connect through its own network address. IPv6 addresses
    // are left out of the walk by the argument false.
    for (auto& address : juce::IPAddress::getAllAddresses (false))
        EXPECT_TRUE (server.isAllowedPeer (address.toString())) << address.toString();
}

//==============================================================================
/** The service initialised and shut down on the test's thread, so that calls run there, between
    two updates, as they do on the service's thread. */
class SteppedLauncherService : public ProgramLauncherService
{
public:
    using ProgramLauncherService::initialize;
    using ProgramLauncherService::shutdown;
};

// Runs calls against a second service, stepped, while the inherited one is never started. The
// test's thread does all the work, so a test can read the launcher between calls without waiting
// or locking.
class LauncherCallTest : public LauncherServiceTest
{
protected:
    LauncherCallTest()
    {
        stepped.getServer().setBroadcastHost ("127.0.0.1");
        stepped.setLauncherPreparation ([this] (ProgramLauncher& launcher)
        {
            prepare (launcher);
            // Starting at boot is switched off, so no start is attempted during initialize and the
            // launcher begins with no task.
            launcher.settings.launchCurrentVersionAtBoot.setValue (false, zek::Notify::no);
        });
    }

    ~LauncherCallTest() override
    {
        // A failed initialize ends SetUp early and leaves the flag false; shutdown is then
        // skipped, as it must pair with a completed initialize.
        if (initialised)
            stepped.shutdown();
    }

    // Takes the place of the fixture's own SetUp, so stepped is added to the program and the
    // inherited service is not.
    void SetUp() override
    {
        program.addService (stepped);
        ASSERT_TRUE (stepped.initialize());
        initialised = true;
        ASSERT_NE (launcher(), nullptr);
    }

    // Null until initialize has run, so it is for use in the bodies of tests, after SetUp.
    ProgramLauncher* launcher()     { return stepped.getProgramLauncher(); }

    /** Performs call as the service does; "<state>: <message>" of its answer. */
    juce::String perform (LauncherServiceRemoteCall& call)
    {
        // Each call gets a context of its own, so nothing reported by one call carries over to the
        // next.
        zek::ExecutionContext context;
        auto* result = dynamic_cast<zek::SuccessStatus*> (call.perform (context, stepped));

        // Covers both a null answer and one of another type, and gives a text that no expected
        // answer equals.
        if (result == nullptr)
            return "no status";

        // The text is put together before the answer is destroyed, as the message is read from it.
        // An error is tested first, then a warning, and what remains is a success.
        const auto text = juce::String (result->isError() ? "error" : result->isWarning() ? "warning" : "success")
                            + ": " + result->getMessage();
        result->destroy();
        return text;
    }

    static zek::SoftwareVersion makeVersion (const juce::String& text)
    {
        // The result of the parse is not looked at, so tests must pass a well-formed name such as
        // "Palvo-9.1-9.2.0".
        zek::SoftwareVersion version;
        parseVersionText (text, version);
        return version;
    }

    // Answers about failures begin with the machine's name, which differs from one machine to the
    // next, so expected texts are built from it.
    const juce::String prefix = juce::SystemStats::getComputerName() + ": ";
    SteppedLauncherService stepped;
    // Makes stepped the current service of this thread for the whole test. Declared after stepped,
    // it is destroyed before it, and it is still in force when the destructor calls shutdown.
    const zek::Service::ScopedCurrent current { &stepped };
    bool initialised = false;
};

TEST_F (LauncherCallTest, StartAnswersEachCaseWithItsText)
{
    auto& l = *launcher();
    const auto installed = makeVersion ("Palvo-9.1-9.1.8.abcdef");
    const auto missing = makeVersion ("Palvo-9.1-9.1.9");

    {
        StartApplicationRemoteCall call;
        // A well-formed version that is not in the database: the answer names it and nothing is
        // queued.
        missing.copyTo (call.version);
        EXPECT_EQ (perform (call), "error: " + prefix + "could not launch " + executable
                                     + ", no program local version (Palvo-9.1-9.1.9) is available in local");
    }
    {
        StartApplicationRemoteCall call;
        // The fields are set directly so that the branch holds a path that climbs out of the
        // folder. The name is refused before it is used to build a file name, and no task is
        // added.
        call.version.programName.setValue ("Palvo", zek::Notify::no);
        call.version.branchName.setValue ("../../outside", zek::Notify::no);
        EXPECT_TRUE (perform (call).startsWith ("error: " + prefix + "invalid version name ("));
        EXPECT_EQ (l.tasks.getNumElements(), 0);
    }
    {
        // Listed but its install file is gone.
        folder.get().getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip").moveFileTo (folder.get().getChildFile ("kept.zip"));
        // The zip was moved away after the database was scanned, and no update runs in between, so
        // the version is still listed and the call gets as far as looking for the file.
        StartApplicationRemoteCall call;
        installed.copyTo (call.version);
        EXPECT_EQ (perform (call), "error: " + prefix + "could find file "
                                     + folder.get().getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip").getFullPathName()
                                     + " to install it as current version");
        // Put back, because the next case needs the same file to queue its extraction.
        folder.get().getChildFile ("kept.zip").moveFileTo (folder.get().getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip"));
    }
    {
        StartApplicationRemoteCall call;
        installed.copyTo (call.version);
        // The success comes as soon as the task is queued, before anything is extracted.
        EXPECT_EQ (perform (call), "success: ");
        ASSERT_EQ (l.tasks.getNumElements(), 1);
        EXPECT_NE (dynamic_cast<ExtractZipAndStartApplicationTask*> (l.tasks.getElement (0)), nullptr);
    }
    {
        // The current version starts at once: here its executable is missing.
        l.currentVersion.set (l.availableVersions.stableVersions.getTypedElement (0), true);
        // With the requested version already current there is nothing to extract, so the call goes
        // straight to the executable, and the failure comes back in the answer instead of in a
        // task.
        StartApplicationRemoteCall call;
        installed.copyTo (call.version);
        call.arguments.setValue ("-a -b", zek::Notify::no);
        // The second perform, after the arrows, is evaluated only when the check fails, so a
        // passing test makes the call once.
        EXPECT_TRUE (perform (call).startsWith ("error: " + prefix + "could not execute ")) << perform (call);
    }
}

/** A process under the launcher's executable name: a copy of sleep, killed at the end. */
class RunningEngine
{
public:
    RunningEngine (const juce::File& folder, const juce::String& name)
    {
        // The copy takes the launcher's executable name, because that name is what the process
        // list shows and what the launcher searches for.
        const auto copy = folder.getChildFile (name);
        juce::File ("/bin/sleep").copyFileTo (copy);
        copy.setExecutePermission (true);
        started = process.start (juce::StringArray { copy.getFullPathName(), "60" });
    }

    // Killed here even when a check has ended the test early, so no sleep stays behind for a later
    // one.
    ~RunningEngine()    { process.kill(); }

    juce::ChildProcess process;
    bool started = false;
};

TEST_F (LauncherCallTest, WhileTheEngineRunsStartAndClearAreRefusedAndStopEndsIt)
{
    auto& l = *launcher();
    RunningEngine engine (folder.get(), executable);
    ASSERT_TRUE (engine.started);
    // A started child shows up under its new name only after a moment; without the wait the first
    // call could find no engine and queue an extraction.
    ASSERT_TRUE (waitUntil ([this] { return ! zek::getProcessIdsByModuleName (executable).empty(); }));

    StartApplicationRemoteCall start;
    makeVersion ("Palvo-9.1-9.1.8.abcdef").copyTo (start.version);
    EXPECT_EQ (perform (start), "error: " + prefix + "could not launch " + executable + ", a process is already running !");

    ClearApplicationConfigurationsRemoteCall clear;
    // The version is left unset on purpose of the order: the running engine is noticed before the
    // version is looked up, so both calls give the same refusal.
    EXPECT_EQ (perform (clear), "error: " + prefix + "could not launch " + executable + ", a process is already running !");
    EXPECT_EQ (l.tasks.getNumElements(), 0);

    StopApplicationRemoteCall stop;
    EXPECT_EQ (perform (stop), "success: ");
    // Stopping on request also suspends the automatic restart; otherwise a launcher set to restart
    // its version could bring the engine straight back.
    EXPECT_TRUE (l.isAutomaticRestartSuspended());
    EXPECT_TRUE (waitUntil ([&] { return ! engine.process.isRunning(); }));
}

TEST_F (LauncherCallTest, InstallWritesANewVersionAndRefusesTheOthers)
{
    auto& l = *launcher();

    // The "#" in the expected texts stands for the machine's prefix, which is put in when they are
    // compared. The first case has content but names the version already installed; the second
    // names a new version but has no content.
    const struct Case { const char* version; const char* content; const char* expected; } cases[] =
    {
        { "Palvo-9.1-9.1.8.abcdef", "bytes", "error: #Palvo-9.1-9.1.8.abcdef seems already installed, please remove it and try to install it again" },
        { "Palvo-9.1-9.2.0",        "",      "error: #install file content is empty." },
    };

    for (auto& c : cases)
    {
        InstallNewVersionRemoteCall call;
        makeVersion (c.version).copyTo (call.version);

        // Adds the content byte by byte; for the empty text it adds none, which is the case
        // wanted.
        for (auto byte : juce::String (c.content))
            call.installFileContent.append ((juce::uint8) byte);

        EXPECT_EQ (perform (call), juce::String (c.expected).replace ("#", prefix));
    }

    EXPECT_EQ (l.tasks.getNumElements(), 0);

    // A version whose name leads out of the install folder writes nothing.
    {
        // ".." is set directly as the program name, and the content is not empty, so the name
        // alone is what gets the call refused.
        InstallNewVersionRemoteCall call;
        call.version.programName.setValue ("..", zek::Notify::no);
        call.version.branchName.setValue ("x", zek::Notify::no);
        call.installFileContent.append (1);
        EXPECT_TRUE (perform (call).startsWith ("error: " + prefix + "invalid version name ("));
        EXPECT_EQ (l.tasks.getNumElements(), 0);
    }

    // A new one: written by a task, as a self-extracting file when it is one.
    InstallNewVersionRemoteCall call;
    makeVersion ("Palvo-9.1-9.2.0").copyTo (call.version);
    // This flag decides the ending of the file written: the target below is an ".exe", where the
    // other installs of this test folder are zips.
    call.isAutoExtractible.setValue (true);

    for (auto byte : { 1, 2, 3 })
        call.installFileContent.append ((juce::uint8) byte);

    // Checked before the call as well, so that the sharing seen at the end can only come from the
    // call itself.
    EXPECT_FALSE (call.installFileContent.areBytesShared());
    EXPECT_EQ (perform (call), "success: ");
    const auto target = folder.get().getChildFile ("stable/Palvo-9.1-9.2.0.exe");
    zek::ExecutionContext context;
    // No service thread runs here, so the test updates the launcher itself until the task has
    // written all three bytes.
    EXPECT_TRUE (waitUntil ([&] { l.update (context); return target.getSize() == 3; }));
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, juce::MemoryBlock ("\x01\x02\x03", 3));

    // The task took a share of the call's bytes, not a copy: they stay as they were for the call
    // (which the service then discards) and for the task whatever the call does with them.
    EXPECT_TRUE (call.installFileContent.areBytesShared());
}

TEST_F (LauncherCallTest, UninstallRemovesLeftoversAndWarnsForAnUnlistedVersion)
{
    auto& l = *launcher();
    // Created after the service was initialised, so the files are on disk but the version is not
    // in the database.
    const auto leftover = folder.touch ("beta/Palvo-dev-1.0.0.zip");
    const auto leftoverFolder = folder.get().getChildFile ("beta/Palvo-dev-1.0.0");
    // Creating the file creates its folder too. With something inside, the folder can only go if
    // it is deleted with its content.
    leftoverFolder.getChildFile ("inside").create();

    UninstallVersionRemoteCall call;
    makeVersion ("Palvo-dev-1.0.0").copyTo (call.version);
    // The answer is a warning, not an error, because the clean-up is still done, and done by the
    // time the call returns.
    EXPECT_EQ (perform (call), "warning: " + prefix + "Palvo-dev-1.0.0 seems not installed, remaining files will be removed if they still exists");
    EXPECT_FALSE (leftover.exists());
    EXPECT_FALSE (leftoverFolder.exists());

    UninstallVersionRemoteCall listed;
    makeVersion ("Palvo-9.1-9.1.8.abcdef").copyTo (listed.version);
    EXPECT_EQ (perform (listed), "success: ");
    EXPECT_FALSE (folder.get().getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip").exists());

    // Nothing outside the install folder is reached.
    const auto outside = folder.touch ("secret.zip");
    UninstallVersionRemoteCall escape;
    escape.version.programName.setValue ("..", zek::Notify::no);
    escape.version.branchName.setValue ("..", zek::Notify::no);
    EXPECT_TRUE (perform (escape).startsWith ("error: " + prefix + "invalid version name ("));
    EXPECT_TRUE (outside.exists());
    juce::ignoreUnused (l);
}

TEST_F (LauncherCallTest, PushCustomCommandClearsAndStopAnswerTheirTexts)
{
    auto& l = *launcher();

    PushConfigurationsRemoteCall emptyPush;
    EXPECT_EQ (perform (emptyPush), "error: " + prefix + "file content is empty.");

    PushConfigurationsRemoteCall push;
    // One byte is enough to get past the check for empty content and reach the next one, which
    // finds no version to configure.
    push.zipConfigurationsFileContent.append (1);
    EXPECT_TRUE (perform (push).startsWith ("error: " + prefix + "No program local version (")) << perform (push);

    StartCustomCommandRemoteCall custom;
    custom.commandName.setValue ("unknown", zek::Notify::no);
    // As with the call sent through the service, an unknown command is answered with success and
    // leaves a task behind.
    EXPECT_EQ (perform (custom), "success: ");
    ASSERT_EQ (l.tasks.getNumElements(), 1);
    EXPECT_NE (dynamic_cast<StartCommandLineTask*> (l.tasks.getElement (0)), nullptr);

    ClearApplicationConfigurationsRemoteCall clear;
    makeVersion ("Palvo-9.1-9.3.0").copyTo (clear.version);
    // With no engine running, the call gets past that check and fails on the version, which is not
    // in the database.
    EXPECT_EQ (perform (clear), "error: " + prefix + "could not launch " + executable
                                  + ", no program local version (Palvo-9.1-9.3.0) is available in local");

    // The folder bears the name given to the program member, so the two strings have to change
    // together.
    const auto configs = zek::Program::getDataRoot (true).getChildFile ("LauncherServiceTests").getChildFile ("configs");
    ASSERT_TRUE (configs.getChildFile ("old.configuration").create());
    ClearLauncherConfigurationRemoteCall clearLauncher;
    EXPECT_EQ (perform (clearLauncher), "success: ");
    // The folder goes as a whole, not just the file in it.
    EXPECT_FALSE (configs.exists());

    StopApplicationRemoteCall stop;
    // Stopping when nothing runs is a success too, and it suspends the automatic restart all the
    // same.
    EXPECT_EQ (perform (stop), "success: ");
    EXPECT_TRUE (l.isAutomaticRestartSuspended());
}

TEST_F (LauncherCallTest, DeletionsThatFailAreErrorsNotSuccesses)
{
    auto& l = *launcher();
    const auto configs = zek::Program::getDataRoot (true).getChildFile ("LauncherServiceTests").getChildFile ("configs");
    const auto kept = configs.getChildFile ("kept/launcher.configuration");
    ASSERT_TRUE (kept.create());
    // Gives the installed version an unpacked folder beside the zip made by the fixture, so
    // uninstalling has two things to remove.
    const auto installed = folder.touch ("stable/Palvo-9.1-9.1.8.abcdef/inside.txt");

    {
        // Folders whose entries cannot be removed, as for a user without the right to.
        zek::test::ScopedPermissionChecks permissions;
        // Root may delete whatever the permissions say, so without this condition the deletions
        // would succeed and the test would prove nothing.
        ASSERT_TRUE (permissions.isEnforced()) << "this process runs as root and cannot drop its right to ignore file permissions";
        // Removing an entry needs the right to write to the folder that holds it, so it is the
        // parent folders that are made read-only, not the files.
        ASSERT_TRUE (kept.getParentDirectory().setReadOnly (true));
        ASSERT_TRUE (installed.getParentDirectory().setReadOnly (true));

        ClearLauncherConfigurationRemoteCall clearLauncher;
        EXPECT_EQ (perform (clearLauncher), "error: " + prefix + "could not delete " + configs.getFullPathName());

        UninstallVersionRemoteCall uninstall;
        makeVersion ("Palvo-9.1-9.1.8.abcdef").copyTo (uninstall.version);
        // The answer names the folder that stayed, so a user can tell what is left to remove by
        // hand.
        EXPECT_EQ (perform (uninstall), "error: " + prefix + "could not remove " + installed.getParentDirectory().getFullPathName());

        // The rights are given back before the scope ends; the deletion below, and that of the
        // test's folder, would fail otherwise.
        kept.getParentDirectory().setReadOnly (false);
        installed.getParentDirectory().setReadOnly (false);
    }

    EXPECT_TRUE (kept.existsAsFile());
    // A failed uninstall is not undone: the zip, whose folder could be written to, is gone
    // although the answer was an error.
    EXPECT_FALSE (folder.get().getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip").exists());
    // Removed here because another test uses the same configs folder and expects to find it gone
    // after its own call.
    configs.deleteRecursively();
    juce::ignoreUnused (l);
}

TEST_F (LauncherCallTest, MachineCallsGoThroughThePlatformAndTranslateItsResult)
{
    // One result of the system and the answer expected for each of the two calls when they get it.
    struct Case { int systemResult; const char* reboot; const char* shutdown; };
    // The two calls part on the second row alone: a shutdown already in progress is an error for a
    // reboot but a success for a power-off, as the machine goes down either way. The last row is a
    // result without a text of its own, and both answer it as unknown.
    const Case cases[] =
    {
        { MachinePower::resultOk,                 "success: #Computer will shutdown in 10 seconds", "success: #Computer will shutdown in 10 seconds" },
        { MachinePower::resultShutdownInProgress, "error: #Unknown error",                          "success: #Computer will shutdown in 10 seconds" },
        { MachinePower::resultAccessDenied,       "error: #Insufficiant priviliges to shutdown !",  "error: #Insufficiant priviliges to shutdown !" },
        { 87,                                     "error: #Unknown error",                          "error: #Unknown error" },
    };

    for (auto& c : cases)
    {
        power.result = c.systemResult;
        RebootMachineRemoteCall reboot;
        ShutdownMachineRemoteCall shutdown;
        EXPECT_EQ (perform (reboot), juce::String (c.reboot).replace ("#", prefix));
        EXPECT_EQ (perform (shutdown), juce::String (c.shutdown).replace ("#", prefix));
    }

    // Four cases with two calls each give eight requests, so every call reached the platform,
    // including those that failed. Reboot comes first in each pair, which fixes the order of the
    // texts below.
    ASSERT_EQ (power.requests.size(), 8);
    EXPECT_EQ (power.requests[0], "restart 10 Shutdown requested by LauncherServiceTests");
    EXPECT_EQ (power.requests[1], "poweroff 10 Shutdown requested by LauncherServiceTests");
}

TEST_F (LauncherServiceTest, WithoutALauncherServiceEveryCallSaysSo)
{
    // The service is added to the program but not running: it has no launcher.
    zek::ExecutionContext context;

    // Without a launcher the call must still answer, with an error, rather than use a null
    // pointer. The call is performed directly on the service, since no thread is there to run it.
    StopApplicationRemoteCall call;
    auto* result = dynamic_cast<zek::SuccessStatus*> (call.perform (context, service));
    ASSERT_NE (result, nullptr);
    EXPECT_TRUE (result->isError());
    EXPECT_EQ (result->getMessage(), juce::SystemStats::getComputerName() + ": could not find the launcher service on local application !");
    result->destroy();
}

} // namespace
} // namespace launcher

namespace launcher
{
namespace
{
using LauncherCallFillingTest = test::LauncherModelTest;

TEST_F (LauncherCallFillingTest, AnInstallFileFillsTheCallOrSaysWhyNot)
{
    TemporaryFolder folder;
    // The version is read from the file's name, not from its content, so the content can be any
    // text.
    const auto zip = folder.get().getChildFile ("Palvo-9.1-9.1.8.abcdef.zip");
    ASSERT_TRUE (zip.replaceWithText ("zip bytes"));
    // The ending is in capitals to check that it is recognised whatever its case.
    const auto exe = folder.get().getChildFile ("Palvo-dev-1.2.3.EXE");
    ASSERT_TRUE (exe.replaceWithText ("exe"));
    const auto empty = folder.get().getChildFile ("Palvo-9.1-9.1.9.zip");
    ASSERT_TRUE (empty.create());
    // Never created, so that the name is good and the file is what is missing.
    const auto missing = folder.get().getChildFile ("Palvo-9.1-9.1.10.zip");
    const auto renamed = folder.get().getChildFile ("my install.zip");
    ASSERT_TRUE (renamed.replaceWithText ("x"));

    {
        InstallNewVersionRemoteCall call;
        juce::String error;
        ASSERT_TRUE (call.loadInstallFile (zip, error)) << error;
        // "zip bytes" is nine characters long, the space included.
        EXPECT_EQ (call.installFileContent.getNumElements(), 9u);
        EXPECT_FALSE (call.isAutoExtractible.getValue());
        EXPECT_EQ (getVersionText (call.version), "Palvo-9.1-9.1.8.abcdef");

        // A second load starts from an empty buffer.
        ASSERT_TRUE (call.loadInstallFile (exe, error)) << error;
        // Three bytes and not 9 + 3 = 12: the buffer was emptied first. The flag changed as well,
        // so a call can be filled again with another kind of file.
        EXPECT_EQ (call.installFileContent.getNumElements(), 3u);
        EXPECT_TRUE (call.isAutoExtractible.getValue());
    }

    // Each file has one thing wrong: the first has content but no version in its name, and the
    // other two have good names but no file or no bytes.
    const struct Case { juce::File file; juce::String expected; } cases[] =
    {
        { renamed, "Unable to find the software version using the filename (my install), please don't rename the install file." },
        { missing, missing.getFullPathName() + " doesn't exists." },
        { empty,   empty.getFullPathName() + " is empty" },
    };

    for (auto& c : cases)
    {
        InstallNewVersionRemoteCall call;
        juce::String error;
        EXPECT_FALSE (call.loadInstallFile (c.file, error));
        EXPECT_EQ (error, c.expected);
        // A failed load leaves no bytes behind, so a call sent by mistake would not carry part of
        // a file.
        EXPECT_EQ (call.installFileContent.getNumElements(), 0u);
    }

    PushConfigurationsRemoteCall push;
    juce::String error;
    ASSERT_TRUE (push.loadZipFile (zip, error)) << error;
    EXPECT_EQ (push.zipConfigurationsFileContent.getNumElements(), 9u);
    // The same call held nine bytes from the load before. The failure clears them, so an old
    // configuration cannot be pushed in place of the file that could not be read.
    EXPECT_FALSE (push.loadZipFile (empty, error));
    EXPECT_EQ (error, empty.getFullPathName() + " is empty");
    EXPECT_EQ (push.zipConfigurationsFileContent.getNumElements(), 0u);
}

} // namespace
} // namespace launcher
