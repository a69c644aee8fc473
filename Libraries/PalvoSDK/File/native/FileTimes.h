#pragma once

#include <juce_core/juce_core.h>

namespace palvo::native
{

/** The last modification time of path to the millisecond (JUCE reads whole seconds on Linux, which
    hides a change made in the second of the previous check); the epoch when it cannot be read. Any
    thread. */
juce::Time getModificationTimeOf (const juce::File& path);

} // namespace palvo::native
