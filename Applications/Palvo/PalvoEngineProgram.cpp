#include "PalvoEngineProgram.h"

#include "native/XDisplay.h"

#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "Zek/Core/Library.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <iostream>

#include "PalvoCommit.h"

namespace palvo
{

namespace
{
    std::atomic<bool> stopRequested { false };
    static_assert (std::atomic<bool>::is_always_lock_free, "set from a signal handler");

    extern "C" void requestStop (int)
    {
        stopRequested.store (true);
    }

    /** Strict dotted IPv4: four decimal numbers from 0 to 255, no sign, no spaces. */
    bool isIPv4Address (const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens (text, ".", {});

        if (parts.size() != 4)
            return false;

        for (auto& part : parts)
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
                return false;

        return true;
    }

    /** The first IPv4 address that text names ("127.0.0.1" of "Connection 127.0.0.1:4000 ended"),
        or an empty text. */
    juce::String findIPv4Address (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            auto end = p;

            while (! end.isEmpty() && (juce::CharacterFunctions::isDigit (*end) || *end == '.'))
                ++end;

            if (end == p)
            {
                ++p;
                continue;
            }

            // A run of digits and dots, as a sentence may end it.
            const auto run = juce::String (p, end).trimCharactersAtEnd (".");

            if (isIPv4Address (run))
                return run;

            p = end;
        }

        return {};
    }

    /** Writes the service's errors to standard error: an operator who starts the program by hand
        sees why it ended. */
    class ErrorsToStandardErrorView : public zek::ExecutionContextView
    {
    public:
        void error (const juce::String& text) override
        {
            std::cerr << PalvoEngineProgram::programName << ": " << text << std::endl;
        }
    };
}

//==============================================================================
/** The rendering service of this program: the command line's server address is taken out of the
    engine's configuration again before the service saves it. */
class PalvoEngineProgram::EngineService : public RenderingService
{
public:
    EngineService (PalvoEngineProgram& p, const juce::String& name, const Options& o)
        : RenderingService (name, o), program (p) {}

protected:
    bool shouldEndStartUp() const override
    {
        // Asked by a signal, or by the program's stop (on its own thread the service is stopped
        // from the main thread, which quits once the signal came).
        return isStopRequested() || isStopping();
    }

    void shutdown() override
    {
        if (auto* engine = getEngine())
            program.putStoredAddressBack (*engine);

        RenderingService::shutdown();
    }

private:
    PalvoEngineProgram& program;
};

//==============================================================================
/** On the message thread: turns a stop signal into a quit of the application, steps a caller-driven
    service frame by frame, and ends the program when a service on its own thread ended by itself
    (its initialise failed). */
class PalvoEngineProgram::Driver : private juce::Timer
{
public:
    Driver (PalvoEngineProgram& p, bool callerDriven)
        : program (p), stepping (callerDriven)
    {
        startTimer (stepping ? 1 : 20);
    }

    ~Driver() override
    {
        stopTimer();
    }

private:
    PalvoEngineProgram& program;
    const bool stepping;
    bool quitting = false;

    void timerCallback() override
    {
        if (quitting)
            return;

        if (isStopRequested())
        {
            quit();
            return;
        }

        auto* service = program.getRenderingService();

        if (service == nullptr)
            return;

        if (stepping)
        {
            // Each update waits out the rest of its frame: the frame rate paces this loop.
            const zek::Service::ScopedCurrent current (service);

            if (! service->update())
                quit();
        }
        else if (! service->isRunning() && ! service->isStopping())
        {
            program.serviceEnded();
            quit();
        }
    }

    void quit()
    {
        quitting = true;
        stopTimer();
        juce::JUCEApplicationBase::quit();
    }
};

//==============================================================================
bool PalvoEngineProgram::parseCommandLine (const juce::StringArray& arguments, Options& result, juce::String& error)
{
    Options parsed;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (i == 0 && ! argument.startsWith ("-") && argument.isNotEmpty())
        {
            parsed.project = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
            continue;
        }

        if (argument != "--address" && argument != "--port")
        {
            error = "unknown option " + argument.substring (0, 100).quoted();
            return false;
        }

        if (i + 1 >= arguments.size())
        {
            error = argument + " needs a value";
            return false;
        }

        const auto value = arguments[++i];

        if (argument == "--address")
        {
            if (! isIPv4Address (value))
            {
                error = "--address needs an IPv4 address, not " + value.substring (0, 100).quoted();
                return false;
            }

            parsed.address = value;
        }
        else
        {
            if (value.isEmpty() || value.length() > 5 || ! value.containsOnly ("0123456789")
                || value.getIntValue() < 1 || value.getIntValue() > 65535)
            {
                error = "--port needs a port from 1 to 65535, not " + value.substring (0, 100).quoted();
                return false;
            }

            parsed.port = value.getIntValue();
        }
    }

    result = parsed;
    return true;
}

void PalvoEngineProgram::catchStopSignals()
{
    // The handlers stay for the whole run: a stop asked while the program shuts down (the launcher
    // asks again) must not cut its saving short.
    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);
}

bool PalvoEngineProgram::isStopRequested() noexcept
{
    return stopRequested.load();
}

PalvoEngineProgram::PalvoEngineProgram (Options o)
    : PalvoProgram (programName, branchName), options (std::move (o))
{
    // JUCE's message manager, made before the program, has put its own SIGINT handler in place.
    catchStopSignals();
    softwareVersion.set (programName, branchName, 9, 1, 8, getBuildCommit());
}

PalvoEngineProgram::~PalvoEngineProgram()
{
    driver.reset();
}

juce::String PalvoEngineProgram::getBuildCommit()
{
    return PALVO_COMMIT;
}

bool PalvoEngineProgram::isDisplayReachable()
{
    return native::canOpenXDisplay();
}

//==============================================================================
bool PalvoEngineProgram::start (const juce::String&)
{
    // Before anything can connect. The copy runs under the debug output's lock, one line at a time;
    // the log view only queues the line for the logger thread. A line that names a peer's address
    // is that peer's fault, which anyone can cause as often as they like: it is logged once per
    // address and interval, with the count of those held back.
    if (auto view = createLogView ("Diagnostics"))
    {
        diagnosticsLog = std::make_unique<zek::ExecutionContext>();
        diagnosticsLog->addView (std::move (view));
        peerFaultsLog.setTarget (diagnosticsLog.get());

        diagnosticsCopy = std::make_unique<zek::ScopedDebugOutputCopy> ([this] (const juce::String& line)
        {
            const auto peer = findIPv4Address (line);

            if (peer.isEmpty())
                diagnosticsLog->logWarning (line);
            else
                peerFaultsLog.logAbout (peer, line);
        });
    }

    const auto callerDriven = ! isDisplayReachable();
    getExecutionContext().information (callerDriven ? "No X display: the engine renders off-screen on the main thread"
                                                    : "The engine runs on its own thread with its windows");

    // A stop asked while the program started (its libraries load first) ends the start here: the
    // driver quits at its first turn, and nothing more is made or written.
    if (! isStopRequested())
        if (auto* topLevel = zek::TopLevelLibrary::getInstance())
            loadPlugins (*topLevel);

    if (isStopRequested())
    {
        getExecutionContext().information ("Asked to stop while starting: the rendering service is not started");
        driver = std::make_unique<Driver> (*this, callerDriven);
        return true;
    }

    auto& service = createRenderingService (options.project, callerDriven, true);
    service.getExecutionContext().addView (std::make_unique<ErrorsToStandardErrorView>());

    // A stop asked while the service starts ends its start-up at the next step (see EngineService).
    if (! startRenderingService (! callerDriven))
    {
        initialiseFailed = true;
        return false;
    }

    driver = std::make_unique<Driver> (*this, callerDriven);
    return true;
}

int PalvoEngineProgram::stop()
{
    driver.reset();
    stopServices();

    // The services' faults up to their end are in; the log is closed before the logger thread ends.
    diagnosticsCopy.reset();
    peerFaultsLog.setTarget (nullptr);
    diagnosticsLog.reset();
    return initialiseFailed ? 1 : 0;
}

void PalvoEngineProgram::serviceEnded()
{
    // A service thread ends by itself only when its initialise failed.
    initialiseFailed = true;
}

std::unique_ptr<RenderingService> PalvoEngineProgram::makeRenderingService (const juce::String& name, const RenderingService::Options& serviceOptions)
{
    return std::make_unique<EngineService> (*this, name, serviceOptions);
}

void PalvoEngineProgram::engineConfigurationLoaded (RenderingService&, RenderingEngine& engine)
{
    if (options.address.isEmpty() && options.port == 0)
        return;

    auto& address = engine.configuration.network.address;
    storedAddress = address.localIp.get();
    storedPort = address.localPort.getValue();
    addressReplaced = true;

    if (options.address.isNotEmpty())
        address.localIp.setValue (options.address, zek::Notify::no);

    if (options.port != 0)
        address.localPort.setValue (options.port, zek::Notify::no);
}

void PalvoEngineProgram::putStoredAddressBack (RenderingEngine& engine)
{
    if (! addressReplaced)
        return;

    addressReplaced = false;
    auto& address = engine.configuration.network.address;

    // An address changed while running is the operator's: it is kept.
    const auto ip = options.address.isNotEmpty() ? options.address : storedAddress;
    const auto port = options.port != 0 ? options.port : storedPort;

    if (address.localIp.get() == ip && address.localPort.getValue() == port)
    {
        address.localIp.setValue (storedAddress, zek::Notify::no);
        address.localPort.setValue (storedPort, zek::Notify::no);
    }
}

} // namespace palvo
