#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>

namespace zek
{

/** The ids of the other running processes of the calling process's user whose executable has the
    base name name (case-sensitive). Never holds the calling process, another user's processes, nor
    processes that have ended. Empty when the system's process list cannot be read. Any thread. */
std::set<uint32_t> getProcessIdsByModuleName (const juce::String& name);

/** The other instances of the calling program on this machine: the processes of
    getProcessIdsByModuleName for the calling process's executable (by its base name, or
    "<unknown>" when it cannot be read) that were started with the same HOME and XDG_CONFIG_HOME as
    the calling process (unset counting as a value), so that they share its data folder. A process
    whose environment cannot be read is left out. */
std::set<uint32_t> getOtherInstanceProcessIds();

/** Ends every process of processIds, smallest id first, removing each from the set once it has
    ended: each is asked to end and, when it has not after a bounded wait (two seconds), ended by
    force. Stops with false at the first process that may not be ended (it and the rest stay in
    the set); true once the set is empty (at once for an empty set). */
bool terminateProcesses (std::set<uint32_t>& processIds);

} // namespace zek
