#pragma once

// The launcher program run as a real child process, and a console's side in the test process that
// talks to it over TCP on 127.0.0.1: what the acceptance tests of the launcher need.
//
// The child gets a home folder of its own (its configuration, its logs and its install folder are
// all inside it), ports chosen by the test, and presence records sent to 127.0.0.1 only. It is
// killed when the harness goes, whatever the test's outcome.

#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/Tests/LauncherProgramSpawn.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Launcher/Tests/StubEngine.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#ifndef PALVO_LAUNCHER_EXECUTABLE
 #error "the tests need the path of the PalvoLauncher executable"
#endif

namespace launcher::endtoend
{

using test::findFreeTcpPort;

/** A custom command of the launcher's settings. */
struct CommandSetting
{
    juce::String name, command, arguments;
};

inline int getOnlyChildProcess (int pid);

/** The PID namespace process pid runs in ("pid:[...]"), empty when the process is gone. */
inline std::string readPidNamespace (int pid)
{
    std::error_code error;
    const auto link = pid > 0 ? std::filesystem::read_symlink ("/proc/" + std::to_string (pid) + "/ns/pid", error)
                              : std::filesystem::path();
    return error ? std::string() : link.string();
}

//==============================================================================
/**
    One run of the PalvoLauncher program. The settings are written into the configuration file the
    program reads at start-up (in its per-user data folder below the home folder), the options give
    the address, the ports and the presence target again, as an operator would.
*/
class LauncherProcess
{
public:
    LauncherProcess()
        : engineName (test::makeEngineName())
    {
        presence.bindToPort (0, "127.0.0.1");
        tcpPort = findFreeTcpPort();
    }

    ~LauncherProcess()
    {
        kill (SIGKILL);
        killEngines();

        // In the ThreadSanitizer build the program reports what it finds on its error output: a
        // race in the launcher fails the test that ran it, as one in the test program does.
        const auto output = getOutput();
        EXPECT_FALSE (output.contains ("WARNING: ThreadSanitizer")) << output.getLastCharacters (8000);
    }

    juce::File getHome() const              { return home.get(); }
    juce::File getInstallFolder() const     { return home.get().getChildFile ("Palvo"); }
    juce::File getDataFolder() const        { return home.get().getChildFile (".config/Palvo Launcher"); }
    juce::File getOutputFile() const        { return home.get().getChildFile ("launcher-output.txt"); }
    juce::String getOutput() const          { return getOutputFile().loadFileAsString(); }
    int getPresencePort() const             { return presence.getBoundPort(); }
    /** Where the presence records go: presenceTarget when set, else the port of receivePresence. */
    int getPresenceTarget() const           { return presenceTarget != 0 ? presenceTarget : getPresencePort(); }

    /** Writes the launcher's configuration: the install folder and the engine of this run, and what
        the test chose. Call before start. */
    bool writeSettings()
    {
        ProgramLauncher launcher;
        auto& settings = launcher.settings;
        settings.folder.setFile (getInstallFolder(), zek::Notify::no);
        settings.executableName.setValue (engineName, zek::Notify::no);
        settings.serverAddress.localIp.setValue (juce::String (spawnOptions.address), zek::Notify::no);
        settings.serverAddress.localPort.setValue (tcpPort, zek::Notify::no);
        settings.broadcastPort.setValue (getPresenceTarget(), zek::Notify::no);
        settings.launchCurrentVersionAtBoot.setValue (false, zek::Notify::no);
        settings.autoRestartCurrentVersion.setValue (autoRestart, zek::Notify::no);
        settings.allowedNetworks.setValue (allowedNetworks, zek::Notify::no);

        for (auto& c : commands)
        {
            auto* command = new CustomCommand();
            command->name.setValue (c.name, zek::Notify::no);
            command->command.setValue (c.command, zek::Notify::no);
            command->arguments.setValue (c.arguments, zek::Notify::no);
            settings.customCommands.append (command, false);
        }

        zek::ExecutionContext context;
        const auto file = getDataFolder().getChildFile ("configs/launcher_9_1_8.configuration");
        return file.getParentDirectory().createDirectory() && launcher.createConfigurationState()->writeToFile (context, file);
    }

    /** Writes the settings, starts the program and waits until it accepts connections. The port
        chosen may be taken between its choice and the launcher's bind (by another test's outgoing
        connection): the launcher then says so, and it is started again on another port. */
    bool start (int timeoutMs = 15000)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (! writeSettings() || ! getInstallFolder().createDirectory())
                return false;

            pid = test::spawnLauncherProgram (PALVO_LAUNCHER_EXECUTABLE, tcpPort, getPresenceTarget(), getHome(),
                                              getOutputFile().getFullPathName().toStdString(), spawnOptions);

            if (pid == 0)
                return false;

            if (waitUntilListening (timeoutMs))
                return true;

            if (! isRunning() || ! getOutput().contains (getPortTakenText()))
                return false;

            kill (SIGKILL);
            tcpPort = findFreeTcpPort();
        }

        return false;
    }

    /** Starts the program again after it ended, as a machine's boot does: with the configuration it
        saved itself (what it installed and made current stays), on the same port. True once it
        accepts connections. */
    bool restart (int timeoutMs = 15000)
    {
        if (isRunning())
            return false;

        pid = test::spawnLauncherProgram (PALVO_LAUNCHER_EXECUTABLE, tcpPort, getPresenceTarget(), getHome(),
                                          getOutputFile().getFullPathName().toStdString(), spawnOptions);
        return pid != 0 && waitUntilListening (timeoutMs);
    }

    /** True once a TCP connection to the launcher's port succeeds (false when the process ended or
        could not listen on its port). */
    bool waitUntilListening (int timeoutMs)
    {
        const auto portTaken = getPortTakenText();
        const juce::String address (spawnOptions.address);

        return test::waitUntil ([this, &portTaken, &address]
        {
            if (! isRunning() || getOutput().contains (portTaken))
                return true;

            juce::StreamingSocket probe;
            return probe.connect (address, tcpPort, 100);
        }, timeoutMs) && isRunning() && ! getOutput().contains (portTaken);
    }

    bool isRunning()
    {
        if (pid <= 0)
            return false;

        int status = 0;

        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            exitStatus = status;
            pid = 0;
            return false;
        }

        return true;
    }

    /** Sends the signal and waits up to timeoutMs for the end: true when the process ended. */
    bool kill (int signal, int timeoutMs = 10000)
    {
        if (pid <= 0)
            return true;

        ::kill (pid, signal);
        return test::waitUntil ([this] { return ! isRunning(); }, timeoutMs);
    }

    /** What waitpid told of the end of the process (valid once it ended). */
    int exitStatus = 0;

    int getPid() const noexcept     { return pid; }

    /** A line of /proc/<pid>/status ("VmRSS", "Threads", ...) as a number, -1 when not found. */
    juce::int64 readStatusValue (const juce::String& key) const     { return test::readProcessStatusValue (pid, key); }

    /** The processor time the process used, in clock ticks (user and system). */
    juce::int64 readCpuTicks() const        { return test::readProcessCpuTicks (pid); }

    /** Engine processes of this run (by the engine's name). A launcher in namespaces of its own
        has its engines in its PID namespace only (other tests may run an engine of the same name),
        and none once it is gone, for its namespace's processes die with it. */
    std::vector<int> getEngines() const
    {
        auto found = findProcessesByName (engineName);

        if (spawnOptions.hostName.empty())
            return found;

        const auto own = readPidNamespace (getOnlyChildProcess (pid));
        std::vector<int> inside;

        for (auto engine : found)
            if (! own.empty() && readPidNamespace (engine) == own)
                inside.push_back (engine);

        return inside;
    }

    void killEngines()
    {
        for (auto engine : getEngines())
        {
            ::kill (-engine, SIGKILL);
            ::kill (engine, SIGKILL);
        }
    }

    /** Up to timeoutMs for a presence record: true when one came (senderPort receives the port
        it came from). */
    bool receivePresence (int timeoutMs, int* senderPortOut = nullptr)
    {
        if (presence.waitUntilReady (true, timeoutMs) != 1)
            return false;

        char buffer[4096];
        juce::String sender;
        int senderPort = 0;
        const auto received = presence.read (buffer, (int) sizeof (buffer), false, sender, senderPort) > 0;

        if (senderPortOut != nullptr)
            *senderPortOut = senderPort;

        return received;
    }

    test::TemporaryFolder home;
    juce::String engineName;
    juce::String allowedNetworks;
    bool autoRestart = false;
    std::vector<CommandSetting> commands;
    int tcpPort = 0;
    /** The address, console and namespaces of the run (set before start). */
    test::LauncherSpawnOptions spawnOptions;
    /** A UDP port on 127.0.0.1 of the test's for the presence records (0: this object's own). */
    int presenceTarget = 0;

private:
    juce::String getPortTakenText() const
    {
        return "Could not start server on: " + juce::String (spawnOptions.address) + ":" + juce::String (tcpPort);
    }

    juce::DatagramSocket presence;
    pid_t pid = 0;
};

//==============================================================================
/** A zip made in memory, one entry per (name, content): the zip tool will not store names such as
    "../evil". */
inline juce::MemoryBlock makeZipInMemory (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;

    for (auto& [name, content] : entries)
        builder.addEntry (new juce::MemoryInputStream (content.toRawUTF8(), content.getNumBytesAsUTF8(), true), 0, name,
                          juce::Time::getCurrentTime());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** Makes buffer hold the bytes of block. */
inline void setContent (zek::UInt8Buffer& buffer, const juce::MemoryBlock& block)
{
    buffer.setNumElements (block.getSize(), false);
    std::memcpy (buffer.getElements(), block.getData(), block.getSize());
}

/** An install file made with the zip tool: the engine script under a root folder named like the
    zip. Each run of the engine appends a line to runs.txt beside it, then it stays up. */
/** The one child of process pid (as /proc lists it), or 0 when it has none or several: the
    program that unshare runs for a launcher in namespaces of its own. */
inline int getOnlyChildProcess (int pid)
{
    if (pid <= 0)
        return 0;

    std::vector<int> children;
    std::error_code error;

    for (const auto& entry : std::filesystem::directory_iterator ("/proc", error))
    {
        // Processes only: "self" and "thread-self" name the reader again.
        const auto name = entry.path().filename().string();

        if (name.empty() || name.find_first_not_of ("0123456789") != std::string::npos)
            continue;

        // "pid (name) state ppid ...": the name may hold spaces, the fields after it do not. Read as
        // a stream: /proc gives its files no size.
        std::ifstream in (entry.path() / "stat");
        std::string line;

        if (! in || ! std::getline (in, line) || line.rfind (')') == std::string::npos)
            continue;

        std::istringstream fields (line.substr (line.rfind (')') + 1));
        std::string state;
        int parent = 0;

        if (fields >> state >> parent && parent == pid)
            children.push_back (std::atoi (name.c_str()));
    }

    return children.size() == 1 ? children.front() : 0;
}

inline juce::File makeInstallZip (const juce::File& workFolder, const juce::String& versionText, const juce::String& engineName)
{
    const auto source = workFolder.getChildFile ("source");
    const auto script = source.getChildFile (versionText).getChildFile (engineName);
    script.getParentDirectory().createDirectory();
    script.replaceWithText ("#!/bin/sh\n"
                            "echo run >> \"${0%/*}/runs.txt\"\n"
                            "trap 'kill $!; exit 0' TERM\n"
                            "sleep 30 &\n"
                            "wait\n", false, false, "\n");
    script.setExecutePermission (true);

    const auto zip = workFolder.getChildFile (versionText + ".zip");
    const auto command = "cd '" + source.getFullPathName() + "' && zip -qr '" + zip.getFullPathName() + "' '" + versionText + "'";
    return std::system (command.toRawUTF8()) == 0 ? zip : juce::File();
}

/** The console's service in the test process: its space "launcher" mirrors the launcher's. */
class EndToEndConsole : public zek::Service
{
public:
    EndToEndConsole() : zek::Service ("console")
    {
        space.setParent (this);
        space.name.setValue ("launcher", zek::Notify::no);
        space.setOwnerService (this);
    }

    ~EndToEndConsole() override     { stop (5000); }

    zek::ObjectSpace space;
};

class EndToEndConsoleClass : public zek::CppClassOf<EndToEndConsole, EndToEndConsoleClass>
{
public:
    EndToEndConsoleClass() : CppClassOf ({ "Service", true, {}, { ZEK_VARIABLE (EndToEndConsole, space, "ObjectSpace", false) } }) {}
};

/** A console's service whose tree holds one launcher client (which mirrors into its own space). */
class EndToEndClientConsole : public zek::Service
{
public:
    EndToEndClientConsole() : zek::Service ("console")      { client.setParent (this); }

    ~EndToEndClientConsole() override
    {
        stop (5000);
        client.disconnect();
    }

    LauncherClient client;
};

class EndToEndClientConsoleClass : public zek::CppClassOf<EndToEndClientConsole, EndToEndClientConsoleClass>
{
public:
    EndToEndClientConsoleClass() : CppClassOf ({ "Service", true }) {}
};

class EndToEndTestLibrary : public zek::Library
{
public:
    EndToEndTestLibrary()
    {
        addClass<EndToEndConsoleClass> ("EndToEndConsole");
        addClass<EndToEndClientConsoleClass> ("EndToEndClientConsole");
    }

    juce::String getLibraryName() const override    { return "LauncherEndToEndTests"; }
};

/** Hands the client connection's frames to its decoding, as a console does. */
struct DecodingListener : public zek::NetworkConnectionListener
{
    void messageReceived (zek::NetworkConnection& connection, juce::MemoryBlock& block) override
    {
        if (auto* c = dynamic_cast<zek::MessageNetworkConnection*> (&connection))
            c->processReceivedData (block);
    }
};

/**
    A console connected to one launcher: blocking remote calls to its service "launcher" and a
    mirror of its space. The test's thread acts as the console service's thread.
*/
class ConsoleSide
{
public:
    ConsoleSide()
    {
        program.addService (console);
    }

    ~ConsoleSide()
    {
        client.stop (4000);
        client.connection.setListener (nullptr);
        program.removeService (console);
    }

    bool connect (int port, int timeoutMs = 10000)
    {
        client.connection.setListener (&decoding);
        client.connect (zek::HostIdentifier ("127.0.0.1"), zek::NetworkAddress ("127.0.0.1", port));
        return client.waitUntilConnected (timeoutMs * test::waitScale);
    }

    zek::MessageProcessor& getLauncher()    { return *client.connection.getMessageProcessor ("console", "launcher"); }

    /** Sends the call and waits for its answer: "<state>: <message>", or "no answer". */
    juce::String call (zek::RemoteCall& remoteCall, int timeoutMs = 15000)
    {
        auto* result = zek::callRemoteBlocking (getLauncher(), remoteCall, timeoutMs * test::waitScale);
        auto* status = dynamic_cast<zek::SuccessStatus*> (result);
        juce::String text = "no answer";

        if (status != nullptr)
            text = juce::String (status->isError() ? "error" : status->isWarning() ? "warning" : "success")
                     + ": " + status->getMessage();

        if (result != nullptr)
            result->destroy();

        return text;
    }

    bool mirror (int timeoutMs = 10000)
    {
        return zek::requestMirroringBlocking (console.space, "launcher", getLauncher(), timeoutMs * test::waitScale);
    }

    /** The mirrored launcher, or null. */
    ProgramLauncher* getMirror() const      { return dynamic_cast<ProgramLauncher*> (console.space.getRoot()); }

    /** Runs the console's loop (the mirroring arrives there) until condition holds. */
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        return console.waitUntil ("the launcher's state", condition, timeoutMs);
    }

    /** The mirrored task whose name starts with prefix, or null. */
    zek::Task* findTask (const juce::String& prefix) const
    {
        if (auto* launcher = getMirror())
            for (int i = 0; i < launcher->tasks.getNumElements(); ++i)
                if (auto* task = launcher->tasks.getTypedElement (i))
                    if (task->name.get().startsWith (prefix))
                        return task;

        return nullptr;
    }

    zek::Program program { "LauncherEndToEndTests" };
    EndToEndConsole console;
    zek::NetworkClient client;
    const zek::Service::ScopedCurrent current { &console };

private:
    DecodingListener decoding;
};

//==============================================================================
/** The object model with the launcher's library and the console's class. */
class EndToEndTest : public test::LauncherModelTest
{
protected:
    EndToEndTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<EndToEndTestLibrary>());
    }

    ~EndToEndTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LauncherEndToEndTests");
        }
    }

    static juce::String answerPrefix()      { return juce::SystemStats::getComputerName() + ": "; }

    /** Starts the launcher program, connects the console to it and mirrors its launcher. */
    static void startAndMirror (LauncherProcess& process, ConsoleSide& console)
    {
        ASSERT_TRUE (process.start()) << process.getOutput();
        ASSERT_TRUE (console.connect (process.tcpPort));
        ASSERT_TRUE (console.mirror()) << process.getOutput();
    }

    /** A stop call from the console, answered with success, then the engine gone from the
        machine and from the console's mirror. */
    static void stopEngineAndWait (ConsoleSide& console, LauncherProcess& process)
    {
        StopApplicationRemoteCall stop;
        EXPECT_EQ (console.call (stop), "success: ");
        EXPECT_TRUE (test::waitUntil ([&] { return process.getEngines().empty(); }, 5000));
        EXPECT_TRUE (console.waitUntil ([&] { return ! console.getMirror()->applicationRunning.getValue(); }));
    }

    /** The descriptors this process may open: the soft limit raised to the hard one. */
    static void raiseDescriptorLimit()
    {
        rlimit limit {};

        if (getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
        {
            limit.rlim_cur = limit.rlim_max;
            setrlimit (RLIMIT_NOFILE, &limit);
        }
    }
};

} // namespace launcher::endtoend
