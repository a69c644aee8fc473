#include "Zek/Standard/native/NativePaths.h"

namespace zek::native
{

bool arePathsEqual (const juce::String& a, const juce::String& b)
{
    // Linux file systems keep case: two paths that differ only in case are two files.
    return a == b;
}

bool isInInstalledSoftwareDirectory (const juce::File& file)
{
    static const char* const installRoots[] =
    {
        "/usr",
        "/opt",
        "/snap",
       #if JUCE_MAC
        "/Applications",
       #endif
    };

    for (auto* root : installRoots)
    {
        if (file.isAChildOf (juce::File (root)))
            return true;
    }

    return false;
}

} // namespace zek::native
