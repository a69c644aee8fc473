#include "LauncherTool.h"

#include "Launcher/ExtractZipAndStartApplicationTask.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/SoftwareVersionDatabase.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/StartCommandLineTask.h"
#include "Launcher/UnzipBufferToFilesTask.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/NetworkDiscoverer.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Network/Service.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace launcher::tool
{

namespace
{
    constexpr int callTimeoutMs = 60000;
    constexpr int defaultConnectionTimeoutSeconds = 10;
    constexpr int defaultListenSeconds = 3;
    constexpr int defaultPresencePort = 777;

    // Wrong command line, and failures.
    constexpr int usageError = 2;
    constexpr int failure = 1;

    //==============================================================================
    /** The tool's service: it holds the launcher client and runs, on its thread, the jobs the tool
        posts, so that the client and its mirrored space are used on one thread only. */
    class ToolService : public zek::Service
    {
    public:
        ToolService() : zek::Service ("PalvoLauncherTool")
        {
            client.setParent (this);
        }

        ~ToolService() override
        {
            stop (5000);
            client.disconnect();
        }

        /** Runs job on the service's thread and waits for it; false when the service stopped first. */
        bool run (std::function<void()> job)
        {
            auto done = std::make_shared<juce::WaitableEvent>();

            {
                const std::lock_guard<std::mutex> guard (jobsLock);
                jobs.push_back ([job, done] { job(); done->signal(); });
            }

            wakeUp();

            while (! done->wait (50))
                if (! isRunning())
                    return false;

            return true;
        }

        LauncherClient client;

    protected:
        bool update (bool fromServiceLoop) override
        {
            // Jobs run only from the loop itself, never from inside a blocking call's wait.
            if (fromServiceLoop)
            {
                std::vector<std::function<void()>> due;

                {
                    const std::lock_guard<std::mutex> guard (jobsLock);
                    due.swap (jobs);
                }

                for (auto& job : due)
                    job();
            }

            return zek::Service::update (fromServiceLoop);
        }

        void shutdown() override
        {
            // The client's space and connection belong to this thread.
            client.disconnect();
            zek::Service::shutdown();
        }

    private:
        std::mutex jobsLock;
        std::vector<std::function<void()>> jobs;
    };

    //==============================================================================
    /** The command line after the command: positional arguments and --name value options. Options
        end at "--" (which is dropped) and, for a command whose last positional arguments are passed
        on as they are (the engine's arguments of start), at that command's last fixed positional
        argument: what follows it is positional whatever it looks like. */
    struct CommandLine
    {
        juce::StringArray positional;
        std::map<juce::String, juce::String> options;
        juce::String error;

        /** How many positional arguments command takes before the ones passed on as they are; -1
            when it passes none on. */
        static int getFixedPositionalCount (const juce::String& command)
        {
            return command == "start" ? 2 : -1;
        }

        explicit CommandLine (const juce::StringArray& arguments)
        {
            const auto fixed = getFixedPositionalCount (arguments[0]);
            bool optionsEnded = false;

            for (int i = 1; i < arguments.size(); ++i)
            {
                const auto& argument = arguments[i];

                if (optionsEnded || (fixed >= 0 && positional.size() >= fixed))
                {
                    positional.add (argument);
                }
                else if (argument == "--")
                {
                    optionsEnded = true;
                }
                else if (argument.startsWith ("--") && argument.length() > 2)
                {
                    if (i + 1 >= arguments.size())
                    {
                        error = "The option " + argument + " needs a value";
                        return;
                    }

                    options[argument.substring (2)] = arguments[++i];
                }
                else
                {
                    positional.add (argument);
                }
            }
        }

        /** The option as a whole number within [minimum, maximum], or fallback when absent; false
            (with error set) when it is present but not such a number. */
        bool getNumber (const juce::String& name, int minimum, int maximum, int fallback, int& result)
        {
            auto found = options.find (name);

            if (found == options.end())
            {
                result = fallback;
                return true;
            }

            const auto text = found->second.trim();

            if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 9
                || text.getIntValue() < minimum || text.getIntValue() > maximum)
            {
                error = "--" + name + " needs a number from " + juce::String (minimum) + " to " + juce::String (maximum);
                return false;
            }

            result = text.getIntValue();
            return true;
        }
    };

    /** Reads "host:port" (an IPv4 address or a host name, and a port from 1 to 65535). */
    bool parseHostAndPort (const juce::String& text, juce::String& host, int& port)
    {
        const auto colon = text.lastIndexOfChar (':');

        if (colon <= 0 || colon > 253)
            return false;

        const auto portText = text.substring (colon + 1);

        if (portText.isEmpty() || portText.length() > 5 || ! portText.containsOnly ("0123456789"))
            return false;

        host = text.substring (0, colon);
        port = portText.getIntValue();
        return port >= 1 && port <= 65535
            && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_");
    }

    /** The label ("us-en") of an enumeration's value. */
    juce::String getLabel (const zek::Enumeration& value)
    {
        if (auto* cls = value.getEnumerationClass())
        {
            const auto index = cls->findElementByValue ((juce::int32) value.getValue());

            if (index >= 0)
                return cls->getElementLabel (index, "us-en");
        }

        return value.toString();
    }

    /** A version argument names the current version: "current", or nothing. */
    bool namesCurrentVersion (const juce::String& text)
    {
        return text.isEmpty() || text == "current";
    }

    /** A version argument: "current" (or nothing) for the current version, which the tool reads
        from the launcher before the call goes out, else its text form. */
    bool readVersion (const juce::String& text, zek::SoftwareVersion& version, juce::String& error)
    {
        if (namesCurrentVersion (text))
            return true;

        if (parseVersionText (text, version))
            return true;

        error = "Not a version: " + text + " (expected program-branch-major.minor.revision, or current)";
        return false;
    }

    /** A folder zipped into a temporary file (deleted with the object). */
    class ZippedFolder
    {
    public:
        explicit ZippedFolder (const juce::File& folder)
            : file (juce::File::createTempFile (".zip"))
        {
            juce::ZipFile::Builder builder;

            for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
                builder.addFile (entry.getFile(), 9, entry.getFile().getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

            juce::FileOutputStream stream (file);
            ok = stream.openedOk() && builder.writeToStream (stream, nullptr);
        }

        ~ZippedFolder()     { file.deleteFile(); }

        juce::File file;
        bool ok = false;
    };

    //==============================================================================
    /** An engine argument as the launcher splits its arguments text: one holding blanks or nothing
        is quoted. */
    juce::String quoteArgument (const juce::String& argument)
    {
        return argument.isEmpty() || argument.containsAnyOf (" \t\r\n") ? argument.quoted() : argument;
    }

    /** The remote call of a command, filled from its arguments; null with error set when they do
        not make one, and usage set when that is a fault of the command line (not of a file).
        version is set to the call's version, when the call has one that the tool is to replace by
        the launcher's current version. */
    std::unique_ptr<LauncherServiceRemoteCall> makeCall (const juce::String& command, const juce::StringArray& arguments,
                                                         juce::String& error, bool& usage,
                                                         zek::SoftwareVersion*& currentVersionToRead)
    {
        usage = true;
        currentVersionToRead = nullptr;

        auto argument = [&] (int index) { return index < arguments.size() ? arguments[index] : juce::String(); };

        if (command == "stop")                          return std::make_unique<StopApplicationRemoteCall>();
        if (command == "reboot")                        return std::make_unique<RebootMachineRemoteCall>();
        if (command == "shutdown")                      return std::make_unique<ShutdownMachineRemoteCall>();
        if (command == "clear-launcher-configuration")  return std::make_unique<ClearLauncherConfigurationRemoteCall>();

        if (command == "start")
        {
            auto call = std::make_unique<StartApplicationRemoteCall>();

            if (! readVersion (argument (0), call->version, error))
                return {};

            if (namesCurrentVersion (argument (0)))
                currentVersionToRead = &call->version;

            juce::StringArray rest;

            for (int i = 1; i < arguments.size(); ++i)
                rest.add (quoteArgument (arguments[i]));

            call->arguments.setValue (rest.joinIntoString (" "), zek::Notify::no);
            return call;
        }

        if (command == "clear-configurations")
        {
            auto call = std::make_unique<ClearApplicationConfigurationsRemoteCall>();

            if (! readVersion (argument (0), call->version, error))
                return {};

            if (namesCurrentVersion (argument (0)))
                currentVersionToRead = &call->version;

            return call;
        }

        if (command == "uninstall")
        {
            auto call = std::make_unique<UninstallVersionRemoteCall>();

            if (argument (0).isEmpty() || argument (0) == "current")
            {
                error = "uninstall needs a version";
                return {};
            }

            return readVersion (argument (0), call->version, error) ? std::move (call) : nullptr;
        }

        if (command == "custom")
        {
            if (argument (0).isEmpty())
            {
                error = "custom needs the name of a custom command";
                return {};
            }

            auto call = std::make_unique<StartCustomCommandRemoteCall>();
            call->commandName.setValue (argument (0), zek::Notify::no);
            return call;
        }

        if (command == "install")
        {
            auto call = std::make_unique<InstallNewVersionRemoteCall>();
            const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argument (0)));

            if (argument (0).isEmpty())
            {
                error = "install needs an install file";
                return {};
            }

            // A file the launcher would store but never list could never be started or removed.
            if (const auto reason = SoftwareVersionDatabase::getUnlistedReason (file.getFileName()); reason.isNotEmpty())
            {
                error = "The launcher would never list " + file.getFileName() + ": " + reason;
                return {};
            }

            usage = false;
            return call->loadInstallFile (file, error) ? std::move (call) : nullptr;
        }

        if (command == "push-configurations")
        {
            auto call = std::make_unique<PushConfigurationsRemoteCall>();
            const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argument (0)));

            if (argument (0).isEmpty())
            {
                error = "push-configurations needs a folder or a zip file";
                return {};
            }

            usage = false;

            if (source.isDirectory())
            {
                ZippedFolder zipped (source);

                if (! zipped.ok)
                {
                    error = "Could not zip the folder " + source.getFullPathName();
                    return {};
                }

                return call->loadZipFile (zipped.file, error) ? std::move (call) : nullptr;
            }

            return call->loadZipFile (source, error) ? std::move (call) : nullptr;
        }

        error = "Unknown command: " + command;
        return {};
    }

    //==============================================================================
    int listLaunchers (CommandLine& line, std::ostream& out)
    {
        int port = 0, seconds = 0;

        if (! line.getNumber ("port", 1, 65535, defaultPresencePort, port)
            || ! line.getNumber ("seconds", 0, 3600, defaultListenSeconds, seconds))
        {
            out << line.error << "\n";
            return usageError;
        }

        const auto address = line.options.count ("address") ? line.options["address"] : juce::String ("0.0.0.0");
        zek::ExecutionContext context;
        zek::NetworkDiscoverer discoverer;

        if (! discoverer.bind (context, address, port))
        {
            out << "Could not listen on " << address << ":" << port << "\n";
            return failure;
        }

        juce::StringArray heard;
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        do
        {
            while (auto record = discoverer.receive (nullptr))
            {
                const auto text = record->hostName.get() + " " + record->address.toString() + " "
                                + record->getSoftwareVersion().toString();

                if (heard.addIfNotAlreadyThere (text))
                    out << text << std::endl;
            }

            juce::Thread::sleep (20);
        }
        while (juce::Time::getMillisecondCounterHiRes() < end);

        discoverer.unbind();
        out << heard.size() << (heard.size() == 1 ? " launcher" : " launchers") << " heard\n";
        return 0;
    }

    /** Connects the service's client to host:port and waits until condition holds on the service's
        thread (updating the client meanwhile); false after timeOutMs. */
    bool connectAndWait (ToolService& service, const juce::String& host, int port, int timeOutMs,
                         const std::function<bool (LauncherClient&)>& condition)
    {
        if (! service.run ([&] { service.client.connect (host, zek::NetworkAddress (host, port), port); }))
            return false;

        const auto end = juce::Time::getMillisecondCounterHiRes() + timeOutMs;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            bool holds = false;

            if (! service.run ([&]
                  {
                      service.client.notePresencePacket();
                      service.client.update (service.getExecutionContext());
                      holds = condition (service.client);
                  }))
                return false;

            if (holds)
                return true;

            juce::Thread::sleep (20);
        }

        return false;
    }

    int showLauncher (ToolService& service, const juce::String& host, int port, int timeOutMs, std::ostream& out)
    {
        const bool mirrored = connectAndWait (service, host, port, timeOutMs,
                                              [] (LauncherClient& c) { return c.getProgramLauncher() != nullptr; });

        if (! mirrored)
        {
            out << "No launcher answered on " << host << ":" << port << "\n";
            return failure;
        }

        service.run ([&]
        {
            auto& client = service.client;
            out << "launcher: " << host << ":" << port << "\n"
                << "launcherState: " << getLabel (client.launcherState) << "\n"
                << "applicationState: " << getLabel (client.applicationState) << "\n";

            if (auto* launcher = client.getProgramLauncher())
                // Read-only variables too: the host, the engine's state, the tasks and the status.
                if (auto state = zek::StateObjectExporter::objectToState (*launcher, zek::ObjectExporter::exportReadOnlyVariables
                                                                                         | zek::ObjectExporter::omitUids, true))
                    out << state->toText() << "\n";
        });

        return 0;
    }

    /** The uids of the mirrored launcher's tasks now, so that those made later can be told apart
        (uids are never given twice, while a new task may take the place in memory of one gone). */
    std::set<juce::uint64> getLauncherTasks (LauncherClient& client)
    {
        std::set<juce::uint64> tasks;

        if (auto* launcher = client.getProgramLauncher())
            for (int i = 0; i < launcher->tasks.getNumElements(); ++i)
                if (auto* task = launcher->tasks.getTypedElement (i))
                    tasks.insert (task->getUid());

        return tasks;
    }

    /** A task's outcome as the tool prints it: the launcher's machine, the task and its status. */
    juce::String describeTaskOutcome (ProgramLauncher& launcher, const zek::Task& task)
    {
        return launcher.hostName.get() + ": " + task.name.get() + ": " + task.status.getMessage();
    }

    /** Watches the mirrored launcher on the service's thread until check answers true (true), sets
        error, the mirror goes or the time-out passes (false, with the reason in error). check may
        call extend to push the time-out back (the work it waits for is still moving). */
    bool watchLauncher (ToolService& service, int timeOutMs, const juce::String& what,
                        const std::function<bool (ProgramLauncher&, juce::String& error, std::function<void()> extend)>& check,
                        juce::String& error)
    {
        auto end = juce::Time::getMillisecondCounterHiRes() + timeOutMs;
        const std::function<void()> extend = [&end, timeOutMs] { end = juce::Time::getMillisecondCounterHiRes() + timeOutMs; };
        bool done = false;

        while (! done && error.isEmpty())
        {
            if (juce::Time::getMillisecondCounterHiRes() >= end)
            {
                error = "the launcher did not " + what + " within " + juce::String (timeOutMs / 1000) + " s";
                break;
            }

            juce::Thread::sleep (20);

            if (! service.run ([&]
                  {
                      auto& client = service.client;
                      client.notePresencePacket();
                      client.update (service.getExecutionContext());

                      if (auto* launcher = client.getProgramLauncher())
                          done = check (*launcher, error, extend);
                      else
                          error = "the connection to the launcher was lost before it could " + what;
                  }))
                error = "the tool's service stopped";
        }

        return done;
    }

    /** After an accepted install: waits until the mirrored launcher lists version (true), or until
        a task made since the call ends with an error, the mirror goes or timeOutMs pass (false, with
        the reason in error). The launcher writes the file in a task of its own: a start sent before
        it is listed would find no such version. */
    bool waitUntilListed (ToolService& service, const zek::SoftwareVersion& version, const std::set<juce::uint64>& tasksBefore,
                          int timeOutMs, juce::String& error)
    {
        return watchLauncher (service, timeOutMs, "list " + getVersionText (version), [&] (ProgramLauncher& launcher, juce::String& failure, auto)
        {
            if (launcher.availableVersions.contains (version))
                return true;

            for (int i = 0; i < launcher.tasks.getNumElements(); ++i)
            {
                auto* task = launcher.tasks.getTypedElement (i);

                if (task != nullptr && tasksBefore.count (task->getUid()) == 0
                     && task->state.getValue() == zek::TaskState::terminated && task->status.isError())
                    failure = describeTaskOutcome (launcher, *task);
            }

            return false;
        }, error);
    }

    /** How far the tool follows the task that a call leaves to the launcher. */
    enum class TaskOutcome
    {
        ended,      // until it ends: its status is the call's outcome
        started     // until it has started (or failed to): a command may run for as long as it likes
    };

    /** What a call leaves to a task of the launcher once it answered success: the task it makes,
        told by isCallsTask among the tasks that are new since the call, and how far to follow it. */
    struct TaskToFollow
    {
        std::function<bool (zek::Task&)> isCallsTask;
        TaskOutcome until = TaskOutcome::ended;
    };

    /** After a call answered success while its work goes on in a task of the launcher: waits for the
        call's task to appear in the mirror, then for its outcome (see TaskOutcome). True when the task
        ended without an error, or started; false with the launcher's machine, the task and its
        reason in error when it failed, or with the reason when the task did not show up or stood
        still for timeOutMs, or the mirror went. */
    bool waitForTask (ToolService& service, const TaskToFollow& follow, const std::set<juce::uint64>& tasksBefore,
                      int timeOutMs, juce::String& error, juce::String& outcome)
    {
        juce::uint64 followed = 0;
        juce::String lastProgress;

        return watchLauncher (service, timeOutMs, "finish the task of the call", [&] (ProgramLauncher& launcher, juce::String& failure,
                                                                                     std::function<void()> extend)
        {
            zek::Task* task = nullptr;

            for (int i = 0; i < launcher.tasks.getNumElements() && task == nullptr; ++i)
            {
                auto* candidate = launcher.tasks.getTypedElement (i);

                if (candidate != nullptr && (followed != 0 ? candidate->getUid() == followed
                                                           : tasksBefore.count (candidate->getUid()) == 0 && follow.isCallsTask (*candidate)))
                    task = candidate;
            }

            if (task == nullptr)
            {
                // A finished task may be dropped from the launcher's list once it is old or beyond
                // the number kept, never one of the last moments.
                if (followed != 0)
                    failure = launcher.hostName.get() + ": the task of the call is gone from the launcher before it ended";

                return false;
            }

            followed = task->getUid();
            const auto state = task->state.getValue();

            // A task that moves is waited for as long as it moves.
            const auto progress = juce::String ((int) state) + " " + juce::String (task->progression.getValue())
                                    + " " + task->progressionString.getValue();

            if (progress != lastProgress)
            {
                lastProgress = progress;
                extend();
            }

            if (state == zek::TaskState::terminated || state == zek::TaskState::canceled)
            {
                if (task->status.isError() || state == zek::TaskState::canceled)
                {
                    failure = describeTaskOutcome (launcher, *task);

                    if (task->status.getMessage().isEmpty())
                        failure << "canceled";

                    return false;
                }

                if (task->status.isWarning())
                    outcome = "warning: " + describeTaskOutcome (launcher, *task);

                return true;
            }

            return follow.until == TaskOutcome::started && state == zek::TaskState::running;
        }, error);
    }

    /** The task a call leaves to the launcher once it answered success, if any. A start of the
        version that is current runs the engine at once; any other start extracts the version into
        "current" and starts it from a task. */
    std::optional<TaskToFollow> getTaskToFollow (LauncherServiceRemoteCall& call, ProgramLauncher* launcher)
    {
        if (auto* start = dynamic_cast<StartApplicationRemoteCall*> (&call))
        {
            auto* current = launcher != nullptr ? launcher->currentVersion.get() : nullptr;

            if (current != nullptr && areSameVersion (*current, start->version))
                return std::nullopt;

            const auto zipName = getVersionText (start->version) + ".zip";
            return TaskToFollow { [zipName] (zek::Task& task)
                                  {
                                      auto* extract = dynamic_cast<ExtractZipAndStartApplicationTask*> (&task);
                                      return extract != nullptr && extract->zipFile.getFile().getFileName() == zipName;
                                  }, TaskOutcome::ended };
        }

        if (dynamic_cast<PushConfigurationsRemoteCall*> (&call) != nullptr)
            return TaskToFollow { [] (zek::Task& task) { return dynamic_cast<UnzipBufferToFilesTask*> (&task) != nullptr; },
                                  TaskOutcome::ended };

        if (dynamic_cast<StartCustomCommandRemoteCall*> (&call) != nullptr)
            return TaskToFollow { [] (zek::Task& task) { return dynamic_cast<StartCommandLineTask*> (&task) != nullptr; },
                                  TaskOutcome::started };

        return std::nullopt;
    }

    /** Sends the call and prints the answer. With currentVersionToRead (a version of the call), the
        launcher's mirrored current version is copied into it first: "current" is the launcher's
        own word for a version, which only the launcher knows. A call that answers success and
        leaves its work to a task of the launcher is printed once that work's outcome is known: an
        install once the launcher lists the version, a start that extracts a version once the
        version is extracted and the engine started, pushed configurations once unzipped, a custom
        command once started; a failure there ends with status 1, naming the launcher's machine and
        the reason. */
    int sendCall (ToolService& service, LauncherServiceRemoteCall& call, zek::SoftwareVersion* currentVersionToRead,
                  const juce::String& host, int port, int timeOutMs, std::ostream& out)
    {
        auto* install = dynamic_cast<InstallNewVersionRemoteCall*> (&call);
        // The calls whose work a task of the launcher does are told apart from the tasks it had.
        const auto needsMirror = currentVersionToRead != nullptr || install != nullptr || getTaskToFollow (call, nullptr).has_value();
        const auto ready = needsMirror
            ? connectAndWait (service, host, port, timeOutMs, [] (LauncherClient& c) { return c.isConnected() && c.getProgramLauncher() != nullptr; })
            : connectAndWait (service, host, port, timeOutMs, [] (LauncherClient& c) { return c.isConnected(); });

        if (! ready)
        {
            out << "No launcher answered on " << host << ":" << port << "\n";
            return failure;
        }

        int result = failure;
        juce::String answerText;
        std::set<juce::uint64> tasksBefore;
        std::optional<TaskToFollow> taskToFollow;

        service.run ([&]
        {
            tasksBefore = getLauncherTasks (service.client);
            auto* launcher = service.client.getProgramLauncher();

            if (currentVersionToRead != nullptr)
            {
                auto* current = launcher != nullptr ? launcher->currentVersion.get() : nullptr;

                if (current == nullptr)
                {
                    out << "error: the launcher on " << host << ":" << port << " has no current version\n";
                    return;
                }

                current->copyTo (*currentVersionToRead);
            }

            taskToFollow = getTaskToFollow (call, launcher);
            auto* processor = service.client.getMessageProcessor();
            auto* answer = processor != nullptr ? zek::callRemoteBlocking (*processor, call, callTimeoutMs) : nullptr;

            if (answer == nullptr)
            {
                out << "No answer\n";
                return;
            }

            answerText = answer->toString();
            auto* status = dynamic_cast<zek::SuccessStatus*> (answer);
            result = status != nullptr && ! status->isError() ? 0 : failure;
            answer->destroy();
        });

        juce::String error, outcome;

        if (result == 0 && install != nullptr && ! waitUntilListed (service, install->version, tasksBefore, callTimeoutMs, error))
            result = failure;
        else if (result == 0 && taskToFollow.has_value() && ! waitForTask (service, *taskToFollow, tasksBefore, callTimeoutMs, error, outcome))
            result = failure;

        if (error.isNotEmpty())
        {
            out << "error: " << error << "\n";
            return result;
        }

        if (answerText.isNotEmpty())
            out << (outcome.isNotEmpty() ? outcome : answerText) << "\n";

        return result;
    }
}

//==============================================================================
juce::String getUsage()
{
    return "Usage: PalvoLauncherTool COMMAND [ARGUMENTS] [OPTIONS]\n"
           "  list [--address IP] [--port N] [--seconds S]   launchers heard on the presence port (777)\n"
           "  show HOST:PORT                                  the launcher's states and mirrored state\n"
           "  install HOST:PORT ZIP                           sends an install file, waits until it is listed\n"
           "  start HOST:PORT [VERSION|current] [ARGS...]     starts a version of the engine\n"
           "  stop HOST:PORT                                  stops the engine\n"
           "  uninstall HOST:PORT VERSION                     removes an installed version\n"
           "  push-configurations HOST:PORT FOLDER|ZIP        sends the engine's configurations\n"
           "  clear-configurations HOST:PORT [VERSION|current]\n"
           "  clear-launcher-configuration HOST:PORT\n"
           "  custom HOST:PORT NAME                           runs a custom command of the launcher\n"
           "  reboot HOST:PORT\n"
           "  shutdown HOST:PORT\n"
           "Options of the commands with HOST:PORT: --timeout S (seconds to wait for the connection, 10)\n"
           "A VERSION is written program-branch-major.minor.revision[.commit], as Palvo-9.1-9.1.8.abcdef;\n"
           "current (or no VERSION) is the launcher's current version. An install ZIP is named after its\n"
           "version with its commit, as Palvo-9.1-9.1.8.abcdef.zip. Options end at \"--\", and for start at\n"
           "the VERSION: the ARGS after it go to the engine as they are.\n";
}

int runTool (zek::Program& program, const juce::StringArray& arguments, std::ostream& out)
{
    const auto command = arguments[0];
    CommandLine line (arguments);

    if (command.isEmpty() || command == "help" || command == "--help")
    {
        out << getUsage();
        return command.isEmpty() ? usageError : 0;
    }

    if (line.error.isNotEmpty())
    {
        out << line.error << "\n";
        return usageError;
    }

    if (command == "list")
        return listLaunchers (line, out);

    static const juce::StringArray commands { "show", "install", "start", "stop", "uninstall", "push-configurations",
                                              "clear-configurations", "clear-launcher-configuration", "custom",
                                              "reboot", "shutdown" };

    if (! commands.contains (command))
    {
        out << "Unknown command: " << command << "\n" << getUsage();
        return usageError;
    }

    juce::String host;
    int port = 0, timeOutSeconds = 0;

    if (! parseHostAndPort (line.positional[0], host, port))
    {
        out << (line.positional.isEmpty() ? juce::String ("HOST:PORT is missing") : "Not HOST:PORT: " + line.positional[0])
            << "\n" << getUsage();
        return usageError;
    }

    if (! line.getNumber ("timeout", 0, 3600, defaultConnectionTimeoutSeconds, timeOutSeconds))
    {
        out << line.error << "\n";
        return usageError;
    }

    juce::StringArray callArguments (line.positional);
    callArguments.remove (0);
    std::unique_ptr<LauncherServiceRemoteCall> call;
    zek::SoftwareVersion* currentVersionToRead = nullptr;

    if (command != "show")
    {
        juce::String error;
        bool usage = true;
        call = makeCall (command, callArguments, error, usage, currentVersionToRead);

        if (call == nullptr)
        {
            out << error << "\n";
            return usage ? usageError : failure;
        }
    }

    ToolService service;
    program.addService (service);

    if (! service.start())
    {
        program.removeService (service);
        out << "Could not start the tool's service\n";
        return failure;
    }

    const auto result = call == nullptr ? showLauncher (service, host, port, timeOutSeconds * 1000, out)
                                        : sendCall (service, *call, currentVersionToRead, host, port, timeOutSeconds * 1000, out);
    service.stop (5000);
    program.removeService (service);
    return result;
}

} // namespace launcher::tool
