#pragma once

// What the rendering service's tests share: a data folder of their own, an engine program that
// loads and saves the configurations there, and a caller-driven service reporting into a text.

#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "Zek/Core/StandardOutputExecutionContextView.h"
#include "Zek/Network/Tests/FreePort.h"

#include <cstdlib>
#include <optional>
#include <sstream>

namespace palvo::enginetest
{

/** Points the per-user application-data folder (JUCE's "~/.config": HOME, and XDG_CONFIG_HOME for
    what reads it) at a new temporary folder for the lifetime of the object, so that nothing of the
    user's own is read or written; the folder is deleted afterwards and the variables put back. */
class ScopedDataFolder
{
public:
    ScopedDataFolder()
        : folder (juce::File::createTempFile ("RenderingServiceData"))
    {
        folder.getChildFile (".config").createDirectory();
        home.point (folder.getFullPathName());
        configHome.point (folder.getChildFile (".config").getFullPathName());
    }

    ~ScopedDataFolder()
    {
        configHome.restore();
        home.restore();
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept    { return folder; }

    ScopedDataFolder (const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator= (const ScopedDataFolder&) = delete;

private:
    /** One environment variable, put back as it was. */
    struct Variable
    {
        const char* name;
        std::optional<std::string> previous;

        void point (const juce::String& value)
        {
            if (const auto* previousValue = std::getenv (name))
                previous = std::string (previousValue);

            ::setenv (name, value.toRawUTF8(), 1);
        }

        void restore()
        {
            if (previous.has_value())
                ::setenv (name, previous->c_str(), 1);
            else
                ::unsetenv (name);
        }
    };

    const juce::File folder;
    Variable home { "HOME", {} }, configHome { "XDG_CONFIG_HOME", {} };
};

/** The SDK's object model, a private data folder and the process's program (an engine program), with
    helpers for the configuration files and a caller-driven service whose reports are kept. */
class RenderingServiceTest : public EngineModelTest
{
protected:
    RenderingServiceTest()
    {
        // Never the user's own files: a test that would reach them stops here.
        if (! program.getConfigurationFile ("Engine").isAChildOf (dataFolder.getFolder()))
        {
            ADD_FAILURE() << "The configurations are not in the test's folder";
            std::abort();
        }
    }

    ~RenderingServiceTest() override
    {
        services.clear();
    }

    /** The file the program reads and writes for a configuration name. */
    juce::File getConfigurationFile (const juce::String& name) const
    {
        return program.getConfigurationFile (name);
    }

    /** Writes text as the configuration name of the running version. */
    void writeConfiguration (const juce::String& name, const juce::String& text)
    {
        auto file = getConfigurationFile (name);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    /** Saves object as the configuration name, as the service would. */
    void saveConfiguration (const juce::String& name, const zek::Object& object)
    {
        zek::ExecutionContext context;
        ASSERT_TRUE (program.saveConfiguration (context, name, object));
    }

    /** A new service named "rendering" (caller-driven unless told otherwise) whose reports go into
        getOutput(). It lives until the test ends, or until destroyService. */
    RenderingService& makeService (bool callerDriven = true, const juce::File& projectFile = {})
    {
        auto& entry = services.emplace_back (std::make_unique<ServiceEntry> (callerDriven, projectFile, output));
        return entry->service;
    }

    /** Stops and deletes the service (made by makeService). */
    void destroyService (RenderingService& service)
    {
        services.erase (std::remove_if (services.begin(), services.end(),
                                        [&] (const auto& entry) { return &entry->service == &service; }),
                        services.end());
    }

    /** Stops and deletes every service made by makeService: a fixture whose classes the services'
        messages name calls it before those classes go, so that no message still queued meets a class
        already removed. */
    void destroyServices()
    {
        services.clear();
    }

    /** Starts service with the calling thread as its current one (as a caller-driven program does). */
    static bool startCallerDriven (RenderingService& service)
    {
        const zek::Service::ScopedCurrent current (&service);
        return service.start();
    }

    /** Stops service with the calling thread as its current one. */
    static void stopCallerDriven (RenderingService& service)
    {
        const zek::Service::ScopedCurrent current (&service);
        service.stop (20000);
    }

    /** Everything the services made by makeService reported so far. */
    juce::String getOutput() const     { return juce::String (output.str()); }
    void clearOutput()                  { output.str ({}); }

    ScopedDataFolder dataFolder;
    PalvoProgram program { "RenderingServiceTest", "test" };

private:
    struct ServiceEntry
    {
        ServiceEntry (bool callerDriven, const juce::File& projectFile, std::ostream& stream)
            : service ("rendering", { callerDriven, projectFile })
        {
            service.getExecutionContext().addView (std::make_unique<zek::StandardOutputExecutionContextView> (stream));
        }

        ~ServiceEntry()
        {
            if (service.getEngine() != nullptr || service.getDataRootDirectory() != nullptr)
                stopCallerDriven (service);
        }

        RenderingService service;
    };

    std::ostringstream output;
    std::vector<std::unique_ptr<ServiceEntry>> services;
};

/** Starts the engine server of a started service (on the calling thread, its current service) on
    ip:port; its announcements go to free ports, so that tests running at once never hear them. */
inline bool startEngineServerOn (RenderingService& service, const juce::String& ip, int port)
{
    auto& network = service.getEngine()->configuration.network;
    network.address.localIp.set (ip);
    network.address.localPort.setValue (port);
    auto& server = service.getEngine()->server;
    server.serverAnnouncementTarget = zek::test::findFreePort();
    server.consoleAnnouncementTarget = zek::test::findFreePort();
    return server.start (service.getExecutionContext());
}

} // namespace palvo::enginetest
