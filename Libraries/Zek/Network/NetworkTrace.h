#pragma once

#include "Zek/Core/State.h"

namespace zek
{

//==============================================================================
/**
    The network's trace: one "== NETWORK ==" line on the debug output for every connection made or
    lost and every message received. On Linux and macOS it is off unless asked for (a busy server
    would otherwise fill standard error); on Windows, where it goes to the debugger output, it is on.
    The environment variable ZEK_NETWORK_TRACE decides instead when it is set: "" or "0" turn it
    off, anything else on; setEnabled overrides both (tests, which read it through a debug-output sink).
    Faults (a broken frame, a full queue, a refused peer) are written whether or not it is on.

    The text given for a message is bounded in length whatever the message holds, and costs no more
    than that length to build.
*/
class NetworkTrace
{
public:
    /** Whether trace lines are written. Any thread. */
    static bool isEnabled() noexcept;
    /** Turns the trace on or off for the rest of the run (overrides the environment). Any thread. */
    static void setEnabled (bool shouldBeEnabled) noexcept;

    /** Writes the line to the debug output when the trace is on. Any thread. */
    static void write (const juce::String& line);

    /** The short text of state (see State::toShortString) down to depth levels, cut after about
        maxCharacters characters with "..."; strings inside are cut as well. */
    static juce::String describe (const State& state, int depth, int maxCharacters = defaultMaxCharacters);

    static constexpr int defaultMaxCharacters = 200;

    /** Turns the trace on while it exists, then restores what was before (tests). */
    class ScopedEnable
    {
    public:
        ScopedEnable();
        ~ScopedEnable();

    private:
        bool previous;
    };
};

} // namespace zek
