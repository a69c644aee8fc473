#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zek
{

/** Writes a last-resort diagnostic line to the debug output (standard error by default). Any thread. */
void writeToDebugOutput (const juce::String& line);

/** Replaces the debug-output sink (an empty function restores standard error); returns the previous one. */
std::function<void (const juce::String&)> setDebugOutputSink (std::function<void (const juce::String&)> sink);

/** True when a line written to the debug output would show a second time where standard output
    already shows it: no sink is set and standard error is the same file as standard output (a
    program started in a terminal). */
bool debugOutputRepeatsStandardOutput();

/** While it exists, every line written to the debug output is also handed to copy, after the sink
    (or standard error) had it: it adds a place where the lines go, as a log file, without taking
    their place. copy runs on the writing thread under the debug output's lock, so that two lines are
    never handed over at once; it must not wait for another thread. A line written to the debug output
    from inside copy reaches the sink only. */
class ScopedDebugOutputCopy
{
public:
    explicit ScopedDebugOutputCopy (std::function<void (const juce::String&)> copy);
    ~ScopedDebugOutputCopy();

private:
    std::function<void (const juce::String&)> copy;

    JUCE_DECLARE_NON_COPYABLE (ScopedDebugOutputCopy)
};

/** Collects every debug-output line while it exists (for tests); restores the previous sink afterwards. */
class ScopedDebugOutputCapture
{
public:
    ScopedDebugOutputCapture();
    ~ScopedDebugOutputCapture();

    juce::StringArray getLines() const;

private:
    std::function<void (const juce::String&)> previous;
    mutable juce::CriticalSection lock;
    juce::StringArray lines;
};

} // namespace zek
