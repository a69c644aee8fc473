#include "Zek/Application/native/CrashHandler.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>

// Everything that runs once a crash is being handled uses only async-signal-safe calls (open,
// write, read, mkdir, close, _exit) on buffers and paths prepared at installation; nothing
// allocates. The exceptions are dladdr and backtrace, which the report cannot do without: both
// are warmed up at installation so that they do not need to load anything at the crash.

namespace zek::native
{

namespace
{
    constexpr int handledSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
    constexpr int numHandledSignals = (int) (sizeof (handledSignals) / sizeof (handledSignals[0]));
    constexpr size_t pathCapacity = 4096;
    constexpr size_t alternateStackSize = 256 * 1024;

    /** Written at installation, before the handlers go live; only read afterwards. */
    struct PreparedTarget
    {
        char dumpsFolder[pathCapacity];
        char dumpNameSuffix[512];
        char logFile[pathCapacity];
        int64_t utcOffsetSeconds;
    };

    PreparedTarget prepared {};
    std::atomic<bool> installed { false };

    // The threads whose crash is being handled, one slot each (0: free). More threads than slots
    // crashing at once end the process without a report of their own.
    constexpr int maxCrashingThreads = 16;
    std::atomic<uint64_t> crashingThreads[maxCrashingThreads] {};
    // Crashes claimed whose report is not written yet: the process ends only once it is 0.
    std::atomic<int> reportsPending { 0 };
    // Held while a report is written: the buffers below and the files are shared.
    std::atomic<bool> reportLock { false };
    // How long a crashing thread waits for another's report (to write its own, or to end the
    // process); a handler stuck past that must not keep a crashed process alive.
    constexpr int64_t crashWaitLimitMs = 10000;

    // Static, not on the (alternate) stack: only the thread that holds reportLock uses them.
    char reportBuffer[32768];
    char pathBuffer[pathCapacity + 1024];
    char folderBuffer[pathCapacity];
    char ioBuffer[4096];
    char extraBuffer[2048];

    bool copyText (const juce::String& text, char* destination, size_t capacity)
    {
        const auto* utf8 = text.toRawUTF8();
        const auto length = std::strlen (utf8);

        if (length >= capacity)
        {
            destination[0] = 0;
            return false;
        }

        std::memcpy (destination, utf8, length + 1);
        return true;
    }

    void writeAll (int fd, const char* data, size_t size) noexcept
    {
        while (size > 0)
        {
            const auto n = ::write (fd, data, size);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                return;

            data += n;
            size -= (size_t) n;
        }
    }

    void writeText (int fd, const char* text) noexcept
    {
        writeAll (fd, text, std::strlen (text));
    }

    /** mkdir -p on the prepared folder, with mkdir(2) only. */
    void createFolderWithParents (const char* folder) noexcept
    {
        const auto length = std::strlen (folder);

        if (length == 0 || length >= sizeof (folderBuffer))
            return;

        std::memcpy (folderBuffer, folder, length + 1);

        for (size_t i = 1; i <= length; ++i)
        {
            if (folderBuffer[i] == '/' || folderBuffer[i] == 0)
            {
                const auto saved = folderBuffer[i];
                folderBuffer[i] = 0;
                ::mkdir (folderBuffer, 0755);
                folderBuffer[i] = saved;
            }
        }
    }

    void copyFileInto (const char* path, int destination) noexcept
    {
        const int fd = ::open (path, O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return;

        for (;;)
        {
            const auto n = ::read (fd, ioBuffer, sizeof (ioBuffer));

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                break;

            writeAll (destination, ioBuffer, (size_t) n);
        }

        ::close (fd);
    }

    void readRegisters (const ucontext_t* context, CrashRegisters& r) noexcept
    {
       #if defined (__x86_64__)
        const auto& g = context->uc_mcontext.gregs;
        r.rax = (uint64_t) g[REG_RAX];  r.rbx = (uint64_t) g[REG_RBX];  r.rcx = (uint64_t) g[REG_RCX];
        r.rdx = (uint64_t) g[REG_RDX];  r.rsi = (uint64_t) g[REG_RSI];  r.rdi = (uint64_t) g[REG_RDI];
        r.rip = (uint64_t) g[REG_RIP];  r.rsp = (uint64_t) g[REG_RSP];  r.rbp = (uint64_t) g[REG_RBP];
        r.flags = (uint32_t) g[REG_EFL];

        // cs, gs, fs and (on recent kernels) ss share one slot; ds and es are not saved on x86-64.
        const auto segments = (uint64_t) g[REG_CSGSFS];
        r.cs = (uint16_t) segments;
        r.gs = (uint16_t) (segments >> 16);
        r.fs = (uint16_t) (segments >> 32);
        r.ss = (uint16_t) (segments >> 48);
       #elif defined (__aarch64__)
        r.rip = (uint64_t) context->uc_mcontext.pc;
        r.rsp = (uint64_t) context->uc_mcontext.sp;
        r.rbp = (uint64_t) context->uc_mcontext.regs[29];
       #else
        juce::ignoreUnused (context, r);
       #endif
    }

    int64_t monotonicMilliseconds() noexcept
    {
        struct timespec now {};
        ::clock_gettime (CLOCK_MONOTONIC, &now);
        return (int64_t) now.tv_sec * 1000 + now.tv_nsec / 1000000;
    }

    void sleepOneMillisecond() noexcept
    {
        struct timespec interval { 0, 1000000 };
        ::nanosleep (&interval, nullptr);
    }

    /** Waits for condition, at most crashWaitLimitMs; false when it never held. Signal-safe. */
    template <typename Condition>
    bool waitFor (Condition&& condition) noexcept
    {
        const auto start = monotonicMilliseconds();

        while (! condition())
        {
            if (monotonicMilliseconds() - start > crashWaitLimitMs)
                return false;

            sleepOneMillisecond();
        }

        return true;
    }

    /** The report of one crash: the dump file, the log and the line on the standard error. Called
        with reportLock held. */
    void writeReport (const CrashRecord& record, const char* extra) noexcept
    {
        CrashReportWriter report (reportBuffer, sizeof (reportBuffer));
        writeExceptionDescription (report, record);

        // The dump file: "<dumps>/<time><suffix>.dmp".
        CrashReportWriter path (pathBuffer, sizeof (pathBuffer));
        int dump = -1;

        if (prepared.dumpsFolder[0] != 0)
        {
            path.append (prepared.dumpsFolder);
            path.append ("/");
            writeDumpTime (path, (int64_t) ::time (nullptr) + prepared.utcOffsetSeconds);
            path.append (prepared.dumpNameSuffix);
            path.append (".dmp");

            createFolderWithParents (prepared.dumpsFolder);
            // O_APPEND: a second crash within the same second adds its report to that file.
            dump = ::open (path.getText(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        }

        if (dump >= 0)
        {
            writeAll (dump, report.getText(), report.getLength());

            if (extra != nullptr)
                writeText (dump, extra);

            writeText (dump, "\nMemory map:\n");
            copyFileInto ("/proc/self/maps", dump);

            writeText (dump, "\nBacktrace:\n");
            void* frames[128];
            const int numFrames = ::backtrace (frames, 128);
            ::backtrace_symbols_fd (frames, numFrames, dump);
            ::close (dump);
        }

        // The log gets the report as the execution context writes an error.
        if (prepared.logFile[0] != 0)
        {
            const int log = ::open (prepared.logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

            if (log >= 0)
            {
                writeText (log, "Error: ");
                writeAll (log, report.getText(), report.getLength());

                if (extra != nullptr)
                    writeText (log, extra);

                ::close (log);
            }
        }

        // Where a desktop would show the dump, the console shows its path.
        if (dump >= 0)
        {
            writeText (STDERR_FILENO, "Crash dump written to ");
            writeText (STDERR_FILENO, path.getText());
            writeText (STDERR_FILENO, "\n");
        }
        else
        {
            writeText (STDERR_FILENO, "Crash: no dump could be written\n");
        }
    }

    [[noreturn]] void handleCrash (const CrashRecord& record, const char* extra) noexcept
    {
        const auto self = getCurrentThreadId();

        // A crash inside the handling of a crash of the same thread ends the process at once.
        for (auto& slot : crashingThreads)
            if (slot.load() == self)
                ::_exit (crashExitCode);

        bool claimed = false;

        for (auto& slot : crashingThreads)
        {
            uint64_t expected = 0;

            if (slot.compare_exchange_strong (expected, self))
            {
                claimed = true;
                break;
            }
        }

        if (! claimed)
            ::_exit (crashExitCode);

        // Each crashing thread writes its own report, one after the other.
        reportsPending.fetch_add (1);

        if (! waitFor ([] { bool expected = false; return reportLock.compare_exchange_strong (expected, true); }))
            ::_exit (crashExitCode);

        writeReport (record, extra);
        reportLock.store (false);
        reportsPending.fetch_sub (1);

        // The process ends once the other crashing threads have written theirs.
        waitFor ([] { return reportsPending.load() == 0; });
        ::_exit (crashExitCode);
    }

    void onSignal (int signal, siginfo_t* info, void* context)
    {
        CrashRecord record;
        readRegisters (static_cast<const ucontext_t*> (context), record.registers);

        const auto faultAddress = info != nullptr ? (uint64_t) (uintptr_t) info->si_addr : 0;
        record.code = getExceptionCodeForSignal (signal, info != nullptr ? info->si_code : 0, faultAddress, record.registers.rsp);
        record.threadId = getCurrentThreadId();

        if (signal == SIGSEGV || signal == SIGBUS)
        {
            // As a fault record gives them: the kind of access (0 read, 1 write, 8 execute) and the address.
            uint64_t access = 0;

           #if defined (__x86_64__)
            const auto error = (uint64_t) static_cast<const ucontext_t*> (context)->uc_mcontext.gregs[REG_ERR];
            access = (error & 16) != 0 ? 8 : ((error & 2) != 0 ? 1 : 0);
           #endif

            record.numParameters = 2;
            record.parameters[0] = access;
            record.parameters[1] = faultAddress;
        }

        handleCrash (record, nullptr);
    }

    [[noreturn]] void onTerminate()
    {
        // Not a signal: the exception's text may be read (and allocated) here.
        CrashReportWriter extra (extraBuffer, sizeof (extraBuffer));

        if (auto current = std::current_exception())
        {
            try
            {
                std::rethrow_exception (current);
            }
            catch (const std::exception& e)
            {
                extra.append ("Standard exception: ");
                extra.append (e.what());
                extra.append ("\n");
            }
            catch (...)
            {
                extra.append ("Unknown exception\n");
            }
        }
        else
        {
            extra.append ("Terminated without an exception\n");
        }

        CrashRecord record;
        record.code = ExceptionCode::uncaughtCppException;
        record.threadId = getCurrentThreadId();

        ucontext_t context {};

        if (::getcontext (&context) == 0)
            readRegisters (&context, record.registers);

        handleCrash (record, extra.getText());
    }
}

//==============================================================================
struct SavedCrashHandlers
{
    struct sigaction previousActions[numHandledSignals];
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousStack {};
    void* stackMemory = nullptr;
    uint64_t installingThread = 0;
};

void SavedCrashHandlersDeleter::operator() (SavedCrashHandlers* saved) const noexcept
{
    delete saved;
}

bool findModule (uint64_t address, ModuleInfo& module) noexcept
{
    Dl_info info {};

    if (::dladdr (reinterpret_cast<void*> ((uintptr_t) address), &info) == 0 || info.dli_fbase == nullptr)
        return false;

    const char* name = info.dli_fname != nullptr ? info.dli_fname : "";

    if (const char* slash = std::strrchr (name, '/'))
        name = slash + 1;

    const auto length = juce::jmin (std::strlen (name), sizeof (module.name) - 1);
    std::memcpy (module.name, name, length);
    module.name[length] = 0;
    module.loadBase = (uint64_t) (uintptr_t) info.dli_fbase;
    module.preferredBase = 0;

    // The image's own idea of its base: the lowest loadable segment's address minus its file
    // offset (0 for position-independent code). The headers are mapped with the module.
    const auto* header = static_cast<const ElfW(Ehdr)*> (info.dli_fbase);

    if (std::memcmp (header->e_ident, ELFMAG, SELFMAG) == 0 && header->e_phnum < 256)
    {
        const auto* segments = reinterpret_cast<const ElfW(Phdr)*> (static_cast<const char*> (info.dli_fbase) + header->e_phoff);
        bool found = false;

        for (int i = 0; i < header->e_phnum; ++i)
        {
            if (segments[i].p_type != PT_LOAD)
                continue;

            const auto base = (uint64_t) (segments[i].p_vaddr - segments[i].p_offset);

            if (! found || base < module.preferredBase)
                module.preferredBase = base;

            found = true;
        }
    }

    return true;
}

uint64_t getCurrentThreadId() noexcept
{
    return (uint64_t) ::syscall (SYS_gettid);
}

uint32_t getExceptionCodeForSignal (int signal, int signalCode, uint64_t faultAddress, uint64_t stackPointer) noexcept
{
    switch (signal)
    {
        case SIGSEGV:
        {
            // A fault next to the stack pointer is the stack running into its guard.
            constexpr uint64_t nearStack = 64 * 1024;
            const bool nearStackPointer = faultAddress != 0 && stackPointer != 0
                                       && faultAddress + nearStack >= stackPointer && faultAddress <= stackPointer + nearStack;
            return nearStackPointer ? ExceptionCode::stackOverflow : ExceptionCode::accessViolation;
        }

        case SIGBUS:   return signalCode == BUS_ADRALN ? ExceptionCode::datatypeMisalignment : ExceptionCode::inPageError;
        case SIGILL:   return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG) ? ExceptionCode::privInstruction
                                                                                       : ExceptionCode::illegalInstruction;
        case SIGTRAP:  return signalCode == TRAP_TRACE ? ExceptionCode::singleStep : ExceptionCode::breakpoint;
        case SIGABRT:  return ExceptionCode::abort;

        case SIGFPE:
            switch (signalCode)
            {
                case FPE_INTDIV:  return ExceptionCode::intDivideByZero;
                case FPE_INTOVF:  return ExceptionCode::intOverflow;
                case FPE_FLTDIV:  return ExceptionCode::fltDivideByZero;
                case FPE_FLTOVF:  return ExceptionCode::fltOverflow;
                case FPE_FLTUND:  return ExceptionCode::fltUnderflow;
                case FPE_FLTRES:  return ExceptionCode::fltInexactResult;
                case FPE_FLTSUB:  return ExceptionCode::arrayBoundsExceeded;
                case FPE_FLTINV:
                default:          return ExceptionCode::fltInvalidOperation;
            }

        default:
            return 0;
    }
}

SavedCrashHandlersPtr installCrashHandlers (const CrashTarget& target)
{
    if (installed.exchange (true))
        return nullptr;

    // A path too long for the prepared buffers disables that output rather than truncating it.
    copyText (target.dumpsFolder, prepared.dumpsFolder, sizeof (prepared.dumpsFolder));
    copyText (target.dumpNameSuffix, prepared.dumpNameSuffix, sizeof (prepared.dumpNameSuffix));
    copyText (target.logFile, prepared.logFile, sizeof (prepared.logFile));

    const auto now = ::time (nullptr);
    struct tm local {};
    prepared.utcOffsetSeconds = ::localtime_r (&now, &local) != nullptr ? (int64_t) local.tm_gmtoff : 0;

    // Warm up what the handler calls but cannot load at the crash.
    {
        void* frames[4];
        juce::ignoreUnused (::backtrace (frames, 4));
        ModuleInfo module;
        juce::ignoreUnused (findModule ((uint64_t) (uintptr_t) &installCrashHandlers, module));
    }

    SavedCrashHandlersPtr saved (new SavedCrashHandlers());
    saved->installingThread = getCurrentThreadId();

    // An alternate stack, so that a stack overflow of this thread can still be reported.
    saved->stackMemory = ::mmap (nullptr, alternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);

    if (saved->stackMemory == MAP_FAILED)
        saved->stackMemory = nullptr;

    if (saved->stackMemory != nullptr)
    {
        stack_t stack {};
        stack.ss_sp = saved->stackMemory;
        stack.ss_size = alternateStackSize;

        if (::sigaltstack (&stack, &saved->previousStack) != 0)
        {
            ::munmap (saved->stackMemory, alternateStackSize);
            saved->stackMemory = nullptr;
        }
    }

    for (auto& slot : crashingThreads)
        slot.store (0);

    reportsPending.store (0);
    reportLock.store (false);

    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset (&action.sa_mask);

    for (int i = 0; i < numHandledSignals; ++i)
        ::sigaction (handledSignals[i], &action, &saved->previousActions[i]);

    saved->previousTerminate = std::set_terminate (onTerminate);
    return saved;
}

void restoreCrashHandlers (SavedCrashHandlersPtr saved)
{
    if (saved == nullptr)
        return;

    std::set_terminate (saved->previousTerminate);

    for (int i = 0; i < numHandledSignals; ++i)
        ::sigaction (handledSignals[i], &saved->previousActions[i], nullptr);

    if (saved->stackMemory != nullptr)
    {
        // The alternate stack belongs to the installing thread: only that thread can put its
        // previous one back. From another thread the stack stays mapped, as it may still be in use.
        if (saved->installingThread == getCurrentThreadId())
        {
            stack_t current {};
            ::sigaltstack (nullptr, &current);

            if (current.ss_sp == saved->stackMemory)
            {
                auto previous = saved->previousStack;

                if (previous.ss_sp == nullptr || previous.ss_size == 0)
                    previous.ss_flags = SS_DISABLE;

                ::sigaltstack (&previous, nullptr);
                ::munmap (saved->stackMemory, alternateStackSize);
            }
        }
    }

    installed.store (false);
}

} // namespace zek::native
