#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace launcher
{

//==============================================================================
/** What a console knows of the launcher of one machine. The values are stored and sent to peers:
    never renumbered. Labels ("us-en"): "Disconnected", "Connected", "Broadcast Alive", "Dead". */
class LauncherState : public zek::Enumeration
{
public:
    enum : int { disconnected = 0, connected = 1, aliveButDisconnected = 2, dead = 3 };
    explicit LauncherState (juce::int64 initialValue = disconnected);
};

/** The meta-class "LauncherState". */
class LauncherStateClass : public zek::EnumerationClassOf<LauncherState, LauncherStateClass>
{
public:
    LauncherStateClass();
};

} // namespace launcher
