#pragma once

#include <juce_core/juce_core.h>

namespace zek::native
{

/** True when two full paths name the same file by the platform's rule: without regard to case on
    Windows (its file systems ignore case), exactly on Linux (where "a.txt" and "A.txt" are two files). */
bool arePathsEqual (const juce::String& a, const juce::String& b);

/** True when the file lies inside the place where the platform keeps installed software, where a
    program must not expect to write: the Program Files folder or its x86 twin on Windows; /usr, /opt
    or /snap on Linux (and /Applications on macOS). */
bool isInInstalledSoftwareDirectory (const juce::File& file);

} // namespace zek::native
