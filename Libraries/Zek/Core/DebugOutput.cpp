#include "Zek/Core/DebugOutput.h"

#include "Zek/Core/native/FileSystem.h"

#include <algorithm>
#include <iostream>
#include <vector>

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

    // The copies, in the order they were made; under the sink's lock.
    std::vector<std::function<void (const juce::String&)>*>& getCopies()
    {
        static std::vector<std::function<void (const juce::String&)>*> copies;
        return copies;
    }

    // Set while this thread hands a line to the copies: what they write goes to the sink only.
    thread_local bool copying = false;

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

    if (copying || getCopies().empty())
        return;

    const juce::ScopedValueSetter<bool> handing (copying, true);

    for (auto* copy : getCopies())
        if (*copy)
            (*copy) (line);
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
ScopedDebugOutputCopy::ScopedDebugOutputCopy (std::function<void (const juce::String&)> c)
    : copy (std::move (c))
{
    const juce::ScopedLock sl (getSinkLock());
    getCopies().push_back (&copy);
}

ScopedDebugOutputCopy::~ScopedDebugOutputCopy()
{
    const juce::ScopedLock sl (getSinkLock());
    auto& copies = getCopies();
    copies.erase (std::remove (copies.begin(), copies.end(), &copy), copies.end());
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
