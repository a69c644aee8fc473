#pragma once

// A program a test starts as a child, on a home folder of the test's own, with its output kept in
// files: the environment it gets and the spawn itself.

#include <juce_core/juce_core.h>

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern char** environ;

namespace zek::test
{

/** This process's environment without HOME, the XDG_ and GTEST_ variables (so that no sharding of
    the test run applies) and those starting with one of droppedPrefixes; then HOME and the per-user
    folders (configuration, data, cache) under home; then extraVariables ("NAME=value"). */
inline std::vector<std::string> makeHomeEnvironment (const juce::File& home, const std::vector<std::string>& droppedPrefixes = {},
                                                     const std::vector<std::string>& extraVariables = {})
{
    std::vector<std::string> variables;

    for (auto** e = environ; *e != nullptr; ++e)
    {
        auto dropped = std::strncmp (*e, "HOME=", 5) == 0 || std::strncmp (*e, "XDG_", 4) == 0
                        || std::strncmp (*e, "GTEST_", 6) == 0;

        for (auto& prefix : droppedPrefixes)
            dropped = dropped || std::strncmp (*e, prefix.c_str(), prefix.size()) == 0;

        if (! dropped)
            variables.emplace_back (*e);
    }

    const auto homePath = home.getFullPathName().toStdString();
    variables.push_back ("HOME=" + homePath);
    variables.push_back ("XDG_CONFIG_HOME=" + homePath + "/.config");
    variables.push_back ("XDG_DATA_HOME=" + homePath + "/.local/share");
    variables.push_back ("XDG_CACHE_HOME=" + homePath + "/.cache");
    variables.insert (variables.end(), extraVariables.begin(), extraVariables.end());
    return variables;
}

/** Starts arguments[0] with arguments and environment, its input from /dev/null, its standard
    output into outputPath and its standard error into errorPath (into outputPath as well when
    errorPath is empty); with no outputPath both are this process's. The process id, 0 when it
    could not start. */
inline pid_t spawnTestProgram (std::vector<std::string> arguments, std::vector<std::string> environment,
                               const std::string& outputPath = {}, const std::string& errorPath = {})
{
    if (arguments.empty())
        return 0;

    std::vector<char*> argv, envp;

    for (auto& a : arguments)
        argv.push_back (a.data());

    for (auto& v : environment)
        envp.push_back (v.data());

    argv.push_back (nullptr);
    envp.push_back (nullptr);

    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);

    if (! outputPath.empty())
    {
        posix_spawn_file_actions_addopen (&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        if (errorPath.empty())
            posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        else
            posix_spawn_file_actions_addopen (&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }

    const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy (&actions);
    return spawned ? pid : 0;
}

} // namespace zek::test
