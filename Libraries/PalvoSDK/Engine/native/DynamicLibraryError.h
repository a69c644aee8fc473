#pragma once

#include <juce_core/juce_core.h>

namespace palvo::native
{

/** Why the dynamic library at path does not open, in the system's words (at most maxLength
    characters): juce::DynamicLibrary only answers that it failed. Tries the open once more and reads
    the system's message; empty when the library opens now (it is closed again at once). Call it on the
    thread that loads plug-ins. */
juce::String describeDynamicLibraryFailure (const juce::String& path, int maxLength = 256);

} // namespace palvo::native
