#pragma once

#include <juce_core/juce_core.h>

namespace palvo
{

/** The processors the whole process may run on, bit n for logical processor n (the first 64); 0 when
    the system does not tell. Any thread. */
juce::uint64 getProcessAffinity();

/** Restricts every thread of the process that exists now to the processors of mask (bit n for
    logical processor n). False when the mask is empty or a thread refused it; the threads that took
    it keep it. Threads started afterwards inherit the mask of the thread that starts them. */
bool setProcessAffinity (juce::uint64 mask);

} // namespace palvo
