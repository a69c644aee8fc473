/*
 * Gives the defaults outside Windows: a folder in the user's home and a bare executable name.
 */
#include "Launcher/native/LauncherPlatform.h"

namespace launcher
{

juce::File getDefaultInstallFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Palvo");
}

juce::String getDefaultExecutableName()
{
    return "Palvo";
}

} // namespace launcher
