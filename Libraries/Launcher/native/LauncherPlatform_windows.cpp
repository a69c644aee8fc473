/*
 * Gives the Windows defaults: a fixed folder and a name with its extension.
 */
#include "Launcher/native/LauncherPlatform.h"

namespace launcher
{

juce::File getDefaultInstallFolder()
{
    return juce::File ("C:\\Palvo");
}

juce::String getDefaultExecutableName()
{
    return "Palvo.exe";
}

} // namespace launcher
