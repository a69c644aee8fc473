#pragma once

#include "Graphics/Type/PixelFormat.h"

#include <glad/gl.h>

namespace graphics
{

//==============================================================================
/**
    How a PixelFormat's pixels reach OpenGL: the format and type of the data in memory and the
    internal format of the texture that holds them.
*/
struct GLPixelFormat
{
    /** The data's format by colour space (GL_RED, GL_RG, GL_RGB, GL_BGR, GL_RGBA, GL_BGRA,
        GL_DEPTH_COMPONENT); 0 for the colour spaces OpenGL cannot take. */
    static GLenum getFormat (const PixelFormat& format) noexcept;
    /** The data's type by component type. */
    static GLenum getType (const PixelFormat& format) noexcept;
    /** The texture's internal format; the format's bytes per pixel (a legacy internal format) for
        the combinations that have no sized one. */
    static GLint getInternalFormat (const PixelFormat& format) noexcept;
};

} // namespace graphics
