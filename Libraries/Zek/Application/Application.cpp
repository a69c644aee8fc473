/*
 * Connects JUCE's application callbacks to one program object, which decides about start-up,
 * quitting and the exit code; a refused start-up still passes through shutdown, so the exit code
 * is set in one place.
 */
#include "Zek/Application/Application.h"

namespace zek
{

Application::Application (std::unique_ptr<Program> p)
    : program (std::move (p))
{
    // The executable makes its program before its application.
    jassert (program != nullptr);
}

Application::~Application() = default;

const juce::String Application::getApplicationName()
{
    return program->getProgramName();
}

const juce::String Application::getApplicationVersion()
{
    return program->softwareVersion.getNumbersText (".");
}

void Application::initialise (const juce::String& commandLine)
{
    if (! program->startUp (commandLine))
    {
        // quit() only asks the message loop to stop; shutdown() still runs afterwards and reads
        // this flag.
        startupFailed = true;
        quit();
    }
}

void Application::shutdown()
{
    auto code = program->shutDown();

    // The program's own nonzero code wins: 3 stays 3, while 0 after a refused start-up becomes
    // 255.
    if (code == 0 && startupFailed)
        code = 255;

    setApplicationReturnValue (code);
}

void Application::systemRequestedQuit()
{
    if (program->canQuit())
        quit();
}

juce::File Application::getCrashLogFile()
{
    return Program::findResourceDirectory ({}).getChildFile ("crash_log.txt");
}

void Application::unhandledException (const std::exception* exception, const juce::String& sourceFile, int lineNumber)
{
    appendToCrashLog (getCrashLogFile(), exception, sourceFile, lineNumber);
}

juce::JUCEApplicationBase* createApplication (std::unique_ptr<Program> program)
{
    return new Application (std::move (program));
}

} // namespace zek
