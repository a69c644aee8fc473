/*
 * Tests crash reporting at three levels: the report text made from hand-filled crash records, the
 * installing and restoring of handlers inside this process, and real crashes in child processes.
 * In the last group a child installs the handler and then crashes, and the parent checks the exit
 * code 45, the child's standard error, and the dump and log left in a folder both know. The parent
 * and child agree on that folder through an environment variable set by the fixture, so both
 * compute the same paths.
 */
#include "Zek/Application/CrashHandler.h"
#include "Zek/Application/native/CrashHandler.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zek
{
namespace
{

// The last row holds codes that have no name. Two of them do occur in reports: the crash tests
// below expect e06d7363 for an uncaught C++ exception and 40000015 for an abort, both printed as
// "Unknown".
TEST (CrashReport, ExceptionCodesAreNamedWithoutTheirPrefix)
{
    const std::pair<uint32_t, const char*> table[] =
    {
        { 0xC0000005, "ACCESS_VIOLATION" }, { 0x80000002, "DATATYPE_MISALIGNMENT" }, { 0x80000003, "BREAKPOINT" },
        { 0x80000004, "SINGLE_STEP" }, { 0xC000008C, "ARRAY_BOUNDS_EXCEEDED" }, { 0xC000008D, "FLT_DENORMAL_OPERAND" },
        { 0xC000008E, "FLT_DIVIDE_BY_ZERO" }, { 0xC000008F, "FLT_INEXACT_RESULT" }, { 0xC0000090, "FLT_INVALID_OPERATION" },
        { 0xC0000091, "FLT_OVERFLOW" }, { 0xC0000092, "FLT_STACK_CHECK" }, { 0xC0000093, "FLT_UNDERFLOW" },
        { 0xC0000094, "INT_DIVIDE_BY_ZERO" }, { 0xC0000095, "INT_OVERFLOW" }, { 0xC0000096, "PRIV_INSTRUCTION" },
        { 0xC0000006, "IN_PAGE_ERROR" }, { 0xC000001D, "ILLEGAL_INSTRUCTION" }, { 0xC0000025, "NONCONTINUABLE_EXCEPTION" },
        { 0xC00000FD, "STACK_OVERFLOW" }, { 0xC0000026, "INVALID_DISPOSITION" }, { 0x80000001, "GUARD_PAGE" },
        { 0xC0000008, "INVALID_HANDLE" },
        { 0, "Unknown" }, { 0xE06D7363, "Unknown" }, { 0x40000015, "Unknown" }, { 0xC0000007, "Unknown" },
    };

    for (auto& [code, name] : table)
        EXPECT_STREQ (getExceptionCodeName (code), name) << std::hex << code;
}

// A signal number alone is not enough: its code tells, for instance, an integer division by zero
// from a floating-point one. For SIGSEGV the distance to the stack pointer decides instead: 8 or
// 4096 bytes below it is a stack overflow with either code, while 0 and 0x1000 lie far away and
// are access violations.
TEST (CrashReport, SignalsAreReportedAsTheMatchingFault)
{
    const uint64_t sp = 0x7ffd00100000;

    const struct { int signal; int code; uint64_t address; uint32_t expected; } table[] =
    {
        { SIGSEGV, SEGV_MAPERR, 0, ExceptionCode::accessViolation },
        { SIGSEGV, SEGV_ACCERR, 0x1000, ExceptionCode::accessViolation },
        { SIGSEGV, SEGV_MAPERR, sp - 8, ExceptionCode::stackOverflow },
        { SIGSEGV, SEGV_ACCERR, sp - 4096, ExceptionCode::stackOverflow },
        { SIGBUS, BUS_ADRALN, 0x1001, ExceptionCode::datatypeMisalignment },
        { SIGBUS, BUS_ADRERR, 0x1000, ExceptionCode::inPageError },
        { SIGILL, ILL_ILLOPC, 0, ExceptionCode::illegalInstruction },
        { SIGILL, ILL_PRVOPC, 0, ExceptionCode::privInstruction },
        { SIGFPE, FPE_INTDIV, 0, ExceptionCode::intDivideByZero },
        { SIGFPE, FPE_INTOVF, 0, ExceptionCode::intOverflow },
        { SIGFPE, FPE_FLTDIV, 0, ExceptionCode::fltDivideByZero },
        { SIGFPE, FPE_FLTOVF, 0, ExceptionCode::fltOverflow },
        { SIGFPE, FPE_FLTUND, 0, ExceptionCode::fltUnderflow },
        { SIGFPE, FPE_FLTRES, 0, ExceptionCode::fltInexactResult },
        { SIGFPE, FPE_FLTINV, 0, ExceptionCode::fltInvalidOperation },
        { SIGFPE, FPE_FLTSUB, 0, ExceptionCode::arrayBoundsExceeded },
        { SIGTRAP, TRAP_BRKPT, 0, ExceptionCode::breakpoint },
        { SIGTRAP, TRAP_TRACE, 0, ExceptionCode::singleStep },
        { SIGABRT, 0, 0, ExceptionCode::abort },
    };

    for (auto& row : table)
        EXPECT_EQ (native::getExceptionCodeForSignal (row.signal, row.code, row.address, sp), row.expected)
            << "signal " << row.signal << " code " << row.code;
}

// Builds a record with fixed values, so the expected report can be written out in full. Thread
// 0x1a2b is 6699 in decimal, and ds and es are left unset to show that they print as zero. Its own
// address also serves below as a code address known to lie in the executable.
CrashRecord exampleRecord()
{
    CrashRecord record;
    record.code = ExceptionCode::accessViolation;
    record.threadId = 0x1a2b;
    record.numParameters = 2;
    record.parameters[0] = 1;
    record.parameters[1] = 0xdeadbeef0;
    auto& r = record.registers;
    r.rax = 1; r.rbx = 0x22; r.rcx = 0x333; r.rdx = 0xABCDEF0123456789; r.rsi = 5; r.rdi = 6;
    r.rip = 0; r.rsp = 0x7ffc0000aa00; r.rbp = 0x7ffc0000ab00;
    r.flags = 0x246;
    r.cs = 0x33; r.ss = 0x2b; r.fs = 0; r.gs = 0;
    return record;
}

// The flags line is decoded from 0x246: bits 2, 6 and 9 are set, giving "pe", "zr" and "ei", and
// the other flags show their cleared names.
TEST (CrashReport, ReportShowsThreadCodeParametersAndRegisters)
{
    // No module holds address 0: the report starts with the thread.
    EXPECT_EQ (describeException (exampleRecord()),
               "exception on thread: 1a2bX (6699)\n"
               "ACCESS_VIOLATION Code c0000005\n"
               "EXCEPTION_PARAMETER0: 1\n"
               "EXCEPTION_PARAMETER1: deadbeef0\n"
               "rax=0000000000000001 rbx=0000000000000022 rcx=0000000000000333\n"
               "rdx=ABCDEF0123456789 rsi=0000000000000005 rdi=0000000000000006\n"
               "rip=0000000000000000 rsp=00007FFC0000AA00 rbp=00007FFC0000AB00\n"
               "iopl=0 nv up ei pl zr na pe nc\n"
               "cs=0033  ss=002B  ds=0000  es=0000  fs=0000  gs=0000  efl=00000246\n");
}

// The row 0x3ED5 sets both privilege bits and every flag that the line names, so it shows iopl=3
// and each set name; 0x0 shows each cleared name. 0x1001 sets just the lowest privilege bit and
// carry, giving iopl=1 and "cy".
TEST (CrashReport, FlagsAndParameterCountAreBounded)
{
    struct { uint32_t flags; const char* line; } table[] =
    {
        { 0x246, "iopl=0 nv up ei pl zr na pe nc\n" },
        { 0x0, "iopl=0 nv up di pl nz na po nc\n" },
        { 0x3ED5, "iopl=3 ov dn ei ng zr ac pe cy\n" },
        { 0x1001, "iopl=1 nv up di pl nz na po cy\n" },
    };

    for (auto& row : table)
    {
        auto record = exampleRecord();
        record.registers.flags = row.flags;
        EXPECT_TRUE (describeException (record).contains (row.line)) << row.line;
    }

    // A record that claims more parameters than it can hold shows the first 15.
    auto record = exampleRecord();
    // More than the array holds; the report has to stop at its bound rather than trust the count.
    record.numParameters = 40;

    // Each value carries its index, so parameter 14 must print as 10e and a shifted read would
    // show.
    for (int i = 0; i < CrashRecord::maxParameters; ++i)
        record.parameters[i] = (uint64_t) (0x100 + i);

    const auto text = describeException (record);
    EXPECT_TRUE (text.contains ("EXCEPTION_PARAMETER14: 10e\n"));
    EXPECT_FALSE (text.contains ("EXCEPTION_PARAMETER15"));
    // Two lines for thread and code, 15 for the parameters and 5 for registers and flags. There is
    // no module line, since rip is 0.
    EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), 2 + 15 + 5);
}

// With rip inside a loaded module, the report gains a first line that names the module and the
// place in it.
TEST (CrashReport, FaultInTheExecutableNamesItAndItsOffset)
{
    auto record = exampleRecord();
    const auto address = (uint64_t) (uintptr_t) &exampleRecord;
    record.registers.rip = address;

    native::ModuleInfo module;
    ASSERT_TRUE (native::findModule (address, module));

    // The offset stays the same wherever the module was loaded, and adding it to the preferred
    // base gives the address as the file was linked. Loaded at 0x5000 with a preferred base of 0,
    // an address of 0x5123 would give offset 0x123 and image address 0x123.
    const auto offset = address - module.loadBase;
    const auto expected = juce::String::formatted ("Unhandled exception in %s+%X (Rip=%016llX) (image=%016llX)\n",
                                                   module.name, (unsigned) offset, (unsigned long long) address,
                                                   (unsigned long long) (module.preferredBase + offset));
    const auto text = describeException (record);

    EXPECT_TRUE (text.startsWith (expected)) << text;
    EXPECT_TRUE (text.startsWith ("Unhandled exception in "
                                  + juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName() + "+"))
        << text;
}

// The seconds are turned into a UTC date by calculation, so the edges matter: the last second of a
// leap day must stay on 29 February, and -1 must round down to the last second of 1969 instead of
// towards zero.
TEST (CrashReport, DumpTimesAreWrittenWithoutLeadingZeros)
{
    const std::pair<int64_t, const char*> table[] =
    {
        { 0, "1970-1-1_0-0-0" },
        { 1781360405, "2026-6-13_14-20-5" },
        { 951782400 + 86399, "2000-2-29_23-59-59" },
        { -1, "1969-12-31_23-59-59" },
    };

    for (auto& [seconds, text] : table)
    {
        char buffer[64];
        CrashReportWriter writer (buffer, sizeof (buffer));
        writeDumpTime (writer, seconds);
        EXPECT_STREQ (writer.getText(), text);
    }

    CrashHandlerSettings settings;
    settings.dumpsFolder = juce::File ("/tmp/some/dumps");
    settings.versionText = "zek-main-1.2.3.abc-linux";

    // Only the year and month are compared, as the exact second may pass between the two calls.
    // JUCE counts months from 0, hence the + 1.
    const auto now = juce::Time::getCurrentTime();
    const auto file = makeCrashDumpFile (settings);
    EXPECT_EQ (file.getParentDirectory(), settings.dumpsFolder);
    EXPECT_TRUE (file.getFileName().endsWith (" zek-main-1.2.3.abc-linux.dmp")) << file.getFileName();
    EXPECT_TRUE (file.getFileName().startsWith (juce::String (now.getYear()) + "-" + juce::String (now.getMonth() + 1) + "-"))
        << file.getFileName();
}

// Eight bytes hold seven characters and the terminator. "abcd" leaves room for three, so ABCDEF is
// cut to ABC in the middle of the number and the text stays terminated.
TEST (CrashReport, WriterDropsWhatDoesNotFit)
{
    char buffer[8];
    CrashReportWriter writer (buffer, sizeof (buffer));
    writer.append ("abcd");
    writer.appendHex (0xABCDEF, 0, true);
    EXPECT_STREQ (writer.getText(), "abcdABC");
    EXPECT_EQ (writer.getLength(), 7u);
}

// The log lies in a folder that does not exist yet, so the first call has to create it. Without an
// exception the line ends after the line number, and the second call must add to the file, not
// replace it.
TEST (CrashLog, CaughtExceptionsAppendOneLineEach)
{
    const auto folder = juce::File::createTempFile ("crashlog");
    const auto log = folder.getChildFile ("bin").getChildFile ("crash_log.txt");

    const std::runtime_error first ("disk full");
    EXPECT_TRUE (appendToCrashLog (log, &first, "Source/Thing.cpp", 42));
    EXPECT_TRUE (appendToCrashLog (log, nullptr, "Other.cpp", 7));

    EXPECT_EQ (log.loadFileAsString(), "exception at Source/Thing.cpp:42 'disk full'\r\nexception at Other.cpp:7\r\n");

    // A log that cannot be a file is refused.
    EXPECT_FALSE (appendToCrashLog (folder.getChildFile ("bin"), nullptr, "x.cpp", 1));
    folder.deleteRecursively();
}

//==============================================================================
bool sameAction (const struct sigaction& a, const struct sigaction& b)
{
    // The handler with and without signal details may share storage, so the pointer is compared
    // together with the flag that tells which kind it is. Other flags and the signal mask are not
    // compared.
    return (void*) a.sa_sigaction == (void*) b.sa_sigaction && (a.sa_flags & SA_SIGINFO) == (b.sa_flags & SA_SIGINFO);
}

// Covers all that installing changes in the process: five signal actions, the alternate signal
// stack and the terminate handler. On Linux the alternate stack belongs to a thread, so the
// installing and restoring here happen on the same one.
TEST (CrashHandler, InstallReplacesTheHandlersAndRestorePutsThemBack)
{
    const int signals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
    struct sigaction before[5] {};

    // With no new action given, sigaction only reads the current one; sigaltstack below is used
    // the same way.
    for (int i = 0; i < 5; ++i)
        sigaction (signals[i], nullptr, &before[i]);

    stack_t stackBefore {};
    sigaltstack (nullptr, &stackBefore);
    const auto terminateBefore = std::get_terminate();

    PreviousCrashHandlers previous;
    ASSERT_TRUE (installCrashHandler (CrashHandlerSettings::getDefault(), previous));
    EXPECT_FALSE (previous.isEmpty());

    for (int i = 0; i < 5; ++i)
    {
        struct sigaction now {};
        sigaction (signals[i], nullptr, &now);
        EXPECT_FALSE (sameAction (now, before[i])) << signals[i];
        // Without this flag the handler would run on the stack that may just have overflowed, and
        // could not start.
        EXPECT_NE (now.sa_flags & SA_ONSTACK, 0) << signals[i];
    }

    EXPECT_NE (std::get_terminate(), terminateBefore);

    // One crash handler at a time.
    PreviousCrashHandlers second;
    // A refused install leaves its record empty and the first handler in place, so only the first
    // record has anything to restore.
    EXPECT_FALSE (installCrashHandler (CrashHandlerSettings::getDefault(), second));
    EXPECT_TRUE (second.isEmpty());

    restoreCrashHandler (previous);
    EXPECT_TRUE (previous.isEmpty());

    for (int i = 0; i < 5; ++i)
    {
        struct sigaction now {};
        sigaction (signals[i], nullptr, &now);
        EXPECT_TRUE (sameAction (now, before[i])) << signals[i];
    }

    stack_t stackAfter {};
    sigaltstack (nullptr, &stackAfter);
    // The stack's address and whether it is disabled are compared; the remaining flags may differ
    // without meaning a change.
    EXPECT_EQ (stackAfter.ss_sp, stackBefore.ss_sp);
    EXPECT_EQ (stackAfter.ss_flags & SS_DISABLE, stackBefore.ss_flags & SS_DISABLE);
    EXPECT_EQ (std::get_terminate(), terminateBefore);

    // Restored, it can be installed again.
    ASSERT_TRUE (installCrashHandler (CrashHandlerSettings::getDefault(), previous));
    restoreCrashHandler (previous);
}

//==============================================================================
/**
    Crashes run in a child process: the death test runs this test binary again, which runs the test
    up to the crash. The child finds the folder of its dump and log through the environment, and
    runs with the address sanitizer's own fault handlers off, so that ours take the faults.
*/
class CrashHandlerChild : public ::testing::Test
{
protected:
    // Runs in the parent and again in the child. The parent sets the folder variable and the child
    // inherits it, so finding it already set is how a process learns that it is the child.
    void SetUp() override
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");

        if (const char* existing = std::getenv ("ZEK_CRASH_TEST_FOLDER"))
        {
            folder = juce::File (existing);
            inChild = true;
        }
        else
        {
            // The process id and a random number keep tests and parallel runs apart. The folder is
            // only named here, not created.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("zek-crash-" + juce::String (getpid()) + "-" + juce::String::toHexString (juce::Random().nextInt()));
            ::setenv ("ZEK_CRASH_TEST_FOLDER", folder.getFullPathName().toRawUTF8(), 1);

            const char* asan = std::getenv ("ASAN_OPTIONS");
            // Whether the variable was set is kept beside its text, so that TearDown can unset it
            // again instead of leaving it empty.
            savedAsanOptions = asan != nullptr ? asan : "";
            hadAsanOptions = asan != nullptr;
            // The options are appended after a colon, because the sanitizer lets a later setting
            // override an earlier one. The child reads them at its start, so they must be set
            // before the death test launches it.
            const auto options = savedAsanOptions + (savedAsanOptions.empty() ? "" : ":")
                               + "handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0";
            ::setenv ("ASAN_OPTIONS", options.c_str(), 1);
        }
    }

    void TearDown() override
    {
        // The folder belongs to the parent, which still has to read the dumps from it.
        if (inChild)
            return;

        ::unsetenv ("ZEK_CRASH_TEST_FOLDER");

        if (hadAsanOptions)
            ::setenv ("ASAN_OPTIONS", savedAsanOptions.c_str(), 1);
        else
            ::unsetenv ("ASAN_OPTIONS");

        folder.deleteRecursively();
    }

    // Everything is derived from the folder, so the parent looks exactly where the child's handler
    // wrote.
    CrashHandlerSettings settings() const
    {
        CrashHandlerSettings s;
        s.dumpsFolder = folder.getChildFile ("data").getChildFile ("dumps");
        s.versionText = "crashtest-main-1.2.3.abcdef-linux";
        s.logFile = folder.getChildFile ("Program.log");
        return s;
    }

    /** Installs the handler (in the child). */
    void install()
    {
        PreviousCrashHandlers previous;

        // The codes used in these tests other than 45 mark a child that went wrong, so the
        // reported status tells which step failed: 3 stands for a handler that could not be
        // installed.
        if (! installCrashHandler (settings(), previous))
            ::_exit (3);

        // The process ends in the handler: the record is never restored.
        static PreviousCrashHandlers kept;
        kept = std::move (previous);
    }

    // Gives an empty list while the folder does not exist, which lets a child poll it until the
    // first dump appears.
    juce::Array<juce::File> dumps() const
    {
        return settings().dumpsFolder.findChildFiles (juce::File::findFiles, false, "*.dmp");
    }

    juce::File folder;
    bool inChild = false;
    std::string savedAsanOptions;
    bool hadAsanOptions = false;
};

// Volatile, so the compiler cannot assume the pointer is null and drop or replace the write.
int* volatile nullPointer = nullptr;

// Kept out of line and free of sanitizer checks, so that the store itself faults and raises the
// signal; a check would report the error before the handler saw it.
__attribute__ ((noinline, no_sanitize ("address", "undefined")))
void writeThroughNull()
{
    *nullPointer = 45;
}

// The whole path for a plain fault: the child crashes, then the parent reads the dump and the log.
// The file name starts with the time of the crash and ends with the version text from the
// settings.
TEST_F (CrashHandlerChild, NullDereferenceWritesDumpAndLogAndExitsWith45)
{
    EXPECT_EXIT ({ install(); writeThroughNull(); }, ::testing::ExitedWithCode (45), "Crash dump written to ");

    const auto files = dumps();
    // Asserted, not just expected, because the lines below use the first file.
    ASSERT_EQ (files.size(), 1);

    const auto name = files[0].getFileName();
    EXPECT_TRUE (name.endsWith (" crashtest-main-1.2.3.abcdef-linux.dmp")) << name;
    EXPECT_TRUE (name.matchesWildcard ("20*-*-*_*-*-* *", false)) << name;

    const auto dump = files[0].loadFileAsString();
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
    EXPECT_TRUE (dump.startsWith ("Unhandled exception in " + executable + "+")) << dump.substring (0, 400);
    // The first parameter, 1, marks a write and the second is the address written to, here 0.
    EXPECT_TRUE (dump.contains ("\nACCESS_VIOLATION Code c0000005\nEXCEPTION_PARAMETER0: 1\nEXCEPTION_PARAMETER1: 0\nrax=")) << dump.substring (0, 800);
    EXPECT_TRUE (dump.contains ("\nMemory map:\n"));
    EXPECT_TRUE (dump.contains (executable));
    EXPECT_TRUE (dump.contains ("\nBacktrace:\n"));

    const auto log = settings().logFile.loadFileAsString();
    EXPECT_TRUE (log.startsWith ("Error: Unhandled exception in " + executable + "+")) << log;
    EXPECT_TRUE (log.contains ("ACCESS_VIOLATION Code c0000005"));
}

// Two overlapping crashes must both be reported before the process exits. A pipe without a reader
// blocks whoever opens it for writing, and that holds the first handler after its dump and before
// its log. Exit code 4 means the pipe could not be made, and 5 that no handler ended the process
// within 30 seconds of the pipe being opened.
TEST_F (CrashHandlerChild, ThreadsCrashingTogetherEachWriteTheirReport)
{
    // The log is a pipe that nobody reads yet: the first crash's handler waits there, inside its
    // report, until the second thread has crashed too. Then the pipe is opened, and both go on.
    EXPECT_EXIT ({
                     folder.createDirectory();
                     const auto pipe = settings().logFile.getFullPathName();

                     if (::mkfifo (pipe.toRawUTF8(), 0600) != 0)
                         ::_exit (4);

                     install();
                     static std::atomic<bool> secondCrashes { false };
                     std::thread first ([] { writeThroughNull(); });

                     // Its dump is written: the first handler now waits for the log.
                     while (dumps().isEmpty())
                         juce::Thread::sleep (5);

                     std::thread second ([] { secondCrashes = true; writeThroughNull(); });

                     while (! secondCrashes)
                         juce::Thread::sleep (1);

                     // Time for the second thread to reach the handler, well within its wait.
                     juce::Thread::sleep (2000);

                     // Opened for reading and writing, a pipe never blocks its writers (the reports
                     // fit its buffer).
                     juce::ignoreUnused (::open (pipe.toRawUTF8(), O_RDWR));
                     juce::Thread::sleep (30000);
                     ::_exit (5);
                 },
                 ::testing::ExitedWithCode (45), "Crash dump written to (.|\n)*Crash dump written to ");

    // Both reports, each with its own thread, in the dumps (the same file within one second).
    juce::StringArray threads;

    // Dump names have a resolution of one second, so the reports may share a file or have one
    // each. Counting the thread lines over all files covers both cases.
    for (auto& file : dumps())
        for (auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
            if (line.startsWith ("exception on thread: "))
                threads.add (line);

    EXPECT_EQ (threads.size(), 2) << threads.joinIntoString ("\n");
    // The two lines must name different threads; the same one twice would mean that one crash was
    // reported two times.
    EXPECT_NE (threads[0], threads[1]);
}

// An exception that leaves a std::thread's function calls std::terminate, so this goes through the
// installed terminate handler and not through a fault signal. The report still carries the
// exception's text.
TEST_F (CrashHandlerChild, UncaughtExceptionOfAThreadExitsWith45)
{
    EXPECT_EXIT ({
                     install();
                     std::thread ([] { throw std::runtime_error ("lost in a thread"); }).join();
                 },
                 ::testing::ExitedWithCode (45), "Crash dump written to ");

    const auto files = dumps();
    ASSERT_EQ (files.size(), 1);
    const auto dump = files[0].loadFileAsString();
    EXPECT_TRUE (dump.contains ("Unknown Code e06d7363\n")) << dump.substring (0, 800);
    EXPECT_TRUE (dump.contains ("Standard exception: lost in a thread\n"));
    EXPECT_TRUE (settings().logFile.loadFileAsString().contains ("Standard exception: lost in a thread"));
}

// Volatile, so the compiler must allow for the recursion ending and cannot treat it as endless. At
// 512 bytes or more a call, 2^30 calls would need at least 512 GiB of stack.
volatile int recursionLimit = 1 << 30;   // far beyond any stack

__attribute__ ((noinline, no_sanitize ("address", "undefined")))
int recurseForever (int depth)
{
    // Makes each call use at least 512 bytes, so an 8 MiB stack, for example, is gone after fewer
    // than 16384 calls.
    volatile char frame[512];
    frame[0] = (char) depth;

    if (depth >= recursionLimit)
        return 0;

    // Adding to the result after the call returns keeps this from being a tail call, which could
    // become a loop that uses no more stack.
    return recurseForever (depth + 1) + frame[0];
}

TEST_F (CrashHandlerChild, StackOverflowOfTheInstallingThreadIsReported)
{
    // The handler runs on its own stack, so the overflow is reported like any other fault.
    EXPECT_EXIT ({ install(); recurseForever (0); }, ::testing::ExitedWithCode (45), "Crash dump written to ");

    const auto files = dumps();
    ASSERT_EQ (files.size(), 1);
    // The fault arrives as a SIGSEGV like any bad access; it is told apart by its address lying
    // close to the stack pointer.
    EXPECT_TRUE (files[0].loadFileAsString().contains ("\nSTACK_OVERFLOW Code c00000fd\n")) << files[0].loadFileAsString().substring (0, 600);
}

/** A thread boundary as a service thread draws it: the loop's exception is logged, thrown on, and
    handed to the crash handler before juce::Thread could swallow it. */
class ThrowingThread : public juce::Thread
{
public:
    ThrowingThread() : juce::Thread ("Throwing") {}

    // The inner handler logs and throws a new exception with the same text but another type, so
    // the text is what must survive to the report.
    void run() override
    {
        try
        {
            try
            {
                throw std::logic_error ("state lost");
            }
            catch (const std::exception& e)
            {
                // The death test looks for this line on standard error ahead of the dump message.
                std::cerr << "Standard exception throw: " << e.what() << std::endl;
                throw std::runtime_error (e.what());
            }
        }
        catch (...)
        {
            // Takes no argument, so it has to be called inside the catch block, while the
            // exception is still the current one.
            passExceptionToCrashHandler();
        }
    }
};

// The handler is expected to end the process while the main thread waits. If the exception were
// swallowed, the thread would finish and the child would leave with 0, failing the test.
TEST_F (CrashHandlerChild, ExceptionPassedOnFromAJuceThreadExitsWith45)
{
    EXPECT_EXIT ({
                     install();
                     ThrowingThread thread;
                     thread.startThread();
                     thread.waitForThreadToExit (10000);
                     ::_exit (0);
                 },
                 ::testing::ExitedWithCode (45), "Standard exception throw: state lost\n(.|\n)*Crash dump written to ");

    const auto files = dumps();
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].loadFileAsString().contains ("Unknown Code e06d7363\n"));
    EXPECT_TRUE (files[0].loadFileAsString().contains ("Standard exception: state lost\n"));
}

/** Writes the errors of a context to the standard error, where the death test reads them. */
class StandardErrorView : public ExecutionContextView
{
public:
    void error (const juce::String& text) override    { std::cerr << text << std::endl; }
};

/** A service whose first update throws. */
class ServiceThatThrows : public Service
{
public:
    ServiceThatThrows() : Service ("thrower")
    {
        // Added to the service's own context, which is where the loop reports the exception.
        getExecutionContext().addView (std::make_unique<StandardErrorView>());
    }

protected:
    bool update (bool) override    { throw std::logic_error ("service state lost"); }
};

// Same path as the thread above, but through the real service loop. The handler is installed
// before the service starts, since the first update may throw at once. The main thread then merely
// waits, and exit code 0 after ten seconds means that the exception never reached the handler.
TEST_F (CrashHandlerChild, ExceptionEscapingAServiceLoopIsReportedAndExitsWith45)
{
    EXPECT_EXIT ({
                     initializeObjectModel();
                     Program program ("crash test");
                     install();
                     ServiceThatThrows service;
                     service.start();
                     juce::Thread::sleep (10000);
                     ::_exit (0);
                 },
                 ::testing::ExitedWithCode (45), "Standard exception throw: service state lost\n(.|\n)*Crash dump written to ");

    const auto files = dumps();
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].loadFileAsString().contains ("Standard exception: service state lost\n"));
}

// With "data" being a file, the dump has nowhere to go, but the log lies directly in the test
// folder and can still be written. The failed dump must not keep the handler from logging or from
// exiting with 45.
TEST_F (CrashHandlerChild, AbortAndNoWritableDumpFolderStillExit45)
{
    // The dumps folder cannot be created under a file: no dump, the same exit.
    EXPECT_EXIT ({
                     folder.createDirectory();
                     folder.getChildFile ("data").replaceWithText ("a file");
                     install();
                     std::abort();
                 },
                 ::testing::ExitedWithCode (45), "no dump could be written");

    // An abort has no named code, so the report shows its number after "Unknown".
    EXPECT_TRUE (settings().logFile.loadFileAsString().contains ("Unknown Code 40000015"));
}

} // namespace
} // namespace zek
