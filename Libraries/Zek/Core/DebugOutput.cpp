#include "Zek/Core/DebugOutput.h"

#include "Zek/Core/native/FileSystem.h"

#include <iostream>

namespace zek
{

namespace
{
    // One sink for the whole process. The lock is held while a line is written so that lines from
    // different threads never interleave, and so that a sink being replaced is never called after
    // setDebugOutputSink() has returned (ScopedDebugOutputCapture relies on this).
    juce::CriticalSection& getSinkLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    std::function<void (const juce::String&)>& getSink()
    {
        static std::function<void (const juce::String&)> sink;
        return sink;
    }

    void writeToStandardError (const juce::String& line)
    {
        std::cerr << line.toRawUTF8();

        if (! line.endsWithChar ('\n'))
            std::cerr << '\n';

        std::cerr.flush();
    }
}

void writeToDebugOutput (const juce::String& line)
{
    const juce::ScopedLock sl (getSinkLock());

    if (auto& sink = getSink())
        sink (line);
    else
        writeToStandardError (line);
}

std::function<void (const juce::String&)> setDebugOutputSink (std::function<void (const juce::String&)> sink)
{
    const juce::ScopedLock sl (getSinkLock());
    auto previous = std::move (getSink());
    getSink() = std::move (sink);
    return previous;
}

bool debugOutputRepeatsStandardOutput()
{
    const juce::ScopedLock sl (getSinkLock());
    return ! getSink() && native::standardOutputIsStandardError();
}

//==============================================================================
ScopedDebugOutputCapture::ScopedDebugOutputCapture()
{
    previous = setDebugOutputSink ([this] (const juce::String& line)
    {
        const juce::ScopedLock sl (lock);
        lines.add (line);
    });
}

ScopedDebugOutputCapture::~ScopedDebugOutputCapture()
{
    setDebugOutputSink (std::move (previous));
}

juce::StringArray ScopedDebugOutputCapture::getLines() const
{
    const juce::ScopedLock sl (lock);
    return lines;
}

} // namespace zek
