#include "LauncherTool.h"

#include "Launcher/CustomCommand.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/SoftwareVersionDatabase.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Launcher/Tests/StubEngine.h"

#include <csignal>
#include <sstream>
#include <string_view>

namespace launcher
{
namespace
{

/** A launcher service in this process on 127.0.0.1, which the tool's commands talk to. */
class LauncherToolTest : public test::LauncherModelTest
{
protected:
    // Binding to port 0 lets the system choose a free UDP port; its number is read before the
    // probe is closed, so that the tool can bind to it later. The members used here are declared
    // further down, but all of them are constructed before this body runs.
    LauncherToolTest()
    {
        juce::DatagramSocket probe;
        probe.bindToPort (0, "127.0.0.1");
        presencePort = probe.getBoundPort();
        probe.shutdown();
        tcpPort = test::findFreeTcpPort();
        // The tests meet this name again: show prints its commit part as commitHash "abcdef", and
        // the tests that need a current version find it as the first version when they scan
        // "stable".
        folder.touch ("stable/Palvo-9.1-9.1.8.abcdef.zip");

        // Presence records go to the loopback address, where the list command of the tests
        // listens.
        service.getServer().setBroadcastHost ("127.0.0.1");
        // The lambda holds this and reads tcpPort when it runs, not when it is set. A port chosen
        // anew by startLauncher therefore reaches the launcher without setting the preparation
        // again.
        service.setLauncherPreparation ([this] (ProgramLauncher& launcher)
        {
            test::prepareTestLauncher (launcher, folder.get(), executable, tcpPort, presencePort);
        });
        program.addService (service);
    }

    // The service is stopped before it is taken out of the program. Both still exist here, because
    // members are destroyed only after this body, in reverse order of declaration: the service
    // first, then the folder it works in, and the program last.
    ~LauncherToolTest() override
    {
        service.stop (5000);
        program.removeService (service);
    }

    /** Starts the launcher and waits until its server listens. The port chosen may be taken between
        its choice and the server's bind (by another test's outgoing connection): the service then
        ends at once, and is started again on another port. */
    void startLauncher()
    {
        // ASSERT_ macros and FAIL leave a function by returning no value, so this helper must stay
        // void; they end the helper, not the test that called it.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            ASSERT_NE (tcpPort, 0);
            ASSERT_TRUE (service.start());
            // Waits for either outcome: the server runs, or the service has ended because the bind
            // failed. With the first condition alone, a taken port would cost the whole waiting
            // time before the next attempt.
            test::waitUntil ([this] { return service.getServer().running.getValue() || ! service.isRunning(); });

            if (service.getServer().running.getValue())
                return;

            service.stop (5000);
            tcpPort = test::findFreeTcpPort();
        }

        FAIL() << "the launcher's server did not start";
    }

    /** Runs the tool with these arguments; its exit code, and its output in output. */
    int run (const juce::StringArray& arguments)
    {
        // The stream is new for each call, so output holds the text of the latest command only.
        // Check it before the next run, also where run is called repeatedly inside a wait.
        std::ostringstream stream;
        const auto result = tool::runTool (program, arguments, stream);
        output = juce::String (stream.str());
        return result;
    }

    // Built from tcpPort at each call. Take it after startLauncher, which may have moved to
    // another port.
    juce::String address() const     { return "127.0.0.1:" + juce::String (tcpPort); }

    // The order of these members matters: program comes first and service after folder, so that
    // the service is destroyed while the program and the folder still exist.
    zek::Program program { "LauncherToolTests" };
    test::TemporaryFolder folder;
    juce::String executable { test::makeEngineName() };
    int presencePort = 0;
    int tcpPort = 0;
    ProgramLauncherService service;
    juce::String output;
};

// The default preparation selects no current version, which is why the application is Stopped and
// the launcher has a startup message to mirror. Only the first three lines are checked for their
// order; the rest of the State text is searched for single fields.
TEST_F (LauncherToolTest, ShowPrintsTheStatesAndTheMirroredLauncher)
{
    startLauncher();

    ASSERT_EQ (run ({ "show", address() }), 0) << output;
    EXPECT_TRUE (output.startsWith ("launcher: " + address() + "\n"
                                    "launcherState: Connected\n"
                                    "applicationState: Stopped\n")) << output;
    EXPECT_TRUE (output.contains ("hostName = \"" + juce::SystemStats::getComputerName() + "\"")) << output;
    EXPECT_TRUE (output.contains ("executableName = \"" + executable + "\"")) << output;
    EXPECT_TRUE (output.contains ("commitHash = \"abcdef\"")) << output;
    EXPECT_TRUE (output.contains ("applicationRunning = false")) << output;
    EXPECT_TRUE (output.contains ("Could not start application at startup because no current version is selected")) << output;
}

TEST_F (LauncherToolTest, CallsPrintTheLaunchersAnswer)
{
    startLauncher();

    // Stopping while no engine runs counts as success.
    EXPECT_EQ (run ({ "stop", address() }), 0) << output;
    EXPECT_EQ (output, "success\n");

    // Version 7.0.0 has no file in "stable", so the launcher refuses the call. The tool puts
    // "error: " and the launcher's host name before the answer and returns 1.
    EXPECT_EQ (run ({ "clear-configurations", address(), "Palvo-9.1-7.0.0" }), 1) << output;
    EXPECT_EQ (output, "error: " + juce::SystemStats::getComputerName() + ": could not launch " + executable
                         + ", no program local version (Palvo-9.1-7.0.0) is available in local\n");

    // An install file is sent whole and written into its branch folder.
    const auto installFile = folder.get().getChildFile ("to-send/Palvo-9.1-9.2.0.abc123.zip");
    installFile.getParentDirectory().createDirectory();
    ASSERT_TRUE (installFile.replaceWithText ("zip bytes"));
    EXPECT_EQ (run ({ "install", address(), installFile.getFullPathName() }), 0) << output;
    EXPECT_EQ (output, "success\n");
    EXPECT_EQ (folder.get().getChildFile ("stable/Palvo-9.1-9.2.0.abc123.zip").loadFileAsString(), "zip bytes");

    // A folder of configurations is zipped and unzipped into the current version's folder: without
    // a current version, the launcher says why not.
    folder.touch ("configs-to-push/engine.settings");
    EXPECT_EQ (run ({ "push-configurations", address(), folder.get().getChildFile ("configs-to-push").getFullPathName() }), 1) << output;
    EXPECT_TRUE (output.startsWith ("error: ")) << output;
}

TEST_F (LauncherToolTest, CurrentIsTheLaunchersCurrentVersionAndTheEnginesArgumentsPassAsTheyAre)
{
    // The engine: a wrapper that notes its process id and arguments, then execs into another
    // program (so that no process carries the engine's name while it runs).
    const auto script = folder.get().getChildFile ("current").getChildFile (executable);
    // The brackets show where each argument begins and ends: "a b" must arrive as one line, "[a
    // b]", not as two. The last parameter of replaceWithText forces plain line feeds, since a
    // carriage return after "/bin/sh" would become part of the interpreter's name. exec keeps the
    // process id, so the number in pid.txt still names the process once it has become sleep.
    script.getParentDirectory().createDirectory();
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\n"
                                         "here=\"${0%/*}\"\n"
                                         "echo $$ > \"$here/pid.txt\"\n"
                                         "for a in \"$@\"; do echo \"[$a]\"; done > \"$here/arguments.txt\"\n"
                                         "exec sleep 60\n", false, false, "\n"));
    script.setExecutePermission (true);

    // Without a current version, the tool says so and sends nothing.
    startLauncher();
    EXPECT_EQ (run ({ "start", address(), "current" }), 1) << output;
    EXPECT_EQ (output, "error: the launcher on " + address() + " has no current version\n");
    service.stop (5000);

    // This second preparation makes the version in "stable" the current one. Launching at boot is
    // switched off so that the engine starts through the start command and not by itself;
    // otherwise that command would be answered with "a process is already running !".
    service.setLauncherPreparation ([this] (ProgramLauncher& launcher)
    {
        test::prepareTestLauncher (launcher, folder.get(), executable, tcpPort, presencePort);
        SoftwareVersionDatabase::scanInstallFolder (launcher.availableVersions.stableVersions, folder.get().getChildFile ("stable"));
        launcher.currentVersion.set (launcher.availableVersions.getFirstVersion(), false);
        launcher.settings.launchCurrentVersionAtBoot.setValue (false, zek::Notify::no);
    });
    startLauncher();

    // What follows the version belongs to the engine, even where it looks like an option of the
    // tool: "--timeout" is passed on here and needs no number.
    EXPECT_EQ (run ({ "start", address(), "current", "--x", "1", "a b", "--timeout", "--" }), 0) << output;
    EXPECT_EQ (output, "success\n");
    // "[--]" is the last line the script writes, so its presence means that the file is complete.
    // Neither "[--x]" nor "[--timeout]" contains that text, so an earlier line can't end the wait.
    ASSERT_TRUE (test::waitUntil ([&] { return script.getSiblingFile ("arguments.txt").loadFileAsString().contains ("[--]"); }));
    EXPECT_EQ (script.getSiblingFile ("arguments.txt").loadFileAsString(), "[--x]\n[1]\n[a b]\n[--timeout]\n[--]\n");
    const auto pid = script.getSiblingFile ("pid.txt").loadFileAsString().trim().getIntValue();
    // The number is negated for kill at the end of the test. An empty or unreadable file gives 0,
    // and 0 would signal the test's own process group, while 1 would become -1 and signal every
    // process it may signal. The test must therefore end here if the number is not above 1.
    ASSERT_GT (pid, 1);

    // No version is the current version too: the engine runs, under another name, and no second
    // one is started.
    EXPECT_EQ (run ({ "start", address() }), 1) << output;
    EXPECT_EQ (output, "error: " + juce::SystemStats::getComputerName() + ": could not launch " + executable
                         + ", a process is already running !\n");
    // "current" is accepted in place of a version here too, and the launcher refuses to clear the
    // configurations while the engine runs.
    EXPECT_EQ (run ({ "clear-configurations", address(), "current" }), 1) << output;
    EXPECT_TRUE (output.endsWith ("a process is already running !\n")) << output;

    // The launcher publishes the engine's state at its next update.
    EXPECT_TRUE (test::waitUntil ([&] { return run ({ "show", address() }) == 0 && output.contains ("applicationState: Running\n"); }))
        << output;

    EXPECT_EQ (run ({ "stop", address() }), 0) << output;
    // A stopped process counts as ended when it is gone (0) or is a zombie ('Z'), which has exited
    // but has not yet been collected by its parent. The kill that follows goes to the whole
    // process group, so that nothing the engine started outlives a failed stop.
    EXPECT_TRUE (test::waitUntil ([pid] { const auto state = test::getProcessState (pid); return state == 0 || state == 'Z'; }));
    ::kill (-pid, SIGKILL);
}

// Follows a version along its whole way: zipped, sent, listed, extracted into "current" and
// started. There is deliberately no wait between install and start, because install may return
// only when start can find the version.
TEST_F (LauncherToolTest, InstallReturnsOnceTheVersionIsListedSoThatAStartRightAfterRunsIt)
{
    // The install file holds the engine: a script that notes its arguments and its process id,
    // then stays up.
    const auto staging = folder.get().getChildFile ("staging");
    ASSERT_TRUE (staging.createDirectory());
    const auto script = staging.getChildFile (executable);
    // "$*" joins the arguments with spaces into one line. The arguments are written before the
    // process id, so once pid.txt holds a number, arguments.txt is complete and can be read
    // without a wait of its own.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\necho \"$*\" > \"${0%/*}/arguments.txt\"\necho $$ > \"${0%/*}/pid.txt\"\nexec sleep 60\n",
                                         false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    // The zip tool keeps the execute permission, which the launcher restores.
    const auto installFile = folder.get().getChildFile ("to-send/Palvo-9.1-9.2.0.abc123.zip");
    ASSERT_TRUE (installFile.getParentDirectory().createDirectory());
    juce::ChildProcess zip;
    // -j drops the folders from the stored name, so the script lands directly in "current" and not
    // below a copy of the staging path.
    ASSERT_TRUE (zip.start (juce::StringArray { "zip", "-j", "-q", installFile.getFullPathName(), script.getFullPathName() }));
    ASSERT_TRUE (zip.waitForProcessToFinish (10000));
    ASSERT_EQ (zip.getExitCode(), 0u);

    startLauncher();
    ASSERT_EQ (run ({ "install", address(), installFile.getFullPathName() }), 0) << output;
    EXPECT_EQ (output, "success\n");

    // The version is extracted first, then started with the arguments of the call.
    ASSERT_EQ (run ({ "start", address(), "Palvo-9.1-9.2.0.abc123", "--address", "127.0.0.1" }), 0) << output;
    EXPECT_EQ (output, "success\n");

    const auto pidFile = folder.get().getChildFile ("current/pid.txt");
    // The command reports that the engine was started, not that the script has got as far as
    // writing its files. As above, only a number greater than 1 may reach the negated kill below.
    ASSERT_TRUE (test::waitUntil ([&] { return pidFile.loadFileAsString().trim().getIntValue() > 1; }, 10000));
    const auto pid = pidFile.loadFileAsString().trim().getIntValue();
    EXPECT_NE (test::getProcessState (pid), 0);
    EXPECT_EQ (folder.get().getChildFile ("current/arguments.txt").loadFileAsString(), "--address 127.0.0.1\n");

    EXPECT_EQ (run ({ "stop", address() }), 0) << output;
    EXPECT_TRUE (test::waitUntil ([pid] { const auto state = test::getProcessState (pid); return state == 0 || state == 'Z'; }));
    ::kill (-pid, SIGKILL);
}

// The steps share one launcher and build on each other's files. "old-engine-file" marks the
// content of "current": as long as it exists, no failed start has emptied that folder.
TEST_F (LauncherToolTest, ACallWhoseTaskFailsEndsWith1NamingTheMachineAndTheReason)
{
    // The current version's folder, and a launcher with a current version and one custom command.
    folder.touch ("current/old-engine-file");
    service.setLauncherPreparation ([this] (ProgramLauncher& launcher)
    {
        test::prepareTestLauncher (launcher, folder.get(), executable, tcpPort, presencePort);
        SoftwareVersionDatabase::scanInstallFolder (launcher.availableVersions.stableVersions, folder.get().getChildFile ("stable"));
        launcher.currentVersion.set (launcher.availableVersions.getFirstVersion(), false);
        launcher.settings.launchCurrentVersionAtBoot.setValue (false, zek::Notify::no);

        auto* command = new CustomCommand();
        command->name.setValue ("quiet", zek::Notify::no);
        command->command.setValue ("/bin/sh", zek::Notify::no);
        // The line break separates two arguments, so that the shell gets "sleep 1" whole as the
        // script of -c. The command ends by itself after a second and needs no stop.
        command->arguments.setValue ("-c\nsleep 1", zek::Notify::no);
        launcher.settings.customCommands.append (command, false);
    });
    startLauncher();
    const auto machine = juce::SystemStats::getComputerName();

    // An install file that is no zip is stored as it came; starting its version fails in the
    // launcher's extraction, after the call was accepted: the tool waits for that outcome.
    const auto installFile = folder.get().getChildFile ("to-send/Palvo-9.1-9.2.0.abc123.zip");
    ASSERT_TRUE (installFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (installFile.replaceWithText ("no zip at all"));
    ASSERT_EQ (run ({ "install", address(), installFile.getFullPathName() }), 0) << output;

    const auto stored = folder.get().getChildFile ("stable/Palvo-9.1-9.2.0.abc123.zip");
    EXPECT_EQ (run ({ "start", address(), "Palvo-9.1-9.2.0.abc123" }), 1) << output;
    // The three parts of a failed task's line are the launcher's host name, the task's name
    // ("Extract" with the file name) and the reason, which names the stored copy in "stable" and
    // not the file that was sent.
    EXPECT_EQ (output, "error: " + machine + ": Extract Palvo-9.1-9.2.0.abc123.zip: " + stored.getFullPathName()
                         + " is empty or invalid\n");
    // The archive is checked before "current" is emptied: the current version is still whole.
    EXPECT_TRUE (folder.get().getChildFile ("current/old-engine-file").existsAsFile());

    // A zip whose stored engine has one byte flipped: the extraction fails at that entry's
    // checksum, and "current" keeps the version it held.
    {
        const juce::String engine ("#!/bin/sh\nexit 0\n");
        juce::ZipFile::Builder builder;
        // Compression level 0 stores the bytes as they are, so that the text "exit 0" can be found
        // in the finished zip. With compression the search below would find nothing.
        builder.addEntry (new juce::MemoryInputStream (engine.toRawUTF8(), (size_t) engine.length(), true), 0, executable,
                          juce::Time::getCurrentTime());
        juce::MemoryOutputStream zipped;
        ASSERT_TRUE (builder.writeToStream (zipped, nullptr));
        auto damaged = zipped.getMemoryBlock();
        // The view looks into the memory of damaged without copying it, so the position it finds
        // is valid as an index for the write below. That position must be checked against npos
        // before it is used.
        const std::string_view bytes (static_cast<const char*> (damaged.getData()), damaged.getSize());
        ASSERT_NE (bytes.find ("exit 0"), std::string_view::npos);
        // Turning 'e' into 'E' keeps every length and offset of the zip intact. The archive still
        // opens, and only the entry's checksum, computed from the original bytes, no longer
        // matches.
        static_cast<char*> (damaged.getData())[bytes.find ("exit 0")] = 'E';

        const auto damagedFile = folder.get().getChildFile ("to-send/Palvo-9.1-9.2.1.abc123.zip");
        ASSERT_TRUE (damagedFile.replaceWithData (damaged.getData(), damaged.getSize()));
        ASSERT_EQ (run ({ "install", address(), damagedFile.getFullPathName() }), 0) << output;

        EXPECT_EQ (run ({ "start", address(), "Palvo-9.1-9.2.1.abc123" }), 1) << output;
        EXPECT_TRUE (output.startsWith ("error: " + machine + ": Extract Palvo-9.1-9.2.1.abc123.zip: Entry " + executable
                                        + " is damaged: its bytes have the CRC-32 ")) << output;
        // Both checks are needed: the old version's file is still there, and nothing of the
        // damaged zip has been put beside it.
        EXPECT_TRUE (folder.get().getChildFile ("current/old-engine-file").existsAsFile());
        EXPECT_FALSE (folder.get().getChildFile ("current").getChildFile (executable).exists());
    }

    // A custom command that is not configured fails to start; a configured one is reported once it
    // has started.
    EXPECT_EQ (run ({ "custom", address(), "missing" }), 1) << output;
    EXPECT_TRUE (output.startsWith ("error: " + machine + ": Launch command: ")) << output;
    EXPECT_TRUE (output.contains ("Cannot start command: ")) << output;
    EXPECT_EQ (run ({ "custom", address(), "quiet" }), 0) << output;
    EXPECT_EQ (output, "success\n");

    // Configurations that are no zip are refused by the call itself, before the current version's
    // configurations are touched; a zip is unzipped before the tool says so.
    const auto configurations = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                    .getChildFile ("Palvo/configs");
    ASSERT_TRUE (configurations.createDirectory());
    // This file marks the configurations in place before the push. It must survive the refused
    // call and be gone after the accepted one, which shows that a push replaces the folder's
    // content and does not merely add to it.
    ASSERT_TRUE (configurations.getChildFile ("kept.settings").replaceWithText ("kept"));
    const auto notAZip = folder.get().getChildFile ("to-send/configs.zip");
    ASSERT_TRUE (notAZip.replaceWithText ("no zip either"));
    EXPECT_EQ (run ({ "push-configurations", address(), notAZip.getFullPathName() }), 1) << output;
    // No task name stands between the host name and the reason, unlike in the extraction errors
    // above: the call itself was refused and no task began.
    EXPECT_EQ (output, "error: " + machine + ": bad zip buffer or empty\n");
    EXPECT_EQ (configurations.getChildFile ("kept.settings").loadFileAsString(), "kept");

    folder.touch ("configs-to-push/engine.settings");
    // The tool is given a folder and zips it itself. The files are checked right after it returns,
    // with no wait, because it reports success only once the launcher has unzipped them.
    EXPECT_EQ (run ({ "push-configurations", address(), folder.get().getChildFile ("configs-to-push").getFullPathName() }), 0) << output;
    EXPECT_EQ (output, "success\n");
    EXPECT_TRUE (configurations.getChildFile ("engine.settings").existsAsFile());
    EXPECT_FALSE (configurations.getChildFile ("kept.settings").exists());
    configurations.getParentDirectory().deleteRecursively();
}

TEST_F (LauncherToolTest, ListPrintsEachLauncherHeardOnce)
{
    startLauncher();

    // The tool listens on the UDP port to which the launcher sends its presence records. However
    // many of them arrive within the 3 seconds, the launcher must get a single line.
    ASSERT_EQ (run ({ "list", "--address", "127.0.0.1", "--port", juce::String (presencePort), "--seconds", "3" }), 0) << output;

    juce::StringArray lines;
    lines.addLines (output.trim());
    // One line for the launcher and one for the total. The test ends here on any other number,
    // since both lines are read by index below. The port in the first line is the TCP port to
    // connect to, not the UDP port listened on.
    ASSERT_EQ (lines.size(), 2) << output;
    EXPECT_TRUE (lines[0].startsWith (juce::SystemStats::getComputerName() + " 127.0.0.1:" + juce::String (tcpPort) + " ")) << output;
    EXPECT_EQ (lines[1], "1 launcher heard");
}

TEST_F (LauncherToolTest, WrongCommandLinesAndUnreachableLaunchersFail)
{
    // No launcher is started in this test; the port was free a moment ago, so nothing is expected
    // to answer there.
    const auto closed = "127.0.0.1:" + juce::String (test::findFreeTcpPort());

    struct Row { juce::StringArray arguments; int result; const char* start; };
    // Each row gives the arguments, the result and the start of the output. The rows also fix the
    // order of the checks: a wrong command line gives 2 although nothing listens at the address,
    // so it is found before connecting. An install file's name is judged before its existence:
    // "Palvo-9.1-9.1.8.zip" lacks the commit part and gives 2, while the well-formed
    // "Palvo-9.1-9.1.9.a.zip" gives 1 because it does not exist. "current" is no version for
    // uninstall. An option before the version is the tool's own, and a timeout of 1 keeps the
    // unanswered connections short.
    const Row rows[] =
    {
        { {},                                                     2, "Usage: " },
        { { "frobnicate", closed },                               2, "Unknown command: frobnicate" },
        { { "show" },                                             2, "HOST:PORT is missing" },
        { { "show", "127.0.0.1" },                                2, "Not HOST:PORT: 127.0.0.1" },
        { { "show", "127.0.0.1:70000" },                          2, "Not HOST:PORT" },
        { { "show", closed, "--timeout" },                        2, "The option --timeout needs a value" },
        { { "show", closed, "--timeout", "soon" },                2, "--timeout needs a number" },
        { { "list", "--port", "0" },                              2, "--port needs a number from 1 to 65535" },
        { { "start", closed, "not-a-version" },                   2, "Not a version: not-a-version" },
        { { "start", closed, "Palvo-9.1" },                       2, "Not a version: Palvo-9.1" },
        { { "start", closed, "--timeout", "1", "Palvo-9.1" },     2, "Not a version: Palvo-9.1" },
        { { "clear-configurations", closed, "9.1.8" },            2, "Not a version: 9.1.8" },
        { { "uninstall", closed },                                2, "uninstall needs a version" },
        { { "uninstall", closed, "current" },                     2, "uninstall needs a version" },
        { { "custom", closed },                                   2, "custom needs the name" },
        { { "install", closed },                                  2, "install needs an install file" },
        { { "install", closed, "/no/such/Palvo-9.1-9.1.8.zip" },  2, "The launcher would never list Palvo-9.1-9.1.8.zip: an install file's name needs its commit part" },
        { { "install", closed, "/no/such/Palvo-9.1-9.1.8.a.exe" }, 2, "The launcher would never list Palvo-9.1-9.1.8.a.exe: an install file's name ends with .zip" },
        { { "install", closed, "/no/such/my install.zip" },       2, "The launcher would never list my install.zip: an install file is named" },
        { { "install", closed, "/no/such/Palvo-9.1-9.1.9.a.zip" }, 1, "/no/such/Palvo-9.1-9.1.9.a.zip doesn't exists." },
        { { "push-configurations", closed },                      2, "push-configurations needs a folder or a zip file" },
        { { "push-configurations", closed, "/no/such/configs.zip" }, 1, "/no/such/configs.zip doesn't exists." },
        { { "show", closed, "--timeout", "1" },                   1, "No launcher answered on " },
        { { "stop", closed, "--timeout", "1" },                   1, "No launcher answered on " },
    };

    for (const auto& row : rows)
    {
        // run is evaluated before the failure message is put together, so the output shown belongs
        // to this row. EXPECT, not ASSERT, lets the remaining rows run after a failure.
        EXPECT_EQ (run (row.arguments), row.result) << row.arguments.joinIntoString (" ") << "\n" << output;
        EXPECT_TRUE (output.startsWith (row.start)) << row.arguments.joinIntoString (" ") << "\n" << output;
        EXPECT_TRUE (output.isNotEmpty()) << row.arguments.joinIntoString (" ");
    }
}

} // namespace
} // namespace launcher
