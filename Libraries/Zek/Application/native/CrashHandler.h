#pragma once

#include "Zek/Application/CrashHandler.h"

#include <memory>

namespace zek::native
{

/** The loaded module (executable or shared library) that holds an address. */
struct ModuleInfo
{
    /** The module's file name without its folder. */
    char name[256] = {};
    /** Where the module is loaded. */
    uint64_t loadBase = 0;
    /** Where its image asks to be loaded (0 for position-independent modules). */
    uint64_t preferredBase = 0;
};

/** Finds the module holding address; false when none does. Allocates nothing. */
bool findModule (uint64_t address, ModuleInfo& module) noexcept;

/** The calling thread's system id. Signal-safe. */
uint64_t getCurrentThreadId() noexcept;

/** The exception code a signal is reported as (SIGSEGV: access violation, or stack overflow when
    the fault address lies next to the stack pointer; SIGFPE by its si_code; ...). */
uint32_t getExceptionCodeForSignal (int signal, int signalCode, uint64_t faultAddress, uint64_t stackPointer) noexcept;

/** Where a crash writes: prepared when the handler is installed, read inside the handler. */
struct CrashTarget
{
    /** The folder of the dump files (created with its parents at the crash). */
    juce::String dumpsFolder;
    /** What follows the time in a dump file's name, before ".dmp" (" " + version text). */
    juce::String dumpNameSuffix;
    /** The log the report is appended to; empty for none. */
    juce::String logFile;
};

/** The handlers that were in place before ours, kept to be put back (declared with the public API). */
using SavedCrashHandlersPtr = std::unique_ptr<SavedCrashHandlers, SavedCrashHandlersDeleter>;

/** Installs the crash handlers (fatal signals on an alternate stack, std::terminate) and returns
    what they replaced; null when a crash handler is already installed. */
SavedCrashHandlersPtr installCrashHandlers (const CrashTarget& target);

/** Puts back the handlers that installCrashHandlers replaced. */
void restoreCrashHandlers (SavedCrashHandlersPtr saved);

} // namespace zek::native
