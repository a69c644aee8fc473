#pragma once

#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Network/SuccessStatus.h"

#include <glad/gl.h>

namespace zek
{
class MemoryBlockDescription;
}

namespace graphics
{

class GLFunctionTable;

//==============================================================================
/**
    One OpenGL shader stage of one graphics context: the complete GLSL text of the stage, its GL
    shader object once compiled, and the outcome of the compile (a status carrying the driver's info
    log, and the compile time).

    The object does not remember its context: every GL operation takes the function table of the
    context that compiled it. Its owner (a shader cache) calls release before letting it go; the
    destructor deletes no GL object. Programs keep plain pointers to the shaders they attach.

    Used on the thread that has its context current; no lock. Nothing is thrown.
*/
class GLShader : public zek::NameableObject
{
public:
    /** Empty name and source, stage 0, no GL object, status error "shader not yet created". */
    GLShader();
    ~GLShader() override;

    /** Compiles the source as a stage of stageType (GL_VERTEX_SHADER, GL_GEOMETRY_SHADER or
        GL_FRAGMENT_SHADER) in the context of table: true when the driver reports success. The status
        becomes error (with the log) on failure, warning (with the log) on a success with driver
        messages, success otherwise; a failed compile keeps no GL object. Each call makes a new
        GL object: call it once per shader. */
    bool compile (GLFunctionTable& table, GLenum stageType);

    /** Deletes the GL shader object, when there is one; source and status stay. */
    void release (GLFunctionTable& table);

    /** "Vertex", "Geometry", "Fragment", or "<unknown>" for any other stage type (0 included). */
    juce::String getStageName() const;

    /** Identifier = the name, size = the source's UTF-8 bytes, then the rows "Compile Time",
        "Status", "Message" and "OpenGL ID". */
    void describeMemory (zek::MemoryBlockDescription& node) const;

    GLuint getIdentifier() const noexcept                       { return identifier; }
    GLenum getStageType() const noexcept                        { return stageType; }
    juce::String getSource() const                              { return source.get(); }
    void setSource (const juce::String& text)                   { source.setValue (text); }
    const zek::SuccessStatus& getCompileStatus() const noexcept { return compileStatus; }
    double getCompileTime() const noexcept                      { return compileTime.getValue(); }

protected:
    /** For a stage that fails before the driver sees it: sets the status as given. */
    void setCompileStatus (juce::int64 state, const juce::String& message)  { compileStatus.set (state, message); }

private:
    GLenum stageType = 0;
    GLuint identifier = 0;
    zek::MultiLineString source;
    zek::SuccessStatus compileStatus;
    zek::Seconds compileTime;

    JUCE_DECLARE_NON_COPYABLE (GLShader)
};

/** "success", "warning" or "error": the state of status as the memory reports write it. */
juce::String getStatusStateName (const zek::SuccessStatus& status);

} // namespace graphics
