#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>

namespace zek
{

/** The ids of the other running processes of the calling process's user whose executable has the
    base name name (case-sensitive). Never holds the calling process, another user's processes, nor
    processes that have ended. Empty when the system's process list cannot be read. Any thread. */
std::set<uint32_t> findProcessesByName (const juce::String& name);

/** The other processes running the calling process's executable (by its base name, or
    "<unknown>" when it cannot be read). */
std::set<uint32_t> findOtherInstances();

/** Ends every process of processIds, smallest id first, removing each from the set once it has
    ended: each is asked to end and, when it has not after a bounded wait (two seconds), ended by
    force. Stops with false at the first process that may not be ended (it and the rest stay in
    the set); true once the set is empty (at once for an empty set). */
bool killProcesses (std::set<uint32_t>& processIds);

} // namespace zek
