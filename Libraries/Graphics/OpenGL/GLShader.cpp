/*
 * Passes the GLSL text of a stage to the driver and keeps the outcome as a status, a log and a
 * duration. compile does the whole sequence and calls release itself when the driver refuses the
 * source, so a non-zero identifier stands for a compiled stage. describeMemory reports the stored
 * results without calling GL.
 */
#include "Graphics/OpenGL/GLShader.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <vector>

namespace graphics
{

// Starting in the error state keeps a shader that was never compiled from passing for a usable
// one.
GLShader::GLShader() : compileStatus (zek::SuccessState::error, "shader not yet created")
{
}

GLShader::~GLShader() = default;

bool GLShader::compile (GLFunctionTable& table, GLenum newStageType)
{
    auto& gl = table.gl();
    stageType = newStageType;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    identifier = gl.CreateShader (stageType);

    // The length is the UTF-8 byte count, so that text beyond ASCII (in comments) reaches the
    // driver whole.
    const auto text = source.get();
    const char* utf8 = text.toRawUTF8();
    const auto bytes = (GLint) text.getNumBytesAsUTF8();
    // The pointer refers to the characters of the local text, which must live until this call
    // returns; GL takes its own copy.
    gl.ShaderSource (identifier, 1, &utf8, &bytes);
    gl.CompileShader (identifier);

    GLint status = 0, logLength = 0;
    gl.GetShaderiv (identifier, GL_COMPILE_STATUS, &status);
    gl.GetShaderiv (identifier, GL_INFO_LOG_LENGTH, &logLength);

    juce::String log;
    if (logLength > 0)
    {
        // The extra zeroed byte keeps the log terminated whatever length the driver writes.
        std::vector<char> buffer ((size_t) logLength + 1, 0);
        gl.GetShaderInfoLog (identifier, logLength, nullptr, buffer.data());
        buffer.back() = 0;
        log = juce::String::fromUTF8 (buffer.data());
    }

    const bool succeeded = status == GL_TRUE;
    const zek::SuccessStatus outcome (succeeded, log);
    compileStatus.set (outcome.getState(), outcome.getMessage());

    // The log is read before this point because it goes away with the shader object.
    if (! succeeded)
        release (table);

    // The counter runs in milliseconds: 250 of them are stored as 0.25 seconds.
    compileTime.setValue ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    return succeeded;
}

void GLShader::release (GLFunctionTable& table)
{
    if (identifier != 0)
    {
        // GL delays the actual deletion while the shader is still attached to a program.
        table.gl().DeleteShader (identifier);
        identifier = 0;
    }
}

juce::String GLShader::getStageName() const
{
    switch (stageType)
    {
        case GL_VERTEX_SHADER:   return "Vertex";
        case GL_GEOMETRY_SHADER: return "Geometry";
        case GL_FRAGMENT_SHADER: return "Fragment";
        default:                 return "<unknown>";
    }
}

void GLShader::describeMemory (zek::MemoryBlockDescription& node) const
{
    node.identifier.setValue (name.get());
    node.sizeInBytes.setValue ((juce::int64) source.get().getNumBytesAsUTF8());
    // Six decimals keep short compiles readable: 0.0125 seconds is written as 0.012500.
    node.addProperty ("Compile Time", juce::String (compileTime.getValue(), 6));
    node.addProperty ("Status", getStatusStateName (compileStatus));
    node.addProperty ("Message", compileStatus.getMessage());
    node.addProperty ("OpenGL ID", juce::String (identifier));
}

juce::String getStatusStateName (const zek::SuccessStatus& status)
{
    if (status.isSuccess())
        return "success";

    return status.isWarning() ? "warning" : "error";
}

} // namespace graphics
