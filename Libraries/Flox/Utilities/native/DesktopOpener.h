#pragma once

#include <juce_core/juce_core.h>

namespace flox::native
{

/** Asks the desktop to open an address (a web or mail address) in the user's program for it, and
    returns at once. The address is handed to the desktop's opener as one argument, never through a
    shell, so nothing in it can run as a command. False when the opener could not be started. */
bool startDesktopOpener (const juce::String& address);

} // namespace flox::native
