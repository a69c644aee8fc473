#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

#include <juce_core/juce_core.h>

namespace graphics
{

//==============================================================================
/**
    The record of failed make-currents: one line per failure,
    "wglMakeCurrent(<display>, <context>) error: <code>" with both handles and the platform's error
    code in decimal, ended by CR LF, appended to "wglMakeCurrentError.txt" in the program's "logs"
    folder. Nothing is written without a program or when the file cannot be opened. Any thread.
*/
struct MakeCurrentErrorLog
{
    static constexpr const char* fileName = "wglMakeCurrentError.txt";

    /** The file in the running program's logs folder; none without a program. */
    static juce::File getDefaultFile();

    /** The line of one failure, CR LF included. */
    static juce::String formatLine (NativeHandle display, NativeHandle context, juce::int64 errorCode);

    /** Appends the line of one failure to file (created when missing); false when it cannot be
        written (a missing folder is not created). */
    static bool append (const juce::File& file, NativeHandle display, NativeHandle context, juce::int64 errorCode);

    /** Appends to getDefaultFile(). */
    static void record (NativeHandle display, NativeHandle context, juce::int64 errorCode);
};

} // namespace graphics
