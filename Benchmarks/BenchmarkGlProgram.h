#pragma once

// The reference frames' own OpenGL programs: a vertex and a fragment source compiled and linked
// straight through the context's entry points, as a program without the engine would, and the
// plain state they draw in.

#include <glad/gl.h>

#include <utility>

namespace zek::benchmarks
{

/** The program of the two sources, linked on gl's context; 0 when it did not link. */
inline GLuint linkGlProgram (GladGLContext& gl, const char* vertexSource, const char* fragmentSource)
{
    const auto program = gl.CreateProgram();

    for (auto [stage, source] : { std::pair<GLenum, const char*> { GL_VERTEX_SHADER, vertexSource },
                                  std::pair<GLenum, const char*> { GL_FRAGMENT_SHADER, fragmentSource } })
    {
        const auto shader = gl.CreateShader (stage);
        gl.ShaderSource (shader, 1, &source, nullptr);
        gl.CompileShader (shader);
        gl.AttachShader (program, shader);
        gl.DeleteShader (shader);
    }

    gl.LinkProgram (program);
    GLint linked = 0;
    gl.GetProgramiv (program, GL_LINK_STATUS, &linked);

    if (linked != 0)
        return program;

    gl.DeleteProgram (program);
    return 0;
}

/** The state of a plain draw: no depth test, blending, scissor or culling, every colour channel written. */
inline void setPlainGlDrawState (GladGLContext& gl)
{
    gl.Disable (GL_DEPTH_TEST);
    gl.Disable (GL_BLEND);
    gl.Disable (GL_SCISSOR_TEST);
    gl.Disable (GL_CULL_FACE);
    gl.ColorMask (GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

} // namespace zek::benchmarks
