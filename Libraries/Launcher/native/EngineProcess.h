#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace launcher
{

//==============================================================================
/*
    The engine's processes, as the launcher starts and finds them.
*/

/** Starts executable with arguments (on Windows the command line is the quoted path, a space and
    the arguments as they are; elsewhere they are split at white space, double quotes grouping
    words), in the
    launcher's environment and working folder, in a session of its own, without any of the
    launcher's open files or sockets beyond standard input, output and error. The process is not
    waited for; it outlives the launcher. Returns an empty text and sets processId on success,
    else the system's message for the failure. */
juce::String startEngineProcess (const juce::File& executable, const juce::String& arguments, int& processId);

/** Collects the exit of the processes startEngineProcess started that have ended, so that none
    lingers as a finished process. Never waits. */
void reapFinishedEngineProcesses();

/** The running processes whose executable's file name is name (for a script, the script's file
    name): the launcher's own process and processes that have ended are not counted. */
std::vector<int> findProcessesByName (const juce::String& name);

/** The arguments of a command-line text: split at white space, double-quoted words kept together
    (without their quotes). */
juce::StringArray splitCommandLineArguments (const juce::String& arguments);

} // namespace launcher
