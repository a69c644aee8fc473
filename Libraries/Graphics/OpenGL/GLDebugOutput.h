#pragma once

#include <glad/gl.h>
#include <juce_core/juce_core.h>

namespace zek { class ExecutionContext; }

namespace graphics
{

/** The callback of the OpenGL debug output: writes each message as one line to the debug output
    (see getDebugMessageLine). Any thread, a driver's own included; it keeps no state. */
void GLAD_API_PTR debugMessageCallback (GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                        const GLchar* message, const void* userParameter);

/** Source, type and severity by name, then the message, separated by spaces:
    "OpenGL Error High GL_INVALID_ENUM in glEnable(0x1234)". Unknown values read "Other". */
juce::String getDebugMessageLine (GLenum source, GLenum type, GLenum severity, const juce::String& message);

/** Parses a compiler line of the form "0(12) : error C1008: undefined variable": sets isError, the
    zero-based lineIndex and message ("Undefined variable (C1008)"), and returns the code's number
    (1008; 0 for a code that does not start with C). -1 for a line in any other form; the outputs are
    then unspecified. */
juce::int32 parseInfoLogLine (const juce::String& line, bool& isError, int& lineIndex, juce::String& message);

/** Reports a shader or program info log to executionContext line by line, at most 100 lines:
    compiler lines as errors or warnings (codes 7527 and 7530 are dropped), any other line whole
    as an error, then one error that counts the lines left out. */
void reportInfoLog (const juce::String& infoLog, zek::ExecutionContext& executionContext);

} // namespace graphics
