/*
 * Turns GL diagnostics into readable text along two separate paths. Driver debug messages arrive
 * in debugMessageCallback, are formatted into one line and go to the debug output. Shader info
 * logs go through reportInfoLog, which splits them into lines, has parseInfoLogLine take each
 * apart and passes the result to the execution context as an error or a warning. Lines that do not
 * parse are reported unchanged as errors, so an unfamiliar log format still reaches the user.
 */
#include "Graphics/OpenGL/GLDebugOutput.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"

namespace graphics
{

namespace
{
    const char* debugSourceName (GLenum source) noexcept
    {
        switch (source)
        {
            case GL_DEBUG_SOURCE_API:               return "OpenGL";
            case GL_DEBUG_SOURCE_WINDOW_SYSTEM:     return "Windows";
            case GL_DEBUG_SOURCE_SHADER_COMPILER:   return "Shader Compiler";
            case GL_DEBUG_SOURCE_THIRD_PARTY:       return "Third Party";
            case GL_DEBUG_SOURCE_APPLICATION:       return "Application";
            default:                                return "Other";
        }
    }

    const char* debugTypeName (GLenum type) noexcept
    {
        switch (type)
        {
            case GL_DEBUG_TYPE_ERROR:               return "Error";
            case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "Deprecated behavior";
            case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:  return "Undefined behavior";
            case GL_DEBUG_TYPE_PORTABILITY:         return "Portability";
            case GL_DEBUG_TYPE_PERFORMANCE:         return "Performance";
            default:                                return "Other";
        }
    }

    // Notification severity has no case of its own and comes out as "Other".
    const char* debugSeverityName (GLenum severity) noexcept
    {
        switch (severity)
        {
            case GL_DEBUG_SEVERITY_HIGH:            return "High";
            case GL_DEBUG_SEVERITY_MEDIUM:          return "Medium";
            case GL_DEBUG_SEVERITY_LOW:             return "Low";
            default:                                return "Other";
        }
    }

    constexpr int maxReportedInfoLogLines = 100;
} // namespace

juce::String getDebugMessageLine (GLenum source, GLenum type, GLenum severity, const juce::String& message)
{
    return juce::String (debugSourceName (source)) + " " + debugTypeName (type) + " "
         + debugSeverityName (severity) + " " + message;
}

// The signature, calling convention included, is the one GL requires of a debug callback. The id,
// length and user pointer are ignored; the text is read up to its terminating zero, and a null
// message gives a line with only the three names.
void GLAD_API_PTR debugMessageCallback (GLenum source, GLenum type, GLuint, GLenum severity, GLsizei,
                                        const GLchar* message, const void*)
{
    zek::writeToDebugOutput (getDebugMessageLine (source, type, severity,
                                                  message != nullptr ? juce::String::fromUTF8 (message) : juce::String()));
}

// Returns -1 for a line of another shape, 0 when the code has no number after a leading C, else
// that number. For "0(12) : error C1008: undefined variable" it sets lineIndex to 11, isError to
// true and message to "Undefined variable (C1008)", and returns 1008. The outputs count only when
// the result is not -1, as some may be set before a later check fails.
juce::int32 parseInfoLogLine (const juce::String& line, bool& isError, int& lineIndex, juce::String& message)
{
    if (! line.startsWith ("0("))
        return -1;

    const auto close = line.indexOfChar (2, ')');
    if (close < 0)
        return -1;
    // The log counts lines from 1, lineIndex from 0.
    lineIndex = line.substring (2, close).getIntValue() - 1;

    auto rest = line.substring (close + 1);
    if (rest.startsWith (" : error "))
    {
        isError = true;
        // 9 is the length of " : error ", as 11 is that of " : warning " below; what remains
        // starts with the code.
        rest = rest.substring (9);
    }
    else if (rest.startsWith (" : warning "))
    {
        isError = false;
        rest = rest.substring (11);
    }
    else
    {
        return -1;
    }

    const auto separator = rest.indexOf (": ");
    if (separator < 0)
        return -1;

    const auto code = rest.substring (0, separator);
    auto text = rest.substring (separator + 2);
    if (code.isEmpty() || text.isEmpty())
        return -1;

    text = text.substring (0, 1).toUpperCase() + text.substring (1);
    message = text + " (" + code + ")";
    return code.startsWithChar ('C') ? code.substring (1).getIntValue() : 0;
}

void reportInfoLog (const juce::String& infoLog, zek::ExecutionContext& executionContext)
{
    juce::StringArray lines;
    lines.addTokens (infoLog, "\n", {});

    // The limit applies to raw lines, so blank and skipped ones use it up too.
    const auto count = juce::jmin (lines.size(), maxReportedInfoLogLines);
    for (int i = 0; i < count; ++i)
    {
        const auto& line = lines[i];
        // Blank lines, headings and rulers carry no diagnostic and would otherwise be reported as
        // errors, since they do not parse.
        if (line.isEmpty() || line.contains ("Fragment info") || line.contains ("----------"))
            continue;

        bool isError = true;
        int lineIndex = 0;
        juce::String message;
        const auto code = parseInfoLogLine (line, isError, lineIndex, message);

        // Messages with these two codes are dropped, whether errors or warnings.
        if (code == 7527 || code == 7530)
            continue;

        if (code < 0)
            executionContext.error (line);
        else
        {
            // The line number, counted from 1 again, is given only for messages without a numeric
            // code; the others end with the code instead.
            const auto text = code == 0 ? message + " at line " + juce::String (lineIndex + 1)
                                        : message + " code: " + juce::String (code);
            if (isError)
                executionContext.error (text);
            else
                executionContext.warning (text);
        }
    }

    // A log of 130 lines ends with a note about 30 others; one of exactly 100 gets none.
    if (lines.size() > maxReportedInfoLogLines)
        executionContext.error ("[Truncated " + juce::String (lines.size() - maxReportedInfoLogLines)
                                + " other error message lines...]");
}

} // namespace graphics
