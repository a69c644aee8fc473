/*
 * Restarts or powers off this machine through InitiateShutdownW. Both requests go through initiate
 * and differ only in their flags. A process token normally holds the shutdown privilege switched
 * off, so enableShutdownPrivilege should succeed before either request is made.
 */
#include "Launcher/native/MachinePower.h"

#include <windows.h>

namespace launcher
{

namespace
{
    class WindowsMachinePower : public MachinePower
    {
    public:
        bool enableShutdownPrivilege() override
        {
            LUID luid;

            if (! LookupPrivilegeValueW (nullptr, L"SeShutdownPrivilege", &luid))
                return false;

            HANDLE token = nullptr;

            if (! OpenProcessToken (GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
                return false;

            TOKEN_PRIVILEGES privileges {};
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Luid = luid;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;

            // AdjustTokenPrivileges also reports success when the token does not hold the
            // privilege at all; only the last error tells, so both are checked, and before
            // CloseHandle could change that error.
            const auto adjusted = AdjustTokenPrivileges (token, FALSE, &privileges, 0, nullptr, nullptr) != 0
                                   && GetLastError() == ERROR_SUCCESS;
            CloseHandle (token);
            return adjusted;
        }

        int requestRestart (const juce::String& message, int graceSeconds) override
        {
            return initiate (message, graceSeconds, 0x27);
        }

        int requestPowerOff (const juce::String& message, int graceSeconds) override
        {
            return initiate (message, graceSeconds, 0x2B);
        }

    private:
        static int initiate (const juce::String& message, int graceSeconds, DWORD flags)
        {
            // The system's code is passed on unchanged, so it can be compared with the result
            // constants of MachinePower. The null machine name means this machine.
            return (int) InitiateShutdownW (nullptr, (LPWSTR) message.toWideCharPointer(),
                                            (DWORD) graceSeconds, flags, 0);
        }
    };
}

MachinePower& getSystemMachinePower()
{
    static WindowsMachinePower power;
    return power;
}

} // namespace launcher
