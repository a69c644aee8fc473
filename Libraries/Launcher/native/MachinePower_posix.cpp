#include "Launcher/native/MachinePower.h"

#include <unistd.h>

namespace launcher
{

namespace
{
    /** systemctl, run through a transient timer of systemd so that the grace period passes while
        the launcher goes on answering. Polkit decides who may do it. */
    class SystemctlMachinePower : public MachinePower
    {
    public:
        bool enableShutdownPrivilege() override
        {
            // Nothing to enable: the permission is asked for at the request itself.
            return true;
        }

        int requestRestart (const juce::String& message, int graceSeconds) override
        {
            return run ("reboot", message, graceSeconds);
        }

        int requestPowerOff (const juce::String& message, int graceSeconds) override
        {
            return run ("poweroff", message, graceSeconds);
        }

    private:
        static int run (const juce::String& verb, const juce::String& message, int graceSeconds)
        {
            juce::StringArray arguments { "systemd-run", "--quiet",
                                          "--on-active=" + juce::String (juce::jmax (0, graceSeconds)) + "s",
                                          "--description=" + message.removeCharacters ("\r\n"),
                                          "systemctl", verb };
            juce::ChildProcess process;

            if (! process.start (arguments, 0))
                return -1;

            if (! process.waitForProcessToFinish (30000))
            {
                process.kill();
                return -1;
            }

            const auto exitCode = process.getExitCode();

            if (exitCode == 0)
                return resultOk;

            // Refused by polkit for a user without the right.
            return geteuid() != 0 ? resultAccessDenied : (int) exitCode;
        }
    };
}

MachinePower& getSystemMachinePower()
{
    static SystemctlMachinePower power;
    return power;
}

} // namespace launcher
