#include "Launcher/native/CommandProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace launcher
{

CommandProcess::~CommandProcess()
{
    // Collect a process that has ended; one still running goes on by itself.
    if (processId > 0 && ! exited)
        isRunning();
}

juce::String CommandProcess::start (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return "no program";

    std::vector<std::string> texts;

    for (auto& argument : arguments)
        texts.push_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& text : texts)
        argv.push_back (text.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init (&actions);
    posix_spawnattr_init (&attributes);

    // Nothing of the launcher's beyond the standard streams.
    auto error = posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

    sigset_t noSignals, allSignals;
    sigemptyset (&noSignals);
    sigfillset (&allSignals);
    posix_spawnattr_setsigmask (&attributes, &noSignals);
    posix_spawnattr_setsigdefault (&attributes, &allSignals);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;

    if (error == 0)
        error = posix_spawnp (&pid, texts.front().c_str(), &actions, &attributes, argv.data(), environ);

    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);

    if (error != 0)
        return std::strerror (error);

    processId = (int) pid;
    exited = false;
    exitCode = -1;
    return {};
}

bool CommandProcess::isRunning()
{
    if (processId <= 0 || exited)
        return false;

    int status = 0;
    const auto result = waitpid ((pid_t) processId, &status, WNOHANG);

    if (result == 0)
        return true;

    exited = true;

    if (result < 0)
        exitCode = -1;
    else if (WIFEXITED (status))
        exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        exitCode = 128 + WTERMSIG (status);

    return false;
}

} // namespace launcher
