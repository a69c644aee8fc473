#pragma once

#include "Zek/Application/Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zek
{

//==============================================================================
/**
    The JUCE application that runs one program: initialise runs the program's start-up sequence,
    shutdown its shutdown sequence, and the process ends with the program's exit code (255 when the
    program refused to start and its stop answered 0). Exceptions that the message loop catches are
    appended to "crash_log.txt" in the executable's folder and the program goes on.
    The application owns the program and deletes it when it is deleted. Message thread.
*/
class Application : public juce::JUCEApplication
{
public:
    explicit Application (std::unique_ptr<Program> program);
    ~Application() override;

    Program& getProgram() noexcept      { return *program; }

    /** The programName of the program's version. */
    const juce::String getApplicationName() override;
    /** The program's three version numbers joined by ".". */
    const juce::String getApplicationVersion() override;
    /** The program decides about other instances itself (see findOtherInstances). */
    bool moreThanOneInstanceAllowed() override      { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    /** Quits when the program's canQuit agrees. */
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}
    /** Appends the exception's line to getCrashLogFile (); the program goes on. */
    void unhandledException (const std::exception* exception, const juce::String& sourceFile, int lineNumber) override;

    /** "crash_log.txt" in the executable's folder. */
    static juce::File getCrashLogFile();

private:
    std::unique_ptr<Program> program;
    bool startupFailed = false;

    JUCE_DECLARE_NON_COPYABLE (Application)
};

/** Makes the application of program: the JUCE application factory of an executable makes its
    program object and returns this. */
juce::JUCEApplicationBase* createApplication (std::unique_ptr<Program> program);

} // namespace zek
