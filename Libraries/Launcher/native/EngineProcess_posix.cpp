/*
 * Starts engine processes detached from the launcher and remembers their ids, so that those that
 * ended can be collected later. startEngineProcess adds an id to the shared list after a
 * successful spawn, and reapFinishedEngineProcesses goes through that list; both hold childrenLock
 * while they touch it. An ended child stays a zombie until it is waited for, so the reaping has to
 * be called from time to time.
 */
#include "Launcher/native/EngineProcess.h"

#include "Launcher/native/DetachedSpawn.h"

#include <cerrno>
#include <mutex>
#include <sys/types.h>
#include <sys/wait.h>

namespace launcher
{

namespace
{
    std::mutex childrenLock;
    std::vector<pid_t> startedChildren;
}

juce::String startEngineProcess (const juce::File& executable, const juce::String& arguments, int& processId)
{
    const auto path = executable.getFullPathName();
    const auto argumentList = splitCommandLineArguments (arguments);

    std::vector<std::string> argumentTexts;
    argumentTexts.push_back (path.toStdString());

    for (auto& argument : argumentList)
        argumentTexts.push_back (argument.toStdString());

    // A local id, so that the caller's processId keeps its value when the spawn fails.
    int pid = 0;

    if (auto error = spawnDetachedProcess (argumentTexts, false, pid); error.isNotEmpty())
        return error;

    {
        const std::lock_guard<std::mutex> lock (childrenLock);
        startedChildren.push_back (pid);
    }

    processId = pid;
    return {};
}

void reapFinishedEngineProcesses()
{
    const std::lock_guard<std::mutex> lock (childrenLock);

    for (auto it = startedChildren.begin(); it != startedChildren.end();)
    {
        int status = 0;
        // With WNOHANG a child that still runs gives 0 at once, so the lock is not held for a wait
        // and the id stays listed for the next call.
        const auto result = waitpid (*it, &status, WNOHANG);

        // Gone (reaped here) or no longer a child of this process (reaped elsewhere): forget it.
        if (result == *it || (result < 0 && errno == ECHILD))
            it = startedChildren.erase (it);
        else
            ++it;
    }
}

} // namespace launcher
