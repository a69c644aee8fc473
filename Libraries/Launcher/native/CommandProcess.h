#pragma once

#include <juce_core/juce_core.h>

namespace launcher
{

//==============================================================================
/**
    A command that an operator runs on the launcher's machine: started with its arguments as they
    are (the program looked up in the PATH), in a session of its own, without any of the launcher's
    open files or sockets beyond standard input, output and error, its output not captured. The
    launcher follows it until it exits and reads its exit code; it is never terminated by the
    launcher and outlives it.
*/
class CommandProcess
{
public:
    CommandProcess() = default;
    ~CommandProcess();

    /** arguments[0] is the program. Empty text on success, else the system's message. */
    juce::String start (const juce::StringArray& arguments);

    /** True while the process has not exited; never waits. */
    bool isRunning();

    /** The exit code once the process has exited (128 + the signal for one killed by a signal);
        -1 before. */
    int getExitCode() const noexcept    { return exitCode; }

private:
    int processId = 0;
    bool exited = false;
    int exitCode = -1;

    JUCE_DECLARE_NON_COPYABLE (CommandProcess)
};

} // namespace launcher
