#pragma once

// The PalvoLauncher program started as a child of a test or a benchmark, as scripts/run starts it,
// in a home folder of the caller's: what the end-to-end tests and the launcher benchmark share.

#include <juce_core/juce_core.h>

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern char** environ;

namespace launcher::test
{

/** How spawnLauncherProgram runs the program besides its ports and home. */
struct LauncherSpawnOptions
{
    /** The adapter its server and its presence sender bind to. */
    std::string address = "127.0.0.1";
    /** Its launcher service only, never the console. */
    bool headless = true;
    /** When not empty: the program runs in UTS and PID namespaces of its own (as a machine of its
        own would: this host name, its own processes only), through unshare, whose process the
        returned id then is; the program dies with it. */
    std::string hostName;
};

/** Starts the program at path (headless unless options say otherwise) listening on
    options.address:tcpPort and sending its presence to
    127.0.0.1:presencePort, with home as its home and per-user folders (so its configuration, logs
    and data are all below home) and its output (standard and error) in outputPath. The environment
    is this process's without HOME, XDG_ and GTEST_ variables; under the address sanitizer freed
    memory is held back only 8 MB (by default 256 MB, which would hide what the launcher really
    keeps). Returns the process id, 0 when it could not start. */
inline pid_t spawnLauncherProgram (const std::string& path, int tcpPort, int presencePort, const juce::File& home,
                                   const std::string& outputPath, const LauncherSpawnOptions& options = {})
{
    std::vector<std::string> arguments;

    if (! options.hostName.empty())
        arguments = { "/usr/bin/unshare", "--uts", "--pid", "--fork", "--mount-proc", "--kill-child", "--",
                      "/bin/sh", "-c", "hostname \"$0\" && exec \"$@\"", options.hostName };

    arguments.push_back (path);

    if (options.headless)
        arguments.push_back ("--headless");

    for (auto& a : { std::string ("--address"), options.address, std::string ("--port"), std::to_string (tcpPort),
                     std::string ("--broadcast-host"), std::string ("127.0.0.1"),
                     std::string ("--broadcast-port"), std::to_string (presencePort) })
        arguments.push_back (a);
    std::vector<std::string> variables;
    std::string sanitizerOptions;

    for (auto** e = environ; *e != nullptr; ++e)
    {
        if (std::strncmp (*e, "ASAN_OPTIONS=", 13) == 0)
            sanitizerOptions = *e + 13;
        else if (std::strncmp (*e, "HOME=", 5) != 0 && std::strncmp (*e, "XDG_", 4) != 0 && std::strncmp (*e, "GTEST_", 6) != 0)
            variables.emplace_back (*e);
    }

    const auto homePath = home.getFullPathName().toStdString();
    variables.push_back ("ASAN_OPTIONS=" + sanitizerOptions + (sanitizerOptions.empty() ? "" : ":") + "quarantine_size_mb=8");
    variables.push_back ("HOME=" + homePath);
    variables.push_back ("XDG_CONFIG_HOME=" + homePath + "/.config");
    variables.push_back ("XDG_DATA_HOME=" + homePath + "/.local/share");
    variables.push_back ("XDG_CACHE_HOME=" + homePath + "/.cache");

    std::vector<char*> argv, envp;

    for (auto& a : arguments)
        argv.push_back (a.data());

    for (auto& v : variables)
        envp.push_back (v.data());

    argv.push_back (nullptr);
    envp.push_back (nullptr);

    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    const auto spawned = posix_spawn (&pid, arguments.front().c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy (&actions);
    return spawned ? pid : 0;
}

/** The processor time a process used, in clock ticks (user and system); -1 when it cannot be read. */
inline juce::int64 readProcessCpuTicks (pid_t pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    juce::StringArray fields;
    fields.addTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
    fields.removeEmptyStrings();
    // After the name: state is field 3 of the whole line, utime 14 and stime 15.
    return fields.size() > 12 ? fields[11].getLargeIntValue() + fields[12].getLargeIntValue() : -1;
}

/** A line of /proc/<pid>/status ("VmRSS" in kB, "Threads", ...) as a number, -1 when not found. */
inline juce::int64 readProcessStatusValue (pid_t pid, const juce::String& key)
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString());

    for (auto& line : lines)
        if (line.startsWith (key + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    return -1;
}

} // namespace launcher::test
