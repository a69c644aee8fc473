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

/** The running processes of the launcher's own user whose executable's file name is name (for a
    script, the script's file name): the launcher's own process, other users' processes and
    processes that have ended are not counted. Reads the whole process list (see
    getProcessListReadCount). userId other than -1 looks at that user's processes instead. */
std::vector<int> findProcessesByName (const juce::String& name, int userId = -1);

//==============================================================================
/*
    An engine is started as the leader of a session of its own, whose id is the engine's process
    id; a wrapper that starts the engine (exec, or a child it forks) keeps it in that session. The
    launcher tracks the session, so that such an engine counts as running and is stopped with all
    its processes.
*/

/** The session that processId leads, when it is a running process of the launcher's user that
    leads a session other than the launcher's own; else 0. */
int getLedEngineSession (int processId);

/** Whether a process of the launcher's user that has not ended is still in the session. Looks at
    the session's leader first; only a session whose leader is gone while its process group lives
    on makes it read the process list. */
bool isEngineSessionRunning (int sessionId);

/** Ends every process of the launcher's user in the session: asks them to end (SIGTERM to the
    session's process group and to each member), then ends by force what is left after
    timeoutMs. True once none runs. */
bool endEngineSession (int sessionId, int timeoutMs);

/** A text that names a running process of the launcher's user for as long as it runs and never
    another one (its id and its start time), so that an id kept across a restart of the launcher
    is not mistaken for a process that reuses it; empty when there is no such process. */
juce::String getProcessIdentity (int processId);

/** How many times this process read the whole process list (findProcessesByName, and the session
    look-ups that need it), for the tests and the benchmarks that show how seldom it happens. */
juce::int64 getProcessListReadCount();

/** The arguments of a command-line text: split at white space, double-quoted words kept together
    (without their quotes). */
juce::StringArray splitCommandLineArguments (const juce::String& arguments);

} // namespace launcher
