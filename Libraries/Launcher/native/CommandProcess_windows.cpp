#include "Launcher/native/CommandProcess.h"

namespace launcher
{

// Custom commands are run on the launchers of posix machines only so far.
CommandProcess::~CommandProcess() = default;

juce::String CommandProcess::start (const juce::StringArray&)
{
    return "custom commands are not supported on this system";
}

bool CommandProcess::isRunning()
{
    return false;
}

} // namespace launcher
