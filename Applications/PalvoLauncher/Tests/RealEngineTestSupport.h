#pragma once

// What the tests that run the real engine through a launcher and the operators' tool share: the
// engine's install file as the build made it, the tool as a process, the engines a launcher runs
// and what they wrote to their logs.

#include "Launcher/Tests/EndToEndHarness.h"

#include <juce_core/juce_core.h>

#include <vector>

#ifndef PALVO_INSTALL_FILE_FOLDER
 #error "the tests need the folder where the build makes the engine's install file"
#endif

#ifndef PALVO_LAUNCHER_TOOL_EXECUTABLE
 #error "the tests need the path of the PalvoLauncherTool executable"
#endif

namespace launcher::test
{

/** The install file of the real engine, as the target PalvoInstallFile made it (the only one). */
inline juce::File findEngineInstallFile()
{
    const auto found = juce::File (PALVO_INSTALL_FILE_FOLDER).findChildFiles (juce::File::findFiles, false, "Palvo-9.1-9.1.8.*.zip");
    return found.size() == 1 ? found.getFirst() : juce::File();
}

/** Runs the operators' tool with arguments; its exit code (-1 when it did not start or end within
    timeoutMs), and what it printed in output. */
inline int runLauncherTool (const juce::StringArray& arguments, juce::String& output, int timeoutMs = 10000)
{
    juce::ChildProcess tool;
    juce::StringArray command { PALVO_LAUNCHER_TOOL_EXECUTABLE };
    command.addArray (arguments);

    if (! tool.start (command))
    {
        output = "the tool did not start";
        return -1;
    }

    output = tool.readAllProcessOutput();
    return tool.waitForProcessToFinish (timeoutMs) ? (int) tool.getExitCode() : -1;
}

/** The processes of the run's engines that still run (a killed one may be a zombie until reaped). */
inline std::vector<int> getLiveEngines (const endtoend::LauncherProcess& launcher)
{
    std::vector<int> live;

    for (auto engine : launcher.getEngines())
        if (const auto state = getProcessState (engine); state != 0 && state != 'Z')
            live.push_back (engine);

    return live;
}

/** What the engines of a launcher wrote to their logs (below the launcher's home), each log's last
    lastCharacters after its name. */
inline juce::String readEngineLogs (const endtoend::LauncherProcess& launcher, int lastCharacters = 6000)
{
    juce::String text;

    for (auto& log : launcher.getHome().getChildFile (".config/Palvo/logs").findChildFiles (juce::File::findFiles, false))
        text << "\n" << log.getFileName() << ":\n" << log.loadFileAsString().getLastCharacters (lastCharacters);

    return text;
}

} // namespace launcher::test
