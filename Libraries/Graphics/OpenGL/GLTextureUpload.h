#pragma once

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/Type/PixelFormat.h"

namespace graphics
{

class Color2dBuffer;

//==============================================================================
/**
    Texture uploads through a table, with the OpenGL format, type and internal format of a
    PixelFormat (GLPixelFormat). Uncompressed data go up inside an unpack PixelStoreScope for their
    line stride, closed on every path; compressed data go up as they are, with their image size.
    The texture to fill is the one bound to target on the active unit.
*/
struct GLTextureUpload
{
    /** Nothing for a compressed format. */
    static void image1d (GLFunctionTable& table, GLenum target, GLint level, GLsizei width,
                         const PixelFormat& format, GLsizei imageSize, const void* data);
    static void image2d (GLFunctionTable& table, GLenum target, GLint level, GLsizei width, GLsizei height,
                         GLint lineStride, const PixelFormat& format, GLsizei imageSize, const void* data);
    static void image3d (GLFunctionTable& table, GLenum target, GLint level, GLsizei width, GLsizei height,
                         GLsizei depth, GLint lineStride, const PixelFormat& format, GLsizei imageSize, const void* data);

    /** Nothing for a compressed format. */
    static void subImage1d (GLFunctionTable& table, GLenum target, GLint level, GLint x, GLsizei width,
                            const PixelFormat& format, GLsizei imageSize, const void* data);
    static void subImage2d (GLFunctionTable& table, GLenum target, GLint level, GLint x, GLint y,
                            GLsizei width, GLsizei height, GLint lineStride, const PixelFormat& format,
                            GLsizei imageSize, const void* data);
    /** Nothing for a compressed format. */
    static void subImage3d (GLFunctionTable& table, GLenum target, GLint level, GLint x, GLint y, GLint z,
                            GLsizei width, GLsizei height, GLsizei depth, GLint lineStride,
                            const PixelFormat& format, GLsizei imageSize, const void* data);

    /** A colour buffer's pixels into GL_TEXTURE_2D at level, as a sub-image when update is true;
        false when the buffer has no pixels. */
    static bool color2dBuffer (GLFunctionTable& table, Color2dBuffer& buffer, GLint level, bool update);
    /** A colour buffer's pixels as a sub-image at 0, 0 of target's level; false without pixels. */
    static bool color2dBufferSubImage (GLFunctionTable& table, Color2dBuffer& buffer, GLenum target, GLint level);

    /** Storage without data for the six faces of the bound cube map. */
    static void cubeMapStorage (GLFunctionTable& table, GLint level, GLsizei size, const PixelFormat& format);

    /** glGenerateMipmap from baseLevel (the base level is set for it and back to 0 after). */
    static void generateMipmaps (GLFunctionTable& table, GLenum target, GLint baseLevel);
};

} // namespace graphics
