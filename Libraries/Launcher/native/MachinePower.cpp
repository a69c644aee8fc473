/*
 * Chooses the machine power in use through one atomic pointer, which is null while the system's
 * own applies.
 */
#include "Launcher/native/MachinePower.h"

#include <atomic>

namespace launcher
{

namespace
{
    std::atomic<MachinePower*> installedPower { nullptr };
}

MachinePower& getMachinePower()
{
    if (auto* power = installedPower.load())
        return *power;

    return getSystemMachinePower();
}

void setMachinePower (MachinePower* power)
{
    installedPower = power;
}

} // namespace launcher
