/*
 * Sends pixel data, or just a request for storage, to the texture bound to a target. The image
 * functions define a level anew, the sub-image functions overwrite part of a level that must
 * already exist. Both choose by format: compressed data use the byte size of the image and ignore
 * the line stride, uncompressed data use the stride and ignore the size. The colour buffer
 * functions lock the pixels and then go through the two-dimensional pair, and cubeMapStorage calls
 * image2d for each face.
 */
#include "Graphics/OpenGL/GLTextureUpload.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/OpenGL/GLPixelFormat.h"
#include "Graphics/OpenGL/PixelStoreScope.h"

namespace graphics
{

namespace
{
    // The cap is applied while the value is still unsigned, so the signed result cannot turn
    // negative; the callers multiply it by a width in 64 bits.
    juce::int64 bytesPerPixelOf (const PixelFormat& format) noexcept
    {
        return (juce::int64) juce::jmin (format.getBytesPerPixel(), (juce::uint64) 0x7fffffff);
    }

    // GLsizei is a signed 32-bit type: a size of 3000000000 comes out as 2147483647 instead of
    // wrapping to a negative number.
    GLsizei clampedSize (juce::uint64 size) noexcept
    {
        return (GLsizei) juce::jmin (size, (juce::uint64) 0x7fffffff);
    }

    // Shared path of the two colour buffer uploads. A null pointer from the lock means there is
    // nothing to upload, and GL is not touched.
    bool uploadColorBuffer (GLFunctionTable& table, Color2dBuffer& buffer, GLenum target, GLint level, bool subImage)
    {
        const auto* pixels = buffer.lockForReading();
        if (pixels == nullptr)
            return false;

        const auto& format = buffer.getPixelFormat();
        const auto imageSize = clampedSize (buffer.getDataSize());
        if (subImage)
            GLTextureUpload::subImage2d (table, target, level, 0, 0, buffer.getWidth(), buffer.getHeight(),
                                         buffer.getLineStride(), format, imageSize, pixels);
        else
            GLTextureUpload::image2d (table, target, level, buffer.getWidth(), buffer.getHeight(),
                                      buffer.getLineStride(), format, imageSize, pixels);
        // The pixels must stay locked until the upload call has returned. A return added between
        // the lock and this line would leave the buffer locked.
        buffer.unlockReading (pixels);
        return true;
    }
} // namespace

// The rows of a one-dimensional image are taken as tightly packed, so the stride is computed here:
// 256 pixels of 4 bytes give 1024. The unnamed size parameter matters only to compressed uploads,
// which this function does not do.
void GLTextureUpload::image1d (GLFunctionTable& table, GLenum target, GLint level, GLsizei width,
                               const PixelFormat& format, GLsizei, const void* data)
{
    if (format.isCompressed())
        return;

    const auto bytesPerPixel = bytesPerPixelOf (format);
    // The scope has to be a named variable: a temporary would end, and take its pixel store
    // settings with it, before the upload reads the data.
    PixelStoreScope scope (table, false, (juce::int64) width * bytesPerPixel, width, bytesPerPixel);
    table.gl().TexImage1D (target, level, GLPixelFormat::getInternalFormat (format), width, 0,
                           GLPixelFormat::getFormat (format), GLPixelFormat::getType (format), data);
}

// With no unpack buffer bound, null data reserves the level and leaves its contents undefined;
// cubeMapStorage relies on this.
void GLTextureUpload::image2d (GLFunctionTable& table, GLenum target, GLint level, GLsizei width, GLsizei height,
                               GLint lineStride, const PixelFormat& format, GLsizei imageSize, const void* data)
{
    if (format.isCompressed())
    {
        // The compressed call takes the internal format as a GLenum, the plain one as a GLint,
        // hence the cast only here.
        table.gl().CompressedTexImage2D (target, level, (GLenum) GLPixelFormat::getInternalFormat (format),
                                         width, height, 0, imageSize, data);
        return;
    }

    PixelStoreScope scope (table, false, lineStride, width, bytesPerPixelOf (format));
    table.gl().TexImage2D (target, level, GLPixelFormat::getInternalFormat (format), width, height, 0,
                           GLPixelFormat::getFormat (format), GLPixelFormat::getType (format), data);
}

// Only the distance between rows is passed on, with none between slices, so slices are expected to
// follow each other directly: a stride of 1024 and a height of 64 put the next slice 65536 bytes
// further on.
void GLTextureUpload::image3d (GLFunctionTable& table, GLenum target, GLint level, GLsizei width, GLsizei height,
                               GLsizei depth, GLint lineStride, const PixelFormat& format, GLsizei imageSize,
                               const void* data)
{
    if (format.isCompressed())
    {
        // imageSize has to cover all depth slices together.
        table.gl().CompressedTexImage3D (target, level, (GLenum) GLPixelFormat::getInternalFormat (format),
                                         width, height, depth, 0, imageSize, data);
        return;
    }

    PixelStoreScope scope (table, false, lineStride, width, bytesPerPixelOf (format));
    table.gl().TexImage3D (target, level, GLPixelFormat::getInternalFormat (format), width, height, depth, 0,
                           GLPixelFormat::getFormat (format), GLPixelFormat::getType (format), data);
}

void GLTextureUpload::subImage1d (GLFunctionTable& table, GLenum target, GLint level, GLint x, GLsizei width,
                                  const PixelFormat& format, GLsizei, const void* data)
{
    if (format.isCompressed())
        return;

    const auto bytesPerPixel = bytesPerPixelOf (format);
    PixelStoreScope scope (table, false, (juce::int64) width * bytesPerPixel, width, bytesPerPixel);
    table.gl().TexSubImage1D (target, level, x, width, GLPixelFormat::getFormat (format),
                              GLPixelFormat::getType (format), data);
}

// For block-compressed formats GL accepts only offsets on block boundaries, and sizes of whole
// blocks unless the region reaches the edge of the level. With blocks of 4 by 4, an x of 8 is
// valid and an x of 6 is not.
void GLTextureUpload::subImage2d (GLFunctionTable& table, GLenum target, GLint level, GLint x, GLint y,
                                  GLsizei width, GLsizei height, GLint lineStride, const PixelFormat& format,
                                  GLsizei imageSize, const void* data)
{
    if (format.isCompressed())
    {
        table.gl().CompressedTexSubImage2D (target, level, x, y, width, height,
                                            (GLenum) GLPixelFormat::getInternalFormat (format), imageSize, data);
        return;
    }

    PixelStoreScope scope (table, false, lineStride, width, bytesPerPixelOf (format));
    table.gl().TexSubImage2D (target, level, x, y, width, height, GLPixelFormat::getFormat (format),
                              GLPixelFormat::getType (format), data);
}

void GLTextureUpload::subImage3d (GLFunctionTable& table, GLenum target, GLint level, GLint x, GLint y, GLint z,
                                  GLsizei width, GLsizei height, GLsizei depth, GLint lineStride,
                                  const PixelFormat& format, GLsizei, const void* data)
{
    if (format.isCompressed())
        return;

    PixelStoreScope scope (table, false, lineStride, width, bytesPerPixelOf (format));
    table.gl().TexSubImage3D (target, level, x, y, z, width, height, depth, GLPixelFormat::getFormat (format),
                              GLPixelFormat::getType (format), data);
}

// With update false the level is defined again and may change its size or format; with update true
// the buffer has to fit into the existing level.
bool GLTextureUpload::color2dBuffer (GLFunctionTable& table, Color2dBuffer& buffer, GLint level, bool update)
{
    return uploadColorBuffer (table, buffer, GL_TEXTURE_2D, level, update);
}

// The target may be a single cube face, which color2dBuffer cannot address. The level needs its
// storage first, for example from cubeMapStorage.
bool GLTextureUpload::color2dBufferSubImage (GLFunctionTable& table, Color2dBuffer& buffer, GLenum target, GLint level)
{
    return uploadColorBuffer (table, buffer, target, level, true);
}

void GLTextureUpload::cubeMapStorage (GLFunctionTable& table, GLint level, GLsizei size, const PixelFormat& format)
{
    // The product is formed in 64 bits and capped before it is narrowed: a face of 512 pixels at 4
    // bytes gives 2048.
    const auto stride = (GLint) juce::jmin ((juce::int64) size * bytesPerPixelOf (format), (juce::int64) 0x7fffffff);
    // Only the compressed branch of image2d reads the image size, so 0 does for the other formats.
    const auto imageSize = format.isCompressed() ? clampedSize (format.getDataSize ((juce::uint64) size, (juce::uint64) size, stride)) : 0;

    // The six face targets are consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, so face 3
    // addresses -Y.
    for (GLenum face = 0; face < 6; ++face)
        image2d (table, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, size, size, stride, format, imageSize, nullptr);
}

void GLTextureUpload::generateMipmaps (GLFunctionTable& table, GLenum target, GLint baseLevel)
{
    // GL generates from the base level upwards. With a baseLevel of 2, levels 0 to 2 keep their
    // contents and level 3 onwards are rewritten.
    if (baseLevel != 0)
        table.gl().TexParameteri (target, GL_TEXTURE_BASE_LEVEL, baseLevel);
    table.gl().GenerateMipmap (target);
    if (baseLevel != 0)
        table.gl().TexParameteri (target, GL_TEXTURE_BASE_LEVEL, 0);
}

} // namespace graphics
