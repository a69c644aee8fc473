/*
 * Starts a command through spawnDetachedProcess and follows it by polling waitpid. The exit code
 * is recorded only inside isRunning, so a caller must poll that until it returns false before
 * reading the code.
 */
#include "Launcher/native/CommandProcess.h"

#include "Launcher/native/DetachedSpawn.h"

#include <sys/types.h>
#include <sys/wait.h>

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

    int pid = 0;

    if (auto error = spawnDetachedProcess (texts, true, pid); error.isNotEmpty())
        return error;

    processId = pid;
    exited = false;
    exitCode = -1;
    return {};
}

bool CommandProcess::isRunning()
{
    // Once the process is collected its id may be reused, so it is not waited on again.
    if (processId <= 0 || exited)
        return false;

    int status = 0;
    const auto result = waitpid ((pid_t) processId, &status, WNOHANG);

    if (result == 0)
        return true;

    exited = true;

    // A failed wait counts as ended with code -1; a kill by signal 9 gives 137.
    if (result < 0)
        exitCode = -1;
    else if (WIFEXITED (status))
        exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        exitCode = 128 + WTERMSIG (status);

    return false;
}

} // namespace launcher
