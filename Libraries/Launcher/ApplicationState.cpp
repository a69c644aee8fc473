/*
 * Registers the four engine states, tying each element name to its enum constant and a label.
 */
#include "Launcher/ApplicationState.h"

namespace launcher
{

ApplicationState::ApplicationState (juce::int64 initialValue)
    : Enumeration (ApplicationStateClass::getInstance(), initialValue)
{
}

ApplicationStateClass::ApplicationStateClass()
{
    reserveElements (4);
    // Name and label are separate texts: the element "applicationRunning" is labelled "Running".
    addElement ("stopped", {}, ApplicationState::stopped, { { "us-en", "Stopped" } });
    addElement ("applicationRunning", {}, ApplicationState::applicationRunning, { { "us-en", "Running" } });
    addElement ("serverRunning", {}, ApplicationState::serverRunning, { { "us-en", "Server Running" } });
    addElement ("serverBroadcastAlive", {}, ApplicationState::serverBroadcastAlive, { { "us-en", "Broadcast Alive" } });
}

} // namespace launcher
