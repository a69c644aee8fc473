#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zek
{

/** The exit code of a process ended by the crash handler. */
constexpr int crashExitCode = 45;

//==============================================================================
/** Exception codes of the crash reports. Reports name faults with these codes on every platform,
    so that reports from different machines read alike: a signal is reported as the code of the
    matching fault (see native::getExceptionCodeForSignal). */
namespace ExceptionCode
{
    constexpr uint32_t accessViolation        = 0xC0000005;
    constexpr uint32_t datatypeMisalignment   = 0x80000002;
    constexpr uint32_t breakpoint             = 0x80000003;
    constexpr uint32_t singleStep             = 0x80000004;
    constexpr uint32_t arrayBoundsExceeded    = 0xC000008C;
    constexpr uint32_t fltDenormalOperand     = 0xC000008D;
    constexpr uint32_t fltDivideByZero        = 0xC000008E;
    constexpr uint32_t fltInexactResult       = 0xC000008F;
    constexpr uint32_t fltInvalidOperation    = 0xC0000090;
    constexpr uint32_t fltOverflow            = 0xC0000091;
    constexpr uint32_t fltStackCheck          = 0xC0000092;
    constexpr uint32_t fltUnderflow           = 0xC0000093;
    constexpr uint32_t intDivideByZero        = 0xC0000094;
    constexpr uint32_t intOverflow            = 0xC0000095;
    constexpr uint32_t privInstruction        = 0xC0000096;
    constexpr uint32_t inPageError            = 0xC0000006;
    constexpr uint32_t illegalInstruction     = 0xC000001D;
    constexpr uint32_t noncontinuableException = 0xC0000025;
    constexpr uint32_t stackOverflow          = 0xC00000FD;
    constexpr uint32_t invalidDisposition     = 0xC0000026;
    constexpr uint32_t guardPage              = 0x80000001;
    constexpr uint32_t invalidHandle          = 0xC0000008;

    /** Not a fault: a C++ exception that nothing caught (std::terminate). Named "Unknown". */
    constexpr uint32_t uncaughtCppException   = 0xE06D7363;
    /** Not a fault: the process aborted itself (SIGABRT). Named "Unknown". */
    constexpr uint32_t abort                  = 0x40000015;
}

/** The name of an exception code without its "EXCEPTION_" prefix ("ACCESS_VIOLATION"), or
    "Unknown". A static text: safe inside a signal handler. */
const char* getExceptionCodeName (uint32_t code) noexcept;

//==============================================================================
/** The registers a crash report shows (x86-64 names; zero where the platform has no such register). */
struct CrashRegisters
{
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rip = 0, rsp = 0, rbp = 0;
    uint32_t flags = 0;
    uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

/** What a crash report describes: the fault's code and parameters, the crashing thread's
    registers and id. */
struct CrashRecord
{
    static constexpr int maxParameters = 15;

    uint32_t code = 0;
    /** The number of parameters the fault claims; only the first maxParameters are kept and shown. */
    int numParameters = 0;
    uint64_t parameters[maxParameters] = {};
    CrashRegisters registers;
    uint64_t threadId = 0;
};

//==============================================================================
/**
    A fixed-size text buffer for building a report where nothing may allocate (a signal handler).
    Text beyond the capacity is dropped; the buffer always stays zero-terminated.
*/
class CrashReportWriter
{
public:
    CrashReportWriter (char* buffer, size_t capacity) noexcept;

    void append (const char* text) noexcept;
    void append (const char* text, size_t length) noexcept;
    /** Hexadecimal with at least minDigits digits (0: no leading zeros). */
    void appendHex (uint64_t value, int minDigits = 0, bool upperCase = false) noexcept;
    void appendDecimal (uint64_t value) noexcept;

    const char* getText() const noexcept    { return buffer; }
    size_t getLength() const noexcept       { return length; }

private:
    char* buffer;
    size_t capacity, length = 0;
};

/** Writes the crash report of a record: the faulting module (when the instruction pointer lies in
    a loaded one), the thread, the code and its name, the parameters (at most 15) and the registers
    with the flags decoded. Allocates nothing: usable inside a signal handler. */
void writeExceptionDescription (CrashReportWriter& writer, const CrashRecord& record) noexcept;

/** The same report as a string (outside a crash: tests, logs). */
juce::String describeException (const CrashRecord& record);

/** Writes a dump-file time stamp, year-month-day_hour-minute-second without leading zeros, for
    the given seconds since 1970 in local time (the caller adds the local offset). */
void writeDumpTime (CrashReportWriter& writer, int64_t localSeconds) noexcept;

} // namespace zek
