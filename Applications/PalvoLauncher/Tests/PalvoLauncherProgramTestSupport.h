#pragma once

// What the program's tests share: the program with its protected steps within reach, the message
// loop run until a condition holds, and the console's configuration written before a start.

#include "PalvoLauncherProgram.h"
#include "PalvoLauncherUIService.h"
#include "PalvoLauncherUIServiceSettings.h"

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Tests/FreePort.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace launcher::test
{

/** A program of a test: 9.1.8 of branch 9.1 (the launcher's own numbers), under a name of its own
    so that its data folder is new. */
class VersionedTestProgram : public zek::Program
{
public:
    VersionedTestProgram()
        : Program ("PalvoConsoleTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "9.1")
    {
        softwareVersion.set (getProgramName(), "9.1", 9, 1, 8, "0123456789");
    }
};

/** The program with its library steps, start and stop within reach of the tests. */
class ProgramWithLibrarySteps : public PalvoLauncherProgram
{
public:
    using PalvoLauncherProgram::registerLibraries;
    using PalvoLauncherProgram::unregisterLibraries;

    bool startForTest (const juce::String& commandLine)    { return start (commandLine); }
    int stopForTest()                                      { return stop(); }

    using PalvoLauncherProgram::registerAsRunning;
    using PalvoLauncherProgram::unregisterAsRunning;

    /** The program's own services, then those a test added (a client of a peer of its own), so
        that what a connection brings for them reaches them. */
    zek::Service* findService (const juce::String& name) override
    {
        if (auto* own = PalvoLauncherProgram::findService (name))
            return own;

        return zek::Program::findService (name);
    }
};

/** The object model with the program's libraries and the program (not started); the console's
    configuration that a test writes is removed at the end, and a console still running is stopped. */
class ProgramConsoleTest : public ::testing::Test
{
protected:
    ProgramConsoleTest()
    {
        program.registerLibraries (zek::initializeObjectModel());
        consoleConfiguration = program.getConfigurationFile ("userinterface");
    }

    ~ProgramConsoleTest() override
    {
        if (program.uiService.isRunning())
            program.uiService.stop (5000);

        consoleConfiguration.deleteFile();
        auto& topLevel = *zek::TopLevelLibrary::getInstance();
        topLevel.resetDefaultObjects();
        program.unregisterLibraries (topLevel);
        zek::shutdownObjectModel();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ProgramWithLibrarySteps program;
    PalvoLauncherUIService& service = program.uiService;
    juce::File consoleConfiguration;
};


/** Runs the message loop (the console's timer among what it delivers) until condition holds, for
    at most timeoutMs; true when it held. Message thread. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Writes the console's configuration to file (the program's "userinterface" one): the declared
    defaults with what adjust changes. The class "PalvoLauncherUIServiceSettings" must be registered. */
inline bool writeConsoleSettings (const juce::File& file, const std::function<void (PalvoLauncherUIServiceSettings&)>& adjust)
{
    auto* settingsClass = zek::findClass ("PalvoLauncherUIServiceSettings");

    if (settingsClass == nullptr)
        return false;

    std::unique_ptr<zek::Object> made (settingsClass->createObject());
    auto* settings = dynamic_cast<PalvoLauncherUIServiceSettings*> (made.get());

    if (settings == nullptr)
        return false;

    adjust (*settings);
    zek::ExecutionContext context;
    const auto state = zek::Object::exportState (*settings, true, true);
    return state != nullptr && file.getParentDirectory().createDirectory() && state->writeToFile (context, file);
}

/** Writes the console's configuration to file for a console on loopback: it listens on 127.0.0.1
    for presence on presencePort and engine announcements on enginePort, and reaches launchers on
    tcpPort; adjust, when given, changes what else the test needs. */
inline bool writeLoopbackConsoleSettings (const juce::File& file, int presencePort, int enginePort, int tcpPort,
                                          const std::function<void (PalvoLauncherUIServiceSettings&)>& adjust = {})
{
    return writeConsoleSettings (file, [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.listeningAdapter.setValue ("127.0.0.1", zek::Notify::no);
        settings.listeningBroadcastPort.setValue (presencePort, zek::Notify::no);
        settings.listeningApplicationServerBroadcastPort.setValue (enginePort, zek::Notify::no);
        settings.serverConnectionPort.setValue (tcpPort, zek::Notify::no);

        if (adjust)
            adjust (settings);
    });
}

/** A UDP port free on 127.0.0.1 at the time of asking. */
inline int findFreeUdpPort()
{
    return zek::test::findFreePort();
}

/** True once something accepts connections on address:port, within timeoutMs. */
inline bool waitUntilAccepting (const juce::String& address, int port, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        juce::StreamingSocket socket;

        if (socket.connect (address, port, 100))
            return true;

        juce::Thread::sleep (50);
    }

    return false;
}

} // namespace launcher::test
