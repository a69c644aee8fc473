/*
 * Builds the text of a crash report and the time stamp of a dump file without allocating, so that
 * both can run inside a signal handler. All text goes through a writer over a buffer that the
 * caller provides and keeps alive; the writer cuts what does not fit and keeps the rest
 * terminated. The numbers are formatted by hand and the calendar date is computed with integer
 * arithmetic. Only describeException allocates, and it is meant for use outside a crash.
 */
#include "Zek/Application/CrashReport.h"

#include "Zek/Application/native/CrashHandler.h"

#include <cstring>

namespace zek
{

const char* getExceptionCodeName (uint32_t code) noexcept
{
    switch (code)
    {
        case ExceptionCode::accessViolation:          return "ACCESS_VIOLATION";
        case ExceptionCode::datatypeMisalignment:     return "DATATYPE_MISALIGNMENT";
        case ExceptionCode::breakpoint:               return "BREAKPOINT";
        case ExceptionCode::singleStep:               return "SINGLE_STEP";
        case ExceptionCode::arrayBoundsExceeded:      return "ARRAY_BOUNDS_EXCEEDED";
        case ExceptionCode::fltDenormalOperand:       return "FLT_DENORMAL_OPERAND";
        case ExceptionCode::fltDivideByZero:          return "FLT_DIVIDE_BY_ZERO";
        case ExceptionCode::fltInexactResult:         return "FLT_INEXACT_RESULT";
        case ExceptionCode::fltInvalidOperation:      return "FLT_INVALID_OPERATION";
        case ExceptionCode::fltOverflow:              return "FLT_OVERFLOW";
        case ExceptionCode::fltStackCheck:            return "FLT_STACK_CHECK";
        case ExceptionCode::fltUnderflow:             return "FLT_UNDERFLOW";
        case ExceptionCode::intDivideByZero:          return "INT_DIVIDE_BY_ZERO";
        case ExceptionCode::intOverflow:              return "INT_OVERFLOW";
        case ExceptionCode::privInstruction:          return "PRIV_INSTRUCTION";
        case ExceptionCode::inPageError:              return "IN_PAGE_ERROR";
        case ExceptionCode::illegalInstruction:       return "ILLEGAL_INSTRUCTION";
        case ExceptionCode::noncontinuableException:  return "NONCONTINUABLE_EXCEPTION";
        case ExceptionCode::stackOverflow:            return "STACK_OVERFLOW";
        case ExceptionCode::invalidDisposition:       return "INVALID_DISPOSITION";
        case ExceptionCode::guardPage:                return "GUARD_PAGE";
        case ExceptionCode::invalidHandle:            return "INVALID_HANDLE";
        default:                                      return "Unknown";
    }
}

//==============================================================================
CrashReportWriter::CrashReportWriter (char* b, size_t c) noexcept
    : buffer (b), capacity (c)
{
    // One byte is the least capacity: it holds the terminator, which append leaves out of its
    // room.
    jassert (buffer != nullptr && capacity > 0);
    buffer[0] = 0;
}

void CrashReportWriter::append (const char* text, size_t n) noexcept
{
    // One byte stays reserved for the terminator, so length never exceeds capacity - 1 and this
    // cannot wrap. With capacity 8 and length 5, two more characters fit and the rest is dropped.
    const auto room = capacity - 1 - length;
    n = n < room ? n : room;
    std::memcpy (buffer + length, text, n);
    length += n;
    buffer[length] = 0;
}

void CrashReportWriter::append (const char* text) noexcept
{
    append (text, std::strlen (text));
}

// Fills the array from its end, lowest digit first, then appends the used tail. 0x1F with
// minDigits 4 and upper case gives "001F". The loop runs at least once, so zero gives "0".
// minDigits must not exceed 16, the size of the array.
void CrashReportWriter::appendHex (uint64_t value, int minDigits, bool upperCase) noexcept
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[16];
    int n = 0;

    do
    {
        text[15 - n++] = digits[value & 15];
        value >>= 4;
    }
    while (value != 0 || n < minDigits);

    append (text + 16 - n, (size_t) n);
}

void CrashReportWriter::appendDecimal (uint64_t value) noexcept
{
    // Twenty digits hold the largest 64-bit value, 18446744073709551615.
    char text[20];
    int n = 0;

    do
    {
        text[19 - n++] = (char) ('0' + value % 10);
        value /= 10;
    }
    while (value != 0);

    append (text + 20 - n, (size_t) n);
}

//==============================================================================
void writeExceptionDescription (CrashReportWriter& w, const CrashRecord& record) noexcept
{
    const auto& r = record.registers;

    // The faulting module, with the offset as it would be at the module's preferred base, so the
    // address can be looked up in the build's symbols.
    native::ModuleInfo module;

    // When no module contains the instruction pointer, this line is left out and the report starts
    // with the thread. Example: loaded at 0x7FF612340000 with preferred base 0x140000000, a fault
    // at 0x7FF612341234 has offset 1234 and image address 0000000140001234.
    if (native::findModule (r.rip, module))
    {
        const auto offset = r.rip - module.loadBase;
        w.append ("Unhandled exception in ");
        w.append (module.name);
        w.append ("+");
        w.appendHex ((uint32_t) offset, 0, true);
        w.append (" (Rip=");
        w.appendHex (r.rip, 16, true);
        w.append (") (image=");
        w.appendHex (module.preferredBase + offset, 16, true);
        w.append (")\n");
    }

    w.append ("exception on thread: ");
    // The id appears in both bases: thread 255 is written as "ffX (255)".
    w.appendHex (record.threadId);
    w.append ("X (");
    w.appendDecimal (record.threadId);
    w.append (")\n");

    w.append (getExceptionCodeName (record.code));
    w.append (" Code ");
    w.appendHex (record.code);
    w.append ("\n");

    // The count is what the fault claims and may exceed the array, so the second condition keeps
    // the reads inside it.
    for (int i = 0; i < record.numParameters && i < CrashRecord::maxParameters; ++i)
    {
        w.append ("EXCEPTION_PARAMETER");
        w.appendDecimal ((uint64_t) i);
        w.append (": ");
        w.appendHex (record.parameters[i]);
        w.append ("\n");
    }

    const auto reg = [&w] (const char* name, uint64_t value, const char* after)
    {
        w.append (name);
        w.appendHex (value, 16, true);
        w.append (after);
    };

    reg ("rax=", r.rax, " ");
    reg ("rbx=", r.rbx, " ");
    reg ("rcx=", r.rcx, "\n");
    reg ("rdx=", r.rdx, " ");
    reg ("rsi=", r.rsi, " ");
    reg ("rdi=", r.rdi, "\n");
    reg ("rip=", r.rip, " ");
    reg ("rsp=", r.rsp, " ");
    reg ("rbp=", r.rbp, "\n");

    w.append ("iopl=");
    // The I/O privilege level takes two bits of the flags, 12 and 13.
    w.appendHex ((r.flags >> 12) & 3, 0, true);
    w.append (" ");

    // Listed from the highest bit down, each with its text for set and clear. Flags 0x246 have
    // bits 9, 6 and 2 of these set and read "nv up ei pl zr na pe nc".
    const struct { int bit; const char* set; const char* clear; } flagNames[] =
    {
        { 11, "ov", "nv" }, { 10, "dn", "up" }, { 9, "ei", "di" }, { 7, "ng", "pl" },
        { 6, "zr", "nz" }, { 4, "ac", "na" }, { 2, "pe", "po" }, { 0, "cy", "nc" }
    };

    for (size_t i = 0; i < sizeof (flagNames) / sizeof (flagNames[0]); ++i)
    {
        if (i > 0)
            w.append (" ");

        w.append (((r.flags >> flagNames[i].bit) & 1) != 0 ? flagNames[i].set : flagNames[i].clear);
    }

    w.append ("\n");

    const auto segment = [&w] (const char* name, uint16_t value)
    {
        w.append (name);
        w.appendHex (value, 4, true);
        w.append ("  ");
    };

    segment ("cs=", r.cs);
    segment ("ss=", r.ss);
    segment ("ds=", r.ds);
    segment ("es=", r.es);
    segment ("fs=", r.fs);
    segment ("gs=", r.gs);
    w.append ("efl=");
    w.appendHex (r.flags, 8, true);
    w.append ("\n");
}

juce::String describeException (const CrashRecord& record)
{
    juce::HeapBlock<char> buffer (16384);
    CrashReportWriter writer (buffer.get(), 16384);
    writeExceptionDescription (writer, record);
    return juce::String::fromUTF8 (writer.getText(), (int) writer.getLength());
}

void writeDumpTime (CrashReportWriter& w, int64_t seconds) noexcept
{
    // Civil date from days since 1970-01-01 (proleptic Gregorian), without the C library, whose
    // time conversions may take locks.
    auto days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // The days were rounded down, not towards zero, so this stays within 0 to 86399 before 1970
    // too: -1 second is day -1, second 86399, or 23:59:59.
    auto secondOfDay = seconds - days * 86400;

    // Moves day 0 to 1 March of year 0. With years starting in March, the leap day comes last and
    // does not shift the other months.
    days += 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats; the adjustment rounds
    // down for negative days.
    const auto era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = days - era * 146097;
    // Takes out the leap days so that 365 divides evenly into years. The last term matters only on
    // the era's final day: 146096 gives 399, where it would otherwise give 400.
    const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0; each run of five from there has 153 days, which gives the 30
    // and 31 day pattern without a table.
    const auto mp = (5 * dayOfYear + 2) / 153;
    const auto day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // 0 to 9 become March to December, 10 and 11 become January and February.
    const auto month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year that began the year before, hence the
    // extra one. For second 0 the steps give era 4, day of era 135080, year of era 369, day of
    // year 306 and month index 10, which is 1970-1-1.
    const auto year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    w.appendDecimal ((uint64_t) year);
    w.append ("-");
    w.appendDecimal ((uint64_t) month);
    w.append ("-");
    w.appendDecimal ((uint64_t) day);
    w.append ("_");
    w.appendDecimal ((uint64_t) (secondOfDay / 3600));
    w.append ("-");
    w.appendDecimal ((uint64_t) (secondOfDay / 60 % 60));
    w.append ("-");
    w.appendDecimal ((uint64_t) (secondOfDay % 60));
}

} // namespace zek
