#include "Launcher/native/EngineProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace launcher
{

namespace
{
    std::mutex childrenLock;
    std::vector<pid_t> startedChildren;

    struct SpawnSetup
    {
        SpawnSetup()
        {
            posix_spawn_file_actions_init (&actions);
            posix_spawnattr_init (&attributes);
        }

        ~SpawnSetup()
        {
            posix_spawn_file_actions_destroy (&actions);
            posix_spawnattr_destroy (&attributes);
        }

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
    };
}

juce::String startEngineProcess (const juce::File& executable, const juce::String& arguments, int& processId)
{
    const auto path = executable.getFullPathName();
    const auto argumentList = splitCommandLineArguments (arguments);

    std::vector<std::string> argumentTexts;
    argumentTexts.push_back (path.toStdString());

    for (auto& argument : argumentList)
        argumentTexts.push_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& text : argumentTexts)
        argv.push_back (text.data());

    argv.push_back (nullptr);

    SpawnSetup setup;

    // Nothing of the launcher's beyond the standard streams: its sockets and files stay its own.
    if (const auto error = posix_spawn_file_actions_addclosefrom_np (&setup.actions, STDERR_FILENO + 1); error != 0)
        return std::strerror (error);

    // A session of its own (the launcher's terminal and process group are not the engine's), with
    // every signal at its default disposition and none blocked.
    sigset_t noSignals, allSignals;
    sigemptyset (&noSignals);
    sigfillset (&allSignals);
    posix_spawnattr_setsigmask (&setup.attributes, &noSignals);
    posix_spawnattr_setsigdefault (&setup.attributes, &allSignals);
    posix_spawnattr_setflags (&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;

    if (const auto error = posix_spawn (&pid, argumentTexts.front().c_str(), &setup.actions, &setup.attributes,
                                        argv.data(), environ);
        error != 0)
        return std::strerror (error);

    {
        const std::lock_guard<std::mutex> lock (childrenLock);
        startedChildren.push_back (pid);
    }

    processId = (int) pid;
    return {};
}

void reapFinishedEngineProcesses()
{
    const std::lock_guard<std::mutex> lock (childrenLock);

    for (auto it = startedChildren.begin(); it != startedChildren.end();)
    {
        int status = 0;
        const auto result = waitpid (*it, &status, WNOHANG);

        // Gone (reaped here) or no longer a child of this process (reaped elsewhere): forget it.
        if (result == *it || (result < 0 && errno == ECHILD))
            it = startedChildren.erase (it);
        else
            ++it;
    }
}

} // namespace launcher
