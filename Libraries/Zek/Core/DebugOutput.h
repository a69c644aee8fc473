#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zek
{

/** Writes a last-resort diagnostic line to the debug output (standard error by default). Any thread. */
void writeToDebugOutput (const juce::String& line);

/** Replaces the debug-output sink (an empty function restores standard error); returns the previous one. */
std::function<void (const juce::String&)> setDebugOutputSink (std::function<void (const juce::String&)> sink);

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
