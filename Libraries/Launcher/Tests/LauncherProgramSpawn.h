#pragma once

// The PalvoLauncher program started as a child of a test or a benchmark, as scripts/run starts it,
// in a home folder of the caller's: what the end-to-end tests and the launcher benchmark share.

#include "Zek/Core/Tests/SpawnedTestProgram.h"

#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <vector>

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

    const auto* sanitizerOptions = std::getenv ("ASAN_OPTIONS");
    const std::string heldBack = sanitizerOptions != nullptr && *sanitizerOptions != 0
                                   ? std::string (sanitizerOptions) + ":quarantine_size_mb=8"
                                   : std::string ("quarantine_size_mb=8");

    return zek::test::spawnTestProgram (std::move (arguments),
                                        zek::test::makeHomeEnvironment (home, { "ASAN_OPTIONS=" }, { "ASAN_OPTIONS=" + heldBack }),
                                        outputPath);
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
