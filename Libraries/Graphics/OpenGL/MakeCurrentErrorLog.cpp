/*
 * Appends one text line per failed make-current: record picks the default file, and append formats
 * and writes the line under a lock shared by all callers.
 */
#include "Graphics/OpenGL/MakeCurrentErrorLog.h"

#include "Zek/Application/Program.h"

namespace graphics
{

juce::File MakeCurrentErrorLog::getDefaultFile()
{
    auto* program = zek::Program::getInstance();
    return program != nullptr ? program->getLogsDirectory().getChildFile (fileName) : juce::File();
}

// Handles are converted as unsigned, so a high address never prints as negative. Display 16,
// context 32 and code 6 give "wglMakeCurrent(16, 32) error: 6".
juce::String MakeCurrentErrorLog::formatLine (NativeHandle display, NativeHandle context, juce::int64 errorCode)
{
    return "wglMakeCurrent(" + juce::String ((juce::uint64) (juce::pointer_sized_uint) display) + ", "
         + juce::String ((juce::uint64) (juce::pointer_sized_uint) context) + ") error: "
         + juce::String (errorCode) + "\r\n";
}

bool MakeCurrentErrorLog::append (const juce::File& file, NativeHandle display, NativeHandle context, juce::int64 errorCode)
{
    // Two threads that fail at once each get their whole line.
    static juce::CriticalSection appendLock;
    const juce::ScopedLock lock (appendLock);

    if (file == juce::File() || ! file.getParentDirectory().isDirectory())
        return false;

    // JUCE opens an existing file positioned at its end, so earlier lines are kept.
    juce::FileOutputStream stream (file);

    if (! stream.openedOk())
        return false;

    return stream.writeText (formatLine (display, context, errorCode), false, false, nullptr);
}

// The result is dropped: a line that cannot be written is lost silently.
void MakeCurrentErrorLog::record (NativeHandle display, NativeHandle context, juce::int64 errorCode)
{
    append (getDefaultFile(), display, context, errorCode);
}

} // namespace graphics
