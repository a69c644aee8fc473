#include "Zek/Standard/native/NativePaths.h"

namespace zek::native
{

bool arePathsEqual (const juce::String& a, const juce::String& b)
{
    // Windows file systems ignore case: C:\Data and c:\data are one folder.
    return a.equalsIgnoreCase (b);
}

bool isInInstalledSoftwareDirectory (const juce::File& file)
{
    const auto programFiles = juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory);
    const auto programFilesX86 = juce::File::getSpecialLocation (juce::File::globalApplicationsDirectoryX86);

    return file.isAChildOf (programFiles) || file.isAChildOf (programFilesX86);
}

} // namespace zek::native
