#pragma once

#include "Launcher/native/CommandProcess.h"
#include "Zek/Network/Task.h"

namespace launcher
{

class ProgramLauncher;

//==============================================================================
/**
    Runs an operator's command line and follows it until it exits: success for exit code 0, a
    warning with the code otherwise. Named "Launch command: " + the command (cut, see cutForShowing). Declares no variables
    of its own; the process is not terminated when the task is cancelled.
*/
class StartCommandLineTask : public zek::Task
{
public:
    StartCommandLineTask() = default;
    /** arguments holds one argument per line. */
    StartCommandLineTask (ProgramLauncher* launcher, const juce::String& command, const juce::String& arguments);

    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;

    /** The command followed by each line of arguments (split at every carriage return and line
        feed; an empty text adds none). */
    static juce::StringArray getArgumentList (const juce::String& command, const juce::String& arguments);

    /** The command that stands for a custom command name that is not configured: "/!\ Command "
        + the name in double quotes + " not found on PalvoLauncher". Such a task never starts a
        process (the text could otherwise name a file from the root folder) and fails to start with
        "Cannot start command: " and the text in double quotes. A name longer than
        maximumShownLength characters (a peer's) is cut there and marked with "...". */
    static juce::String getMissingCommand (const juce::String& commandName);
    /** text, cut to maximumShownLength characters followed by "..." when it is longer. */
    static juce::String cutForShowing (const juce::String& text);
    static constexpr int maximumShownLength = 256;
    static bool isMissingCommand (const juce::String& command);

private:
    ProgramLauncher* programLauncher = nullptr;
    juce::String command, arguments;
    CommandProcess process;
    bool started = false;
};

/** The meta-class "StartCommandLineTask". */
class StartCommandLineTaskClass : public zek::CppClassOf<StartCommandLineTask, StartCommandLineTaskClass>
{
public:
    StartCommandLineTaskClass();
};

} // namespace launcher
