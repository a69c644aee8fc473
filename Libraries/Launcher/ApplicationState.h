#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace launcher
{

//==============================================================================
/** What a console knows of the engine on one machine. The values are stored and sent to peers:
    never renumbered. Labels ("us-en"): "Stopped", "Running", "Server Running", "Broadcast Alive". */
class ApplicationState : public zek::Enumeration
{
public:
    enum : int { stopped = 0, applicationRunning = 1, serverRunning = 2, serverBroadcastAlive = 3 };
    explicit ApplicationState (juce::int64 initialValue = stopped);
};

/** The meta-class "ApplicationState". */
class ApplicationStateClass : public zek::EnumerationClassOf<ApplicationState, ApplicationStateClass>
{
public:
    ApplicationStateClass();
};

} // namespace launcher
