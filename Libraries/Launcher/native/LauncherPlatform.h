#pragma once

#include <juce_core/juce_core.h>

namespace launcher
{

/** Where the install folders are by default on this system: "C:\Palvo" on Windows, the folder
    "Palvo" in the user's home folder elsewhere (the path expanded, as a settings value holds it). */
juce::File getDefaultInstallFolder();

/** The file name of the engine's executable by default: "Palvo.exe" on Windows, "Palvo" elsewhere. */
juce::String getDefaultExecutableName();

} // namespace launcher
