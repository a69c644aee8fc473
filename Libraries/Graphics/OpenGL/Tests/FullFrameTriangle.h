#pragma once

// For tests that draw with a program of their own: one triangle over a whole frame buffer.

#include <glad/gl.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace graphics::test
{

/** A pixel of a float target, as GL reads it (red, green, blue, alpha). */
using FloatPixel = std::array<float, 4>;

/** A vertex array, bound; when positions are given, a buffer of them (three floats a vertex) feeds
    attribute 0. Unbinds and deletes both when it goes. The GL context must stay current while it
    lives. */
class ScopedVertexPositions
{
public:
    ScopedVertexPositions (GladGLContext& glToUse, const std::vector<float>& positions)
        : gl (glToUse)
    {
        gl.GenVertexArrays (1, &vertexArray);
        gl.BindVertexArray (vertexArray);

        if (! positions.empty())
        {
            gl.GenBuffers (1, &buffer);
            gl.BindBuffer (GL_ARRAY_BUFFER, buffer);
            gl.BufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (positions.size() * sizeof (float)), positions.data(), GL_STATIC_DRAW);
            gl.EnableVertexAttribArray (0);
            gl.VertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
    }

    ~ScopedVertexPositions()
    {
        if (buffer != 0)
        {
            gl.BindBuffer (GL_ARRAY_BUFFER, 0);
            gl.DeleteBuffers (1, &buffer);
        }

        gl.BindVertexArray (0);
        gl.DeleteVertexArrays (1, &vertexArray);
    }

    ScopedVertexPositions (const ScopedVertexPositions&) = delete;
    ScopedVertexPositions& operator= (const ScopedVertexPositions&) = delete;

private:
    GladGLContext& gl;
    GLuint vertexArray = 0, buffer = 0;
};

/** A width x height frame buffer over one texture of internalFormat, bound, with its viewport set and
    cleared to clearValue in every component, and a vertex array bound; when positions are given, a
    buffer of them (three floats a vertex) feeds attribute 0. Unbinds and deletes all it made when it
    goes. The GL context must stay current while it lives. */
class ScopedDrawTarget
{
public:
    ScopedDrawTarget (GladGLContext& glToUse, int width, int height, GLenum internalFormat, float clearValue,
                      const std::vector<float>& positions = {})
        : gl (glToUse)
    {
        gl.GenTextures (1, &texture);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.TexImage2D (GL_TEXTURE_2D, 0, (GLint) internalFormat, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        gl.GenFramebuffers (1, &frameBuffer);
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl.FramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gl.Viewport (0, 0, width, height);
        gl.ClearColor (clearValue, clearValue, clearValue, clearValue);
        gl.Clear (GL_COLOR_BUFFER_BIT);

        vertices.emplace (gl, positions);
    }

    ~ScopedDrawTarget()
    {
        vertices.reset();
        gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl.BindTexture (GL_TEXTURE_2D, 0);
        gl.DeleteFramebuffers (1, &frameBuffer);
        gl.DeleteTextures (1, &texture);
    }

    ScopedDrawTarget (const ScopedDrawTarget&) = delete;
    ScopedDrawTarget& operator= (const ScopedDrawTarget&) = delete;

private:
    GladGLContext& gl;
    GLuint texture = 0, frameBuffer = 0;
    std::optional<ScopedVertexPositions> vertices;
};

/** The width x height pixels of the bound float target, rows bottom first as GL reads them. */
inline std::vector<FloatPixel> readFloatPixels (GladGLContext& gl, int width, int height)
{
    std::vector<FloatPixel> pixels ((size_t) width * (size_t) height);
    gl.ReadPixels (0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

/** Draws a triangle that covers a width x height frame buffer (a texture of internalFormat, cleared
    to transparent black, its vertex positions in attribute 0) with the program useProgram puts in
    use, then calls readBack while that frame buffer is bound; deletes what it made and unbinds it.
    False, with nothing drawn or read, when useProgram fails. */
inline bool drawFullFrameTriangle (GladGLContext& gl, int width, int height, GLenum internalFormat,
                                   const std::function<bool()>& useProgram, const std::function<void()>& readBack)
{
    const std::vector<float> positions { -1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f };
    const ScopedDrawTarget target (gl, width, height, internalFormat, 0.0f, positions);
    const bool drawn = useProgram();

    if (drawn)
    {
        gl.DrawArrays (GL_TRIANGLES, 0, 3);
        readBack();
    }

    return drawn;
}

/** Every pixel of a width x height float target (GL_RGBA32F) drawn by drawFullFrameTriangle, rows
    bottom first; nothing when useProgram fails. */
inline std::optional<std::vector<FloatPixel>> drawFullFrameFloatPixels (GladGLContext& gl, int width, int height,
                                                                        const std::function<bool()>& useProgram)
{
    std::optional<std::vector<FloatPixel>> pixels;
    drawFullFrameTriangle (gl, width, height, GL_RGBA32F, useProgram, [&] { pixels = readFloatPixels (gl, width, height); });
    return pixels;
}

/** The first pixel of a width x height float target drawn by drawFullFrameTriangle; nothing when
    useProgram fails. */
inline std::optional<FloatPixel> drawFullFrameFirstPixel (GladGLContext& gl, int width, int height,
                                                          const std::function<bool()>& useProgram)
{
    std::optional<FloatPixel> pixel;
    drawFullFrameTriangle (gl, width, height, GL_RGBA32F, useProgram, [&] { pixel = readFloatPixels (gl, 1, 1).front(); });
    return pixel;
}

} // namespace graphics::test
