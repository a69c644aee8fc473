#include "Launcher/native/DetachedSpawn.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace launcher
{

namespace
{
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

juce::String spawnDetachedProcess (const std::vector<std::string>& arguments, bool searchPath, int& processId)
{
    if (arguments.empty() || arguments.front().empty())
        return "no program";

    std::vector<std::string> texts (arguments);
    std::vector<char*> argv;

    for (auto& text : texts)
        argv.push_back (text.data());

    argv.push_back (nullptr);

    SpawnSetup setup;

    // Nothing of the launcher's beyond the standard streams: its sockets and files stay its own.
    if (const auto error = posix_spawn_file_actions_addclosefrom_np (&setup.actions, STDERR_FILENO + 1); error != 0)
        return std::strerror (error);

    // A session of its own (the launcher's terminal and process group are not the child's), with
    // every signal at its default disposition and none blocked.
    sigset_t noSignals, allSignals;
    sigemptyset (&noSignals);
    sigfillset (&allSignals);
    posix_spawnattr_setsigmask (&setup.attributes, &noSignals);
    posix_spawnattr_setsigdefault (&setup.attributes, &allSignals);
    posix_spawnattr_setflags (&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const auto error = searchPath
        ? posix_spawnp (&pid, texts.front().c_str(), &setup.actions, &setup.attributes, argv.data(), environ)
        : posix_spawn (&pid, texts.front().c_str(), &setup.actions, &setup.attributes, argv.data(), environ);

    if (error != 0)
        return std::strerror (error);

    processId = (int) pid;
    return {};
}

} // namespace launcher
