#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>

namespace zek::native
{

/** The ids of the running processes whose executable's base name is name (case-sensitive), without
    the calling process and without processes that have ended but were not reaped yet. Only the
    processes of the calling process's effective user count (of userId instead, when it is not -1):
    another user's process is never taken for one of this program's. */
std::set<uint32_t> listProcessesByName (const juce::String& name, juce::int64 userId = -1);

/** The value of the variable name in the environment the process was started with; unset when it
    does not have it. False when its environment cannot be read (another user's process, or one
    that has ended). */
bool readProcessEnvironmentVariable (uint32_t processId, const juce::String& name, juce::String& value, bool& isSet);

/** The base name of the calling process's executable; empty when it cannot be read. */
juce::String getOwnExecutableName();

/** Asks the process to end (SIGTERM) and, when it is still there after timeoutMs, ends it by force
    (SIGKILL). True when it has ended (or did not exist); false when it may not be signalled. */
bool endProcess (uint32_t processId, int timeoutMs);

} // namespace zek::native
