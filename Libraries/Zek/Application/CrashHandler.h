#pragma once

#include "Zek/Application/CrashReport.h"

#include <memory>

namespace zek
{

namespace native
{
    struct SavedCrashHandlers;
    struct SavedCrashHandlersDeleter { void operator() (SavedCrashHandlers*) const noexcept; };
}

//==============================================================================
/**
    Where the crash handler writes. The program fills it from its data folders and its log once they
    exist; getDefault gives the folder a program uses before that.
*/
struct CrashHandlerSettings
{
    /** The folder that receives the dump files ("dumps"); created with its parents at the crash. */
    juce::File dumpsFolder;
    /** The version text in a dump file's name: "<time> <versionText>.dmp". */
    juce::String versionText;
    /** The log file that the crash report is appended to; none when it does not exist yet. */
    juce::File logFile;

    /** The user's application-data folder, then the JUCE application's name when one exists, then
        "dumps"; the version text is the application's name and version when one exists. */
    static CrashHandlerSettings getDefault();
};

/** The handlers that were in place before the crash handler, to be put back at shutdown. Empty
    while no crash handler is installed. Move-only. */
class PreviousCrashHandlers
{
public:
    PreviousCrashHandlers() noexcept;
    ~PreviousCrashHandlers();
    PreviousCrashHandlers (PreviousCrashHandlers&&) noexcept;
    PreviousCrashHandlers& operator= (PreviousCrashHandlers&&) noexcept;

    bool isEmpty() const noexcept   { return saved == nullptr; }

private:
    friend bool installCrashHandler (const CrashHandlerSettings&, PreviousCrashHandlers&);
    friend void restoreCrashHandler (PreviousCrashHandlers&);

    std::unique_ptr<native::SavedCrashHandlers, native::SavedCrashHandlersDeleter> saved;
};

/** Makes the crash handler the process's handler of faults (invalid memory accesses, illegal
    instructions, arithmetic faults, aborts) and of C++ exceptions that nothing catches, and keeps
    the handlers it replaces in previous. From then on such a crash writes its report into the log
    file of the settings, writes a dump file (the report, the memory map and a backtrace) into the
    dumps folder, tells the dump's path on the standard error and ends the process with exit code
    45. Threads that crash at the same time each write their report, one after the other (a report
    waits at most ten seconds for the one before it), and the process ends once all are written; a
    crash inside the handling of a crash of the same thread ends it at once with the same code.
    The program calls it first thing at start-up, on its main thread (the only thread whose stack
    overflows are caught). False, and nothing changed, when a crash handler is already installed. */
bool installCrashHandler (const CrashHandlerSettings& settings, PreviousCrashHandlers& previous);

/** Puts back the handlers that installCrashHandler kept; previous is empty afterwards. The program
    calls it as the last step of its shutdown. Does nothing for an empty previous. */
void restoreCrashHandler (PreviousCrashHandlers& previous);

/** Hands the exception being handled to the crash handler, which reports it (its text included)
    and ends the process with exit code 45; without a crash handler the process aborts as
    std::terminate does. Call it inside a catch block at a thread boundary whose framework would
    otherwise swallow the exception: juce::Thread catches and drops whatever its run() throws. */
[[noreturn]] void passExceptionToCrashHandler() noexcept;

/** The file a crash at this moment would write: "<dumps>/<year-month-day_hour-minute-second>
    <versionText>.dmp", in local time. */
juce::File makeCrashDumpFile (const CrashHandlerSettings& settings);

//==============================================================================
/** Appends the line of an exception that the message loop caught and survived to crashLog
    (creating its folder): "exception at <sourceFile>:<line>", then " '<message>'" when an
    exception object is given, then CR LF; 8-bit text. False when the file cannot be written. */
bool appendToCrashLog (const juce::File& crashLog, const std::exception* exception, const juce::String& sourceFile, int line);

} // namespace zek
