#pragma once

// For tests that draw with a program of their own: one triangle over a whole frame buffer.

#include <glad/gl.h>

#include <functional>

namespace graphics::test
{

/** Draws a triangle that covers a width x height frame buffer (a texture of internalFormat, cleared
    to transparent black, its vertex positions in attribute 0) with the program useProgram puts in
    use, then calls readBack while that frame buffer is bound; deletes what it made and unbinds it.
    False, with nothing drawn or read, when useProgram fails. */
inline bool drawFullFrameTriangle (GladGLContext& gl, int width, int height, GLenum internalFormat,
                                   const std::function<bool()>& useProgram, const std::function<void()>& readBack)
{
    GLuint texture = 0, frameBuffer = 0, vertexArray = 0, buffer = 0;
    gl.GenTextures (1, &texture);
    gl.BindTexture (GL_TEXTURE_2D, texture);
    gl.TexImage2D (GL_TEXTURE_2D, 0, (GLint) internalFormat, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    gl.GenFramebuffers (1, &frameBuffer);
    gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
    gl.FramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.Viewport (0, 0, width, height);
    gl.ClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear (GL_COLOR_BUFFER_BIT);

    const float positions[] = { -1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f };
    gl.GenVertexArrays (1, &vertexArray);
    gl.BindVertexArray (vertexArray);
    gl.GenBuffers (1, &buffer);
    gl.BindBuffer (GL_ARRAY_BUFFER, buffer);
    gl.BufferData (GL_ARRAY_BUFFER, sizeof (positions), positions, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray (0);
    gl.VertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    const bool drawn = useProgram();

    if (drawn)
    {
        gl.DrawArrays (GL_TRIANGLES, 0, 3);
        readBack();
    }

    gl.BindBuffer (GL_ARRAY_BUFFER, 0);
    gl.BindVertexArray (0);
    gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
    gl.BindTexture (GL_TEXTURE_2D, 0);
    gl.DeleteBuffers (1, &buffer);
    gl.DeleteVertexArrays (1, &vertexArray);
    gl.DeleteFramebuffers (1, &frameBuffer);
    gl.DeleteTextures (1, &texture);
    return drawn;
}

} // namespace graphics::test
