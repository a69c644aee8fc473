/*
 * Translates a pixel format into the three values a glTexImage-style call needs: the layout of the
 * data in memory, its component type and the internal format of the texture. Each method derives
 * its answer from the format alone, so they can be called in any order, but the results for one
 * format belong together: packed rgb data with uint10_10_10_2 components gives GL_RGBA,
 * GL_UNSIGNED_INT_2_10_10_10_REV and GL_RGB10. The internal format is found by sorting the
 * component type into a group and picking that group's column in the row of the colour space.
 */
#include "Graphics/OpenGL/GLPixelFormat.h"

namespace graphics
{

namespace
{
    using Space = PixelColorSpace;
    using Component = zek::BufferComponentType;

    // Groups the YUV spaces whatever their matrix or range, because the choice of an OpenGL format
    // depends on their subsampling instead.
    bool isYuvSpace (int space) noexcept
    {
        return space == Space::yuvItu601 || space == Space::yuvItu601FullScale
            || space == Space::yuvItu709 || space == Space::yuvItu2020;
    }

    // Includes the spaces whose fourth component is not alpha: they still take four components per
    // pixel, so they share internal formats with rgba.
    bool isFourComponentSpace (int space) noexcept
    {
        return space == Space::rgba || space == Space::bgra || space == Space::bgraToRgba || space == Space::argb
            || space == Space::rgbx || space == Space::bgrx || space == Space::xrgb || space == Space::yCoCg;
    }

    // Packed types hold a whole pixel in one 32-bit word, so OpenGL accepts them only together
    // with a four-component data format; getFormat relies on this test for rgb and bgr.
    bool isPackedComponent (int type) noexcept
    {
        return type == Component::int2_10_10_10 || type == Component::uint2_10_10_10
            || type == Component::int10_10_10_2 || type == Component::uint10_10_10_2;
    }

    // The component groups of the internal-format table.
    enum class ComponentGroup { eightBit, packed, sixteenBit, half, other };

    // Signed and unsigned types of the same width share a group. What is not named here, such as
    // int24, int32 and float32, falls into other, whose column holds the 32-bit float formats for
    // the colour spaces.
    ComponentGroup getComponentGroup (int type) noexcept
    {
        if (type == Component::int8 || type == Component::uint8)        return ComponentGroup::eightBit;
        if (isPackedComponent (type))                                   return ComponentGroup::packed;
        if (type == Component::int16 || type == Component::uint16)      return ComponentGroup::sixteenBit;
        if (type == Component::float16)                                 return ComponentGroup::half;
        return ComponentGroup::other;
    }

    // One row of the internal-format table: 8-bit, packed, 16-bit, half, other.
    GLint pickByGroup (ComponentGroup group, GLint eightBit, GLint packed, GLint sixteenBit, GLint half, GLint other) noexcept
    {
        switch (group)
        {
            case ComponentGroup::eightBit:      return eightBit;
            case ComponentGroup::packed:        return packed;
            case ComponentGroup::sixteenBit:    return sixteenBit;
            case ComponentGroup::half:          return half;
            case ComponentGroup::other:         break;
        }
        return other;
    }

    // Consulted for the depth types outside the 8-bit, packed, 16-bit and half groups: int32 and
    // float32 get 32-bit depth, and int24 ends in the 24-bit default.
    GLint getDepthInternalFormat (int type) noexcept
    {
        switch (type)
        {
            case Component::int16:      return GL_DEPTH_COMPONENT16;
            case Component::int32:      return GL_DEPTH_COMPONENT32;
            case Component::float32:    return GL_DEPTH_COMPONENT32F;
            default:                    return GL_DEPTH_COMPONENT24;
        }
    }
} // namespace

GLenum GLPixelFormat::getFormat (const PixelFormat& format) noexcept
{
    const auto space = (int) format.colorSpace.getValue();
    const bool packed = isPackedComponent ((int) format.componentType.getValue());

    if (isYuvSpace (space))
    {
        // For YUV the subsampling decides. Interleaved 4:2:2 stores two components per pixel, a
        // luma and one of the two chromas in turn, hence GL_RG; a planar buffer does not have that
        // layout and goes on to GL_RGB.
        const auto subSampling = (int) format.subSampling.getValue();
        if (subSampling == PixelSubSampling::uyvy422rgba)
            return GL_RGBA;
        if ((subSampling == PixelSubSampling::yuyv422 || subSampling == PixelSubSampling::uyvy422)
            && ! format.hasFlag (PixelFormat::planar))
            return GL_RG;
        return GL_RGB;
    }

    switch (space)
    {
        case Space::grayScale:          return GL_RED;
        case Space::grayScaleAndAlpha:  return GL_RG;
        // A packed word carries a fourth field of two bits even when the colour space has three
        // components, so the data must be described with four; the internal format can still be
        // GL_RGB10, which drops the fourth.
        case Space::rgb:                return packed ? GL_RGBA : GL_RGB;
        case Space::bgr:                return packed ? GL_BGRA : GL_BGR;
        case Space::rgba:
        case Space::bgraToRgba:
        case Space::rgbx:
        case Space::yCoCg:              return GL_RGBA;
        case Space::bgra:
        case Space::argb:
        case Space::bgrx:
        case Space::xrgb:               return GL_BGRA;
        // The data format must be GL_DEPTH_COMPONENT whenever getInternalFormat gives a depth
        // format, since OpenGL refuses to mix depth and colour.
        case Space::depth:              return GL_DEPTH_COMPONENT;
        default:                        return 0;
    }
}

GLenum GLPixelFormat::getType (const PixelFormat& format) noexcept
{
    const auto space = (int) format.colorSpace.getValue();

    switch ((int) format.componentType.getValue())
    {
        case Component::int8:
        case Component::uint8:
            // With GL_BGRA this type puts blue in the highest byte of the word and alpha in the
            // lowest. On a little-endian machine the bytes in memory then run A, R, G, B, which
            // GL_UNSIGNED_BYTE could not express with GL_BGRA.
            return space == Space::argb || space == Space::xrgb ? GL_UNSIGNED_INT_8_8_8_8 : GL_UNSIGNED_BYTE;
        case Component::int16:
        case Component::uint16:             return GL_UNSIGNED_SHORT;
        case Component::int32:
        case Component::uint32:             return GL_UNSIGNED_INT;
        case Component::int2_10_10_10:
        // The field order is named from opposite ends: this OpenGL type keeps the first component
        // in the top ten bits and the two-bit field at the bottom, while the _REV type below keeps
        // the first component in the lowest ten bits and the two-bit field at the top.
        case Component::uint2_10_10_10:     return GL_UNSIGNED_INT_10_10_10_2;
        case Component::int10_10_10_2:
        case Component::uint10_10_10_2:     return GL_UNSIGNED_INT_2_10_10_10_REV;
        case Component::float16:            return GL_HALF_FLOAT;
        case Component::float32:            return GL_FLOAT;
        case Component::int24:              return space == Space::depth ? GL_FLOAT : GL_UNSIGNED_BYTE;
        default:                            return GL_UNSIGNED_BYTE;
    }
}

GLint GLPixelFormat::getInternalFormat (const PixelFormat& format) noexcept
{
    const auto space = (int) format.colorSpace.getValue();
    const auto type = (int) format.componentType.getValue();
    const auto compression = (int) format.compression.getValue();
    const auto subSampling = (int) format.subSampling.getValue();
    const auto group = getComponentGroup (type);
    // Limited so that the 64-bit count fits GLint before it serves as the fallback result.
    const auto bytesPerPixel = (GLint) juce::jmin (format.getBytesPerPixel(), (juce::uint64) 0x7fffffff);

    // Depth is settled before compression is looked at, so a compression set on a depth format has
    // no effect here.
    if (space == Space::depth)
        return pickByGroup (group, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24,
                            type == Component::int16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                            GL_DEPTH_COMPONENT24, getDepthInternalFormat (type));

    if (isYuvSpace (space) && subSampling == PixelSubSampling::uyvy422rgba)
        return GL_RGBA;

    // DXT1 has an RGB variant, while DXT3 and DXT5 exist only with alpha. So rgb with s3tcDxt1
    // finds a compressed format, but rgb with s3tcDxt5 reaches the bytes-per-pixel fallback.
    if (compression != PixelCompression::none)
    {
        if ((space == Space::rgb || space == Space::bgr) && compression == PixelCompression::s3tcDxt1)
            return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        if (isFourComponentSpace (space))
        {
            switch (compression)
            {
                case PixelCompression::s3tcDxt1:    return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
                case PixelCompression::s3tcDxt3:    return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
                case PixelCompression::s3tcDxt5:    return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
                default:                            break;
            }
        }
        return bytesPerPixel;
    }

    switch (space)
    {
        // For example, grayScale with uint16 is in the sixteenBit group and gives GL_R16, while
        // float32 is in other and gives GL_R32F. One or two components have no packed format, so
        // that column holds the float one.
        case Space::grayScale:          return pickByGroup (group, GL_R8, GL_R32F, GL_R16, GL_R16F, GL_R32F);
        case Space::grayScaleAndAlpha:  return pickByGroup (group, GL_RG8, GL_RG32F, GL_RG16, GL_RG16F, GL_RG32F);
        case Space::rgb:
        case Space::bgr:                return pickByGroup (group, GL_RGB8, GL_RGB10, GL_RGB16, GL_RGB16F, GL_RGB32F);
        default:                        break;
    }

    if (isFourComponentSpace (space) || (isYuvSpace (space) && subSampling == PixelSubSampling::none))
        return pickByGroup (group, GL_RGBA8, GL_RGB10_A2, GL_RGBA16, GL_RGBA16F, GL_RGBA32F);

    if (isYuvSpace (space) && (subSampling == PixelSubSampling::yuyv422 || subSampling == PixelSubSampling::uyvy422))
        return pickByGroup (group, type == Component::int8 ? GL_RGBA8 : GL_RGBA32F, GL_RGB10,
                            type == Component::int16 ? GL_RGBA16 : GL_RGBA32F, GL_RGBA16F, GL_RGBA32F);

    return bytesPerPixel;
}

} // namespace graphics
