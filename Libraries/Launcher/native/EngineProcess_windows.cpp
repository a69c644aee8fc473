/*
 * Starts, finds, watches and ends engine processes through the Win32 API, with the plain process
 * id as the only thing passed between calls. Every function opens its own handle and closes it
 * before returning. isProcessRunning is the check that the session functions and
 * getProcessIdentity share. Because Windows may give an ended process's id to a new one,
 * getProcessIdentity joins the id with the creation time.
 */
#include "Launcher/native/EngineProcess.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace launcher
{

juce::String startEngineProcess (const juce::File& executable, const juce::String& arguments, int& processId)
{
    // The path in double quotes, then one space and the arguments as they are, when there are any.
    const auto path = executable.getFullPathName();
    auto commandLine = "\"" + path + "\"";

    if (arguments.isNotEmpty())
        commandLine << " " << arguments;

    std::wstring application (path.toWideCharPointer());
    // CreateProcessW may write into the command line it is given, so it gets a buffer of its own
    // that can be changed.
    std::wstring commandLineBuffer (commandLine.toWideCharPointer());

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION information {};

    // No handle of the launcher is inherited; the launcher's environment and working folder.
    if (! CreateProcessW (application.c_str(), commandLineBuffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &information))
    {
        const auto error = GetLastError();
        wchar_t message[256] = {};
        FormatMessageW (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                        MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), message, (DWORD) std::size (message), nullptr);
        return juce::String (message).trimEnd();
    }

    // Not waited for.
    CloseHandle (information.hThread);
    CloseHandle (information.hProcess);
    processId = (int) information.dwProcessId;
    return {};
}

void reapFinishedEngineProcesses()
{
    // A process whose handles are closed leaves nothing behind here.
}

std::vector<int> findProcessesByName (const juce::String& name, int)
{
    std::vector<int> found;

    if (name.isEmpty())
        return found;

    const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPPROCESS, 0);

    if (snapshot == INVALID_HANDLE_VALUE)
        return found;

    PROCESSENTRY32W entry {};
    // Process32FirstW fails unless the size of the entry is set beforehand.
    entry.dwSize = sizeof (entry);
    const auto self = GetCurrentProcessId();

    // The comparison is case-sensitive and includes the extension: "Palvo" does not match a
    // process of "Palvo.exe".
    for (auto more = Process32FirstW (snapshot, &entry); more; more = Process32NextW (snapshot, &entry))
        if (entry.th32ProcessID != self && juce::String (entry.szExeFile) == name)
            found.push_back ((int) entry.th32ProcessID);

    CloseHandle (snapshot);
    return found;
}

//==============================================================================
// Windows has no sessions of processes: the tracked "session" is the engine's own process.
namespace
{
    bool isProcessRunning (int processId)
    {
        const auto process = OpenProcess (SYNCHRONIZE, FALSE, (DWORD) processId);

        if (process == nullptr)
            return false;

        // A process object becomes signalled when its process ends, so a wait of 0 ms that times
        // out means it still runs.
        const auto running = WaitForSingleObject (process, 0) == WAIT_TIMEOUT;
        CloseHandle (process);
        return running;
    }
}

int getLedEngineSession (int processId)
{
    // The whole chain of conditions picks between the id and 0; the launcher's own id gives 0, so
    // it cannot be tracked as an engine.
    return processId > 0 && (DWORD) processId != GetCurrentProcessId() && isProcessRunning (processId) ? processId : 0;
}

bool isEngineSessionRunning (int sessionId)
{
    return sessionId > 0 && isProcessRunning (sessionId);
}

bool endEngineSession (int sessionId, int timeoutMs)
{
    const auto process = OpenProcess (PROCESS_TERMINATE | SYNCHRONIZE, FALSE, (DWORD) sessionId);

    // Without a handle nothing can be ended; the result is true only if the process is not found
    // running either.
    if (process == nullptr)
        return ! isProcessRunning (sessionId);

    TerminateProcess (process, 1);
    // TerminateProcess returns before the process is gone, hence the wait. It lasts at least 2000
    // ms: a timeoutMs of 500 waits up to 2000, one of 5000 up to 5000.
    const auto ended = WaitForSingleObject (process, (DWORD) juce::jmax (timeoutMs, 2000)) == WAIT_OBJECT_0;
    CloseHandle (process);
    return ended;
}

juce::String getProcessIdentity (int processId)
{
    const auto process = OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) processId);

    if (process == nullptr)
        return {};

    FILETIME created {}, exited {}, kernel {}, user {};
    const auto ok = GetProcessTimes (process, &created, &exited, &kernel, &user);
    CloseHandle (process);

    // The times of an ended process can still be read while someone holds a handle to it, so it
    // must also be running to have an identity.
    if (! ok || ! isProcessRunning (processId))
        return {};

    // The two 32-bit halves make one 64-bit time: high 1 and low 5 give 4294967301. The cast
    // before the shift keeps the high half from being lost.
    return juce::String (processId) + ":" + juce::String ((juce::int64) (((juce::uint64) created.dwHighDateTime << 32) | created.dwLowDateTime));
}

juce::int64 getProcessListReadCount()
{
    // The snapshots taken by findProcessesByName are not counted here.
    return 0;
}

} // namespace launcher
