/*
 * Ties each launcher state's name and English label to its explicit enum value, so the order of
 * the calls does not decide the numbers.
 */
#include "Launcher/LauncherState.h"

namespace launcher
{

LauncherState::LauncherState (juce::int64 initialValue)
    : Enumeration (LauncherStateClass::getInstance(), initialValue)
{
}

LauncherStateClass::LauncherStateClass()
{
    // Matches the four addElement calls below; a new state raises it too.
    reserveElements (4);
    addElement ("disconnected", {}, LauncherState::disconnected, { { "us-en", "Disconnected" } });
    addElement ("connected", {}, LauncherState::connected, { { "us-en", "Connected" } });
    addElement ("aliveButDisconnected", {}, LauncherState::aliveButDisconnected, { { "us-en", "Broadcast Alive" } });
    addElement ("dead", {}, LauncherState::dead, { { "us-en", "Dead" } });
}

} // namespace launcher
