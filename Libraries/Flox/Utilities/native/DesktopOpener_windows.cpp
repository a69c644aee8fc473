#include "Flox/Utilities/native/DesktopOpener.h"

namespace flox::native
{

// JUCE hands the address to the shell's file association API, which runs no command interpreter.
bool startDesktopOpener (const juce::String& address)
{
    return juce::URL (address).launchInDefaultBrowser();
}

} // namespace flox::native
