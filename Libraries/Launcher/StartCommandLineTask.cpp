/*
 * Starts a command as a child process and reports on it until it ends. initialize refuses an empty
 * command and the placeholder text of a missing one, then starts the process with the list from
 * getArgumentList. step is then called repeatedly: it returns true while the process runs and
 * false once the exit code has been turned into a status.
 */
#include "Launcher/StartCommandLineTask.h"

namespace launcher
{

namespace
{
    // Always a pair of double quotes, even around a text that starts or ends with one.
    juce::String quote (const juce::String& text)     { return "\"" + text + "\""; }
}

StartCommandLineTask::StartCommandLineTask (ProgramLauncher* launcher, const juce::String& commandToRun,
                                            const juce::String& argumentLines)
    : Task ("Launch command: " + cutForShowing (commandToRun)),
      programLauncher (launcher),
      command (commandToRun),
      arguments (argumentLines)
{
}

juce::StringArray StartCommandLineTask::getArgumentList (const juce::String& command, const juce::String& arguments)
{
    juce::StringArray list (command);

    // Without this return, the add after the loop would pass one empty argument to the command.
    if (arguments.isEmpty())
        return list;

    // Every CR and every LF ends a line: "a\r\nb" holds an empty line between a and b.
    juce::String line;

    for (auto p = arguments.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p == '\r' || *p == '\n')
        {
            list.add (line);
            line.clear();
        }
        else
        {
            line += juce::String::charToString (*p);
        }
    }

    // Adds the text after the last line end, even when it is empty: "a\n" gives the arguments "a"
    // and "".
    list.add (line);
    return list;
}

juce::String StartCommandLineTask::cutForShowing (const juce::String& text)
{
    return text.length() > maximumShownLength ? text.substring (0, maximumShownLength) + "..." : text;
}

juce::String StartCommandLineTask::getMissingCommand (const juce::String& commandName)
{
    return "/!\\ Command " + quote (cutForShowing (commandName)) + " not found on PalvoLauncher";
}

bool StartCommandLineTask::isMissingCommand (const juce::String& command)
{
    // This prefix must stay the same as the one getMissingCommand writes, or placeholders would no
    // longer be recognized.
    return command.startsWith ("/!\\ Command ");
}

bool StartCommandLineTask::initialize (juce::String& errorText)
{
    if (command.isEmpty())
    {
        errorText = "Cannot start empty command";
        return false;
    }

    // The order matters: a placeholder ends the test before process.start is reached. A non-empty
    // text returned by start counts as a failure.
    if (isMissingCommand (command) || process.start (getArgumentList (command, arguments)).isNotEmpty())
    {
        errorText = "Cannot start command: " + quote (command);
        return false;
    }

    started = true;
    return true;
}

bool StartCommandLineTask::step (double& progression, juce::String& text)
{
    // Covers a step without a successful initialize, where there is no process to report on.
    if (! started)
        return false;

    if (process.isRunning())
    {
        // A fixed value, as nothing here measures how far the command has got.
        progression = 0.33;
        text = quote (command) + " is running...";
        status.setSuccess (text);
        return true;
    }

    progression = 1.0;
    const auto code = process.getExitCode();

    if (code == 0)
    {
        text = quote (command) + " completed";
        status.setSuccess (text);
    }
    else
    {
        text = quote (command) + " exit with code: " + juce::String (code);
        status.setWarning (text);
    }

    return false;
}

StartCommandLineTaskClass::StartCommandLineTaskClass()
    : CppClassOf ({ "Task", false, {}, {} })
{
}

} // namespace launcher
