/*
 * Describes how a pixel is stored and derives memory sizes and colour conversion from that
 * description. Five observable values (colour space, flags, subsampling, component type,
 * compression) are the whole state; the other answers are computed from them on request. Sizes
 * build up in steps: component count, bytes per pixel or block, line, image, then mip chain.
 * Uncompressed images are measured by their strides and compressed ones by whole blocks, and the
 * arithmetic saturates throughout. The conversion matrices are shared constants, chosen by colour
 * space.
 */
#include "Graphics/Type/PixelFormat.h"

#include "Zek/Standard/BufferLayout.h"

#include <algorithm>
#include <limits>

namespace graphics
{

PixelFormat::PixelFormat (juce::int64 initialColorSpace, juce::int32 initialFlags, juce::int64 initialSubSampling,
                          juce::int64 initialComponentType, juce::int64 initialCompression)
    : colorSpace (initialColorSpace),
      flags (initialFlags),
      subSampling (initialSubSampling),
      componentType (initialComponentType),
      compression (initialCompression)
{
    // The class is set only when there is an instance to set; the format is usable as a value
    // either way.
    if (auto* cls = PixelFormatClass::getInstance())
        setClass (cls);

    // As in Matrix4d, the values join their parent once they hold their initial contents.
    for (auto* variable : std::initializer_list<Object*> { &colorSpace, &flags, &subSampling, &componentType, &compression })
        variable->setParent (this);
}

PixelFormat::~PixelFormat() = default;

bool PixelFormat::equals (const Object& other) const
{
    if (&other == this)
        return true;

    auto* that = dynamic_cast<const PixelFormat*> (&other);

    // Compares the five numbers and not the classes of the variables that hold them.
    return that != nullptr
        && colorSpace.getValue() == that->colorSpace.getValue()
        && flags.getValue() == that->flags.getValue()
        && subSampling.getValue() == that->subSampling.getValue()
        && componentType.getValue() == that->componentType.getValue()
        && compression.getValue() == that->compression.getValue();
}

juce::String PixelFormat::toString() const
{
    auto text = colorSpace.toString() + " " + componentType.toString();

    // Flags and subsampling are left out, so formats that differ just there share one text.
    if (isCompressed())
        text << " (" << compression.toString() << ")";

    return text;
}

void PixelFormat::setValues (const PixelFormat& source, zek::Notify notify)
{
    // The values are set one after another: between two of these calls the format is a mix of its
    // old values and those of source.
    colorSpace.setValue (source.colorSpace.getValue(), notify);
    flags.setValue (source.flags.getValue(), notify);
    subSampling.setValue (source.subSampling.getValue(), notify);
    componentType.setValue (source.componentType.getValue(), notify);
    compression.setValue (source.compression.getValue(), notify);
}

void PixelFormat::setFlag (int bit, bool on)
{
    // bit is a mask, not a bit index. With flags at 5, turning 2 on gives 7 and turning 4 off
    // gives 1; the other bits stay as they were.
    const auto value = flags.getValue();
    flags.setValue (on ? (value | bit) : (value & ~bit));
}

//==============================================================================
int PixelFormat::getNumComponents() const
{
    switch (colorSpace.getValue())
    {
        case PixelColorSpace::grayScale:
        case PixelColorSpace::depth:
            return 1;

        case PixelColorSpace::grayScaleAndAlpha:
            return 2;

        case PixelColorSpace::rgb:
        case PixelColorSpace::bgr:
        case PixelColorSpace::cmy:
        case PixelColorSpace::yuvItu601:
        case PixelColorSpace::yuvItu601FullScale:
        case PixelColorSpace::yuvItu601Scale64:
        case PixelColorSpace::yuvItu709:
        case PixelColorSpace::yuvItu2020:
        {
            // The interleaved 4:2:2 layouts hold luma and one alternating chroma value per pixel.
            const auto sub = subSampling.getValue();
            // Two neighbouring pixels share one Cb and one Cr: four samples for two pixels, so 2
            // per pixel. In planar storage the samples are not interleaved and the count stays 3.
            const auto interleaved422 = (sub == PixelSubSampling::yuyv422 || sub == PixelSubSampling::uyvy422)
                                     && ! hasFlag (planar);
            return interleaved422 ? 2 : 3;
        }

        // The unused x channel counts as a component because it takes up memory.
        case PixelColorSpace::rgba:
        case PixelColorSpace::bgra:
        case PixelColorSpace::bgraToRgba:
        case PixelColorSpace::argb:
        case PixelColorSpace::rgbx:
        case PixelColorSpace::bgrx:
        case PixelColorSpace::xrgb:
        case PixelColorSpace::yuvAItu601Scale64:
        case PixelColorSpace::yCoCg:
            return 4;

        // An unknown colour space has no components, which makes its pixel size 0 for component
        // types that are not packed.
        default:
            return 0;
    }
}

juce::uint64 PixelFormat::getBytesPerPixel() const noexcept
{
    // Four bytes whatever the colour space and component type say, so this test has to come first.
    if (subSampling.getValue() == PixelSubSampling::uyvy422rgba)
        return 4;

    const auto type = componentType.getValue();
    const auto size = (juce::uint64) zek::getComponentTypeSize (type);

    // A packed type already spans the whole pixel, so multiplying would count it several times.
    // Otherwise a 2-byte component in rgba gives 2 * 4 = 8 bytes.
    return zek::isPackedComponentType (type) ? size : size * (juce::uint64) getNumComponents();
}

bool PixelFormat::hasAlpha() const noexcept
{
    switch (colorSpace.getValue())
    {
        case PixelColorSpace::grayScaleAndAlpha:
        case PixelColorSpace::rgba:
        case PixelColorSpace::bgra:
        case PixelColorSpace::argb:
        case PixelColorSpace::yuvAItu601Scale64:
        case PixelColorSpace::yCoCg:
            return true;

        // rgbx, bgrx and xrgb end up here: their fourth component is padding.
        default:
            return false;
    }
}

double PixelFormat::getAlphaScale() const noexcept
{
    // The 1/64 scale of the stored alpha is undone here because the matrix from
    // getColorSpaceMatrix rescales just Y, Cb and Cr.
    return colorSpace.getValue() == PixelColorSpace::yuvAItu601Scale64 ? 64.0 : 1.0;
}

juce::uint64 PixelFormat::getBlockWidth() const noexcept
{
    switch (compression.getValue())
    {
        case PixelCompression::s3tcDxt1:
        case PixelCompression::s3tcDxt3:
        case PixelCompression::s3tcDxt5:
            return 4;

        // Must not be 0, since getDataSize divides by it.
        default:
            return 1;
    }
}

juce::uint64 PixelFormat::getBytesPerBlock() const noexcept
{
    switch (compression.getValue())
    {
        case PixelCompression::none:        return getBytesPerPixel();
        // A block covers 4 x 4 pixels, so 8 bytes make half a byte per pixel; the 16 bytes of the
        // other two make one byte per pixel.
        case PixelCompression::s3tcDxt1:    return 8;
        case PixelCompression::s3tcDxt3:
        case PixelCompression::s3tcDxt5:    return 16;
        default:                            return 1;
    }
}

//==============================================================================
// Widths, heights and strides may come from documents and peers: the sizes saturate at the largest
// 64-bit count rather than wrap, so that a caller that checks a size against what it holds can never
// be handed a small wrapped one.
namespace
{
    juce::uint64 pixelFormatMultiply (juce::uint64 a, juce::uint64 b) noexcept
    {
        // Testing by division avoids the overflow it looks for, and a is checked first because it
        // is the divisor. For a = 2^33 the limit is 2^31 - 1, so b = 2^31, whose product would be
        // 2^64, saturates.
        if (a != 0 && b > std::numeric_limits<juce::uint64>::max() / a)
            return std::numeric_limits<juce::uint64>::max();

        return a * b;
    }

    juce::uint64 pixelFormatAdd (juce::uint64 a, juce::uint64 b) noexcept
    {
        // max - a cannot wrap, whereas a + b could before it was compared.
        return b > std::numeric_limits<juce::uint64>::max() - a ? std::numeric_limits<juce::uint64>::max() : a + b;
    }

    juce::uint64 strideMagnitude (juce::int32 stride) noexcept
    {
        // Through 64 bits: the magnitude of the most negative stride does not fit in 32.
        return (juce::uint64) std::abs ((juce::int64) stride);
    }

    juce::uint64 ceilDivide (juce::uint64 value, juce::uint64 divisor) noexcept
    {
        // Adding divisor - 1 before dividing could wrap for a saturated value. 10 / 4 gives 2 plus
        // 1 for the remainder, so 3. divisor must not be 0.
        return value / divisor + (value % divisor != 0 ? 1 : 0);
    }
}

juce::uint64 PixelFormat::getLineSize (juce::uint64 width) const noexcept
{
    // Compressed data has no lines of single pixels, hence 0; callers must take its size from
    // getDataSize.
    return isCompressed() ? 0 : pixelFormatMultiply (width, getBytesPerPixel());
}

juce::uint64 PixelFormat::getDataSize (juce::uint64 width, juce::uint64 height, juce::int32 lineStride) const noexcept
{
    // width plays no part here: the stride already includes it and any padding. A negative stride
    // takes as much memory as a positive one.
    if (! isCompressed())
        return pixelFormatMultiply (height, strideMagnitude (lineStride));

    // Partly covered blocks are stored whole and the stride is ignored. A 10 x 6 DXT1 image takes
    // 3 x 2 blocks of 8 bytes, so 48.
    return pixelFormatMultiply (getBytesPerBlock(),
                                pixelFormatMultiply (ceilDivide (height, getBlockHeight()), ceilDivide (width, getBlockWidth())));
}

juce::uint64 PixelFormat::getDataSize3d (juce::uint64, juce::uint64, juce::uint64 depth,
                                         juce::int32, juce::int32 sliceStride) const noexcept
{
    // The slice stride already spans a whole slice, so width, height and line stride are not
    // needed.
    return isCompressed() ? 0 : pixelFormatMultiply (depth, strideMagnitude (sliceStride));
}

juce::uint64 PixelFormat::getMipChainSize1d (juce::uint64 width, bool withMipmaps, int* levelCount) const noexcept
{
    // Set before any return, so the caller gets a defined count. It counts the levels below the
    // base and not the base itself.
    if (levelCount != nullptr)
        *levelCount = 0;

    auto size = getLineSize (width);

    if (! withMipmaps)
        return size;

    // Width 5 goes to 2 and then 1: at 4 bytes per pixel the sum is 20 + 8 + 4 = 32, with a count
    // of 2. Widths 0 and 1 add no level.
    while (width > 1)
    {
        width /= 2;
        size = pixelFormatAdd (size, getLineSize (width));

        if (levelCount != nullptr)
            ++*levelCount;
    }

    return size;
}

juce::uint64 PixelFormat::getMipChainSize2d (juce::uint64 width, juce::uint64 height, juce::int32 lineStride,
                                             bool withMipmaps, int* levelCount) const noexcept
{
    if (levelCount != nullptr)
        *levelCount = 0;

    // The base level is measured with the caller's stride, so its line padding is included.
    auto size = getDataSize (width, height, lineStride);

    if (! withMipmaps)
        return size;

    // An 8 x 2 image goes through 4 x 1, 2 x 1 and 1 x 1, a count of 3. With 4-byte pixels and a
    // stride of 32 that is 64 + 16 + 8 + 4 = 92 bytes.
    for (;;)
    {
        width /= 2;
        height /= 2;

        // The chain ends when both sides have reached 0; a side that gets there earlier is held at
        // 1 below. Halved values are under 2^63, so the sum cannot wrap to 0.
        if (width + height == 0)
            break;

        // Smaller levels are tightly packed: their line stride is the line size (counted in 64
        // bits here, where a 32-bit stride could not hold it).
        const auto w = std::max<juce::uint64> (width, 1);
        const auto h = std::max<juce::uint64> (height, 1);
        // getDataSize ignores the stride of a compressed format, so 0 will do. Even a 1 x 1 level
        // costs one full block.
        const auto levelSize = isCompressed() ? getDataSize (w, h, 0)
                                              : pixelFormatMultiply (h, getLineSize (w));
        size = pixelFormatAdd (size, levelSize);

        if (levelCount != nullptr)
            ++*levelCount;
    }

    return size;
}

juce::uint64 PixelFormat::getMipChainSize3d (juce::uint64 width, juce::uint64 height, juce::uint64 depth,
                                             juce::int32 lineStride, juce::int32 sliceStride,
                                             bool withMipmaps, int* levelCount) const noexcept
{
    if (levelCount != nullptr)
        *levelCount = 0;

    auto size = getDataSize3d (width, height, depth, lineStride, sliceStride);

    if (! withMipmaps)
        return size;

    // The largest side decides the number of levels: 4 x 4 x 2 goes through 2 x 2 x 1 and 1 x 1 x
    // 1, a count of 2.
    for (;;)
    {
        width /= 2;
        height /= 2;
        depth /= 2;

        if (width + height + depth == 0)
            break;

        // Tightly packed slices of tightly packed lines; nothing for compressed formats.
        const auto w = std::max<juce::uint64> (width, 1);
        const auto h = std::max<juce::uint64> (height, 1);
        const auto d = std::max<juce::uint64> (depth, 1);
        // For a compressed format the levels are still counted although they add no bytes.
        const auto levelSize = isCompressed() ? 0 : pixelFormatMultiply (d, pixelFormatMultiply (h, getLineSize (w)));
        size = pixelFormatAdd (size, levelSize);

        if (levelCount != nullptr)
            ++*levelCount;
    }

    return size;
}

//==============================================================================
juce::String PixelFormat::getFlagsText() const
{
    // Letter i stands for bit i, and a cleared bit shows as a dot, so the text keeps five
    // characters: flags 18 (bits 1 and 4) give ".I..S". Higher bits are not shown.
    static constexpr char letters[] = { 'M', 'I', 'V', 'P', 'S' };
    juce::String text;

    for (int i = 0; i < 5; ++i)
        text << juce::String::charToString (hasFlag (1 << i) ? letters[i] : '.');

    return text;
}

namespace
{
    /** A matrix from its rows (Y, Cb, Cr factors and the constant term); the last row is 0 0 0 1. */
    glm::mat4 pixelFormatMatrixFromRows (const float (&rows)[3][4])
    {
        // glm indexes by column first, so the loop transposes: rows[0][3], the constant term for
        // red, lands in m[3][0]. Starting from the identity supplies the last row.
        glm::mat4 m (1.0f);

        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                m[column][row] = rows[row][column];

        return m;
    }

    struct PixelFormatMatrices
    {
        glm::mat4 identity { 1.0f };
        glm::mat4 itu601, itu601FullScale, itu709, itu2020, itu601Scale64, swapRedBlue;

        PixelFormatMatrices()
        {
            // The constants expect samples normalised to 0..1 and absorb the offsets of Y and
            // chroma. Black, Y = 16/255 with Cr = 128/255, gives red 0.0731 + 0.8011 - 0.8742 = 0;
            // white, Y = 235/255, gives 1.
            itu601 = pixelFormatMatrixFromRows ({ { 1.1644f, 0.0f, 1.596f, -0.8742f },
                                                  { 1.1644f, -0.39176f, -0.81297f, 0.53167f },
                                                  { 1.1644f, 2.0172f, 0.0f, -1.0856f } });
            // Full-range luma needs no stretching, so its factor is 1 and the constants cancel the
            // chroma midpoint alone: 1.402 * 128/255 = 0.7037.
            itu601FullScale = pixelFormatMatrixFromRows ({ { 1.0f, 0.0f, 1.402f, -0.70375f },
                                                           { 1.0f, -0.34414f, -0.71414f, 0.53121f },
                                                           { 1.0f, 1.772f, 0.0f, -0.88947f } });
            itu709 = pixelFormatMatrixFromRows ({ { 1.1644f, 0.0f, 1.7927f, -0.97295f },
                                                  { 1.1644f, -0.21325f, -0.53291f, 0.30148f },
                                                  { 1.1644f, 2.1124f, 0.0f, -1.1334f } });
            itu2020 = pixelFormatMatrixFromRows ({ { 1.16438f, 0.0f, 1.67867f, -0.91569f },
                                                   { 1.16438f, -0.18733f, -0.65042f, 0.34746f },
                                                   { 1.16438f, 2.14177f, 0.0f, -1.14815f } });

            // Samples stored at 1/64 of their value: the Y, Cb and Cr factors times 64.
            glm::mat4 scale (1.0f);
            scale[0][0] = scale[1][1] = scale[2][2] = 64.0f;
            // Multiplying on the right scales the samples before the conversion and leaves the
            // constant column alone; the other order would scale the constants too.
            itu601Scale64 = itu601 * scale;

            swapRedBlue = glm::mat4 (0.0f);
            // Input component 0 goes to output 2 and the reverse; green and alpha pass through.
            swapRedBlue[0][2] = swapRedBlue[1][1] = swapRedBlue[2][0] = swapRedBlue[3][3] = 1.0f;
        }
    };

    const PixelFormatMatrices& getPixelFormatMatrices()
    {
        // Built on the first call and kept until the program ends, so the references handed out by
        // getColorSpaceMatrix stay valid. The language makes this initialisation happen once even
        // with several threads.
        static const PixelFormatMatrices matrices;
        return matrices;
    }
}

const glm::mat4& PixelFormat::getColorSpaceMatrix() const noexcept
{
    const auto& m = getPixelFormatMatrices();

    switch (colorSpace.getValue())
    {
        case PixelColorSpace::yuvItu601:           return m.itu601;
        case PixelColorSpace::yuvItu601FullScale:  return m.itu601FullScale;
        case PixelColorSpace::yuvItu709:           return m.itu709;
        case PixelColorSpace::yuvItu2020:          return m.itu2020;
        case PixelColorSpace::yuvItu601Scale64:
        case PixelColorSpace::yuvAItu601Scale64:   return m.itu601Scale64;
        case PixelColorSpace::bgraToRgba:          return m.swapRedBlue;
        // Layouts without a case of their own pass through unconverted.
        default:                                   return m.identity;
    }
}

//==============================================================================
void PixelFormat::addProperties (zek::OwnedVector<zek::Property>& properties) const
{
    auto add = [&properties] (const juce::String& name, const juce::String& value)
    {
        // Entries go after those already in the list; nothing is cleared.
        properties.append (new zek::Property (name, value), true);
    };

    add ("Color space", colorSpace.toString());

    // Bytes per pixel means nothing for block data, so a compressed format lists its block figures
    // in place of the pixel ones.
    if (isCompressed())
    {
        add ("Compression", compression.toString());
        add ("Block size", juce::String ((juce::int64) getBlockWidth()) + " x " + juce::String ((juce::int64) getBlockHeight()));
        add ("Bytes per block", juce::String ((juce::int64) getBytesPerBlock()));
    }
    else
    {
        add ("Subsampling", subSampling.toString());
        add ("Components type", componentType.toString());
        add ("Bytes per pixel", juce::String ((juce::int64) getBytesPerPixel()));
    }

    add ("Flags", getFlagsText());
}

std::unique_ptr<PixelFormat> PixelFormat::makeBytePixelFormat (bool withAlpha)
{
    // The channel order changes along with the alpha: four components starting with blue, or three
    // starting with red. Both variants carry the same two flags.
    return std::make_unique<PixelFormat> (withAlpha ? PixelColorSpace::bgra : PixelColorSpace::rgb,
                                          premultipliedAlpha | bottomUp, PixelSubSampling::none,
                                          zek::BufferComponentType::int8, PixelCompression::none);
}

//==============================================================================
PixelFormatClass::PixelFormatClass()
    : CppClassOf ({ "Object", false, {}, {
          ZEK_VARIABLE (PixelFormat, colorSpace, "PixelColorSpace", false),
          ZEK_VARIABLE (PixelFormat, flags, "Integer", false),
          ZEK_VARIABLE (PixelFormat, subSampling, "PixelSubSampling", false),
          ZEK_VARIABLE (PixelFormat, componentType, "BufferComponentType", false),
          ZEK_VARIABLE (PixelFormat, compression, "PixelCompression", false) } })
{
}

} // namespace graphics
