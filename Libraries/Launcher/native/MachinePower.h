#pragma once

#include <juce_core/juce_core.h>

namespace launcher
{

//==============================================================================
/**
    Restarting and powering off this machine, the only two things the launcher asks of the system
    that outlive it. The remote calls use the instance getMachinePower gives; tests install a fake,
    so that nothing they run can restart or power off the machine they run on.

    The results are the system's codes as the consoles know them: resultOk, resultAccessDenied,
    resultShutdownInProgress, or anything else for an unknown failure.
*/
class MachinePower
{
public:
    virtual ~MachinePower() = default;

    static constexpr int resultOk = 0;
    static constexpr int resultAccessDenied = 5;
    static constexpr int resultShutdownInProgress = 1115;

    /** Makes sure the process may restart or power off the machine; false when it may not. */
    virtual bool enableShutdownPrivilege() = 0;
    /** Restarts the machine after graceSeconds, closing every user's applications. */
    virtual int requestRestart (const juce::String& message, int graceSeconds) = 0;
    /** Powers the machine off after graceSeconds, closing every user's applications. */
    virtual int requestPowerOff (const juce::String& message, int graceSeconds) = 0;
};

/** The system's (or, while one is installed, the installed) machine power. */
MachinePower& getMachinePower();

/** Installs power in place of the system's; null puts the system's back. The caller keeps it alive
    while it is installed. */
void setMachinePower (MachinePower* power);

/** The system's own, for this platform. */
MachinePower& getSystemMachinePower();

} // namespace launcher
