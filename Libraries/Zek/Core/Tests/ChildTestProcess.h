#pragma once

// A test program started again as a child process, for tests that need a second process or a whole
// program run: the child runs the given executable (this test program, or a copy of it) with one
// test selected, so that a global test environment can take over on a variable the test sets.

#include <juce_core/juce_core.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace zek::test
{

class ChildTestProcess
{
public:
    /** Starts executable with a gtest filter selecting one test. The child gets this process's
        environment without the variables that start with one of droppedPrefixes (and without the
        GTEST_ ones, so that no sharding of the parent's run applies), plus extraVariables
        ("NAME=value"). Its standard output, and its standard error when quiet, go to /dev/null. */
    ChildTestProcess (const juce::File& executable, const juce::String& selectedTest,
                      const std::vector<std::string>& extraVariables,
                      const std::vector<std::string>& droppedPrefixes = {}, bool quiet = true)
    {
        auto path = executable.getFullPathName().toStdString();
        auto filter = "--gtest_filter=" + selectedTest.toStdString();
        char* argv[] = { path.data(), filter.data(), nullptr };

        std::vector<std::string> variables;

        for (auto** e = environ; *e != nullptr; ++e)
            if (! startsWithAny (*e, droppedPrefixes) && std::strncmp (*e, "GTEST_", 6) != 0)
                variables.emplace_back (*e);

        variables.insert (variables.end(), extraVariables.begin(), extraVariables.end());
        std::vector<char*> envp;

        for (auto& v : variables)
            envp.push_back (v.data());

        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);

        if (quiet)
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

        started = posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy (&actions);
    }

    /** A child that has not ended by itself is killed. */
    ~ChildTestProcess()
    {
        if (started && ! reaped)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    /** Waits for the child to end by itself: its exit code, or -1 when it did not end in time (or
        ended by a signal), -2 when it never started. */
    int waitForExit (int timeoutMs)
    {
        if (! started)
            return -2;

        for (int waited = 0; ! reaped && waited < timeoutMs; waited += 20)
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                reaped = true;
                return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            }

            juce::Thread::sleep (20);
        }

        return -1;
    }

    bool started = false;

private:
    static bool startsWithAny (const char* text, const std::vector<std::string>& prefixes)
    {
        for (auto& prefix : prefixes)
            if (std::strncmp (text, prefix.c_str(), prefix.size()) == 0)
                return true;

        return false;
    }

    pid_t pid = 0;
    bool reaped = false;
};

} // namespace zek::test
