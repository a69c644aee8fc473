/*
 * Derives sizes, copies and JUCE images from what a colour buffer reports about itself: width,
 * height, pixel format, line stride and locked bytes. copyPixelsTo moves raw bytes into another
 * buffer, while toJuceImage either wraps this buffer or falls back on copyToJuceImage, which
 * converts pixel by pixel where the layouts differ. Pixel access runs between a lock and its
 * matching unlock, and a lock that returns null ends or skips the work. As size, format and stride
 * may disagree, the copies compare them with the data size before touching memory.
 */
#include "Graphics/Buffer/Color2dBuffer.h"

#include "Graphics/Buffer/Color2dBufferReferenceImage.h"

#include <cstring>

namespace graphics
{

namespace
{
    // Strides may be negative, while the copy loops need a byte count: -5120 gives 5120. Widening
    // to 64 bits first gives even the lowest int a valid magnitude.
    size_t color2dStrideMagnitude (int stride) noexcept
    {
        return (size_t) std::abs ((juce::int64) stride);
    }
}

Color2dBuffer::Color2dBuffer() = default;
Color2dBuffer::~Color2dBuffer() = default;

int Color2dBuffer::getBytesPerPixel() const
{
    return (int) getPixelFormat().getBytesPerPixel();
}

juce::uint64 Color2dBuffer::getDataSize() const
{
    // Negative sizes become 0 before the cast to unsigned, where -1 would turn into a huge number.
    return getPixelFormat().getDataSize ((juce::uint64) juce::jmax (0, getWidth()),
                                         (juce::uint64) juce::jmax (0, getHeight()),
                                         getLineStride());
}

bool Color2dBuffer::isEmpty() const
{
    // A format that reports 0 bytes per pixel makes the buffer empty whatever its width and
    // height.
    return getWidth() <= 0 || getHeight() <= 0 || getBytesPerPixel() == 0 || getLineStride() == 0;
}

int Color2dBuffer::getLineStride() const
{
    // Lines are packed without padding: 101 pixels of 3 bytes give 303.
    return getBytesPerPixel() * getWidth();
}

//==============================================================================
void Color2dBuffer::copyPixelsTo (Color2dBuffer& target, bool notify)
{
    // Bytes are copied as they are, with no conversion between pixel formats. If the target cannot
    // be locked, the method returns without notifying.
    auto* destination = target.lockForWriting();

    if (destination == nullptr)
        return;

    if (auto* source = lockForReading())
    {
        const int height = getHeight();

        // Buffers of different heights are left uncopied, but the locks are still released and the
        // notification below is still sent.
        if (height == target.getHeight() && height > 0)
        {
            // Never more than either buffer holds: the two may disagree on format and stride.
            const auto available = (size_t) juce::jmin (getDataSize(), target.getDataSize());

            if (getPixelFormat().isCompressed())
            {
                // Compressed data has no pixel lines to step through, so it is copied as one
                // block.
                std::memcpy (destination, source, available);
            }
            else
            {
                const auto sourceStride = color2dStrideMagnitude (getLineStride());
                const auto targetStride = color2dStrideMagnitude (target.getLineStride());

                if (sourceStride == targetStride)
                {
                    // With equal strides the lines sit at the same offsets in both buffers, so one
                    // copy does. It is capped by the smaller data size.
                    std::memcpy (destination, source, juce::jmin (available, (size_t) height * sourceStride));
                }
                else
                {
                    const auto lineBytes = juce::jmin (sourceStride, targetStride);
                    const auto sourceSize = (size_t) getDataSize();
                    const auto targetSize = (size_t) target.getDataSize();

                    for (size_t line = 0; line < (size_t) height; ++line)
                        if (line * sourceStride + lineBytes <= sourceSize && line * targetStride + lineBytes <= targetSize)
                            std::memcpy (destination + line * targetStride, source + line * sourceStride, lineBytes);
                }
            }
        }

        unlockReading (source);
    }

    // Reached even when the source could not be locked, so that the target's write lock is not
    // left held.
    target.unlockWriting (destination);

    if (notify)
        target.changed();
}

//==============================================================================
juce::Image Color2dBuffer::toJuceImage (juce::Image::PixelFormat format)
{
    if (isEmpty())
        return {};

    const auto& pixelFormat = getPixelFormat();

    // 8-bit BGRA matches JUCE's byte order in memory, so the image can be built on this buffer
    // without converting pixels. In the other cases the requested format is not used:
    // copyToJuceImage picks one from the colour space, so an rgb buffer gives an RGB image even
    // when ARGB was asked for.
    if (pixelFormat.colorSpace.getValue() == PixelColorSpace::bgra
         && pixelFormat.componentType.getValue() == zek::BufferComponentType::int8
         && format != juce::Image::SingleChannel)
        return juce::Image (new Color2dBufferRerefenceImage (*this, format));

    return copyToJuceImage();
}

// Returns a null image for an empty size, compressed data, a colour space outside the switch,
// inconsistent sizes or a failed lock.
juce::Image Color2dBuffer::copyToJuceImage()
{
    const int width = getWidth();
    const int height = getHeight();

    if (width <= 0 || height <= 0)
        return {};

    const auto& pixelFormat = getPixelFormat();

    if (pixelFormat.isCompressed())
        return {};

    const auto colorSpace = pixelFormat.colorSpace.getValue();
    auto imageFormat = juce::Image::ARGB;
    // The number of bytes the loop below reads from each pixel without a further check; the size
    // test relies on it, so the two must change together.
    int bytesReadPerPixel = 0;

    switch (colorSpace)
    {
        case PixelColorSpace::grayScale:            bytesReadPerPixel = 1; break;
        case PixelColorSpace::grayScaleAndAlpha:    bytesReadPerPixel = 2; break;
        case PixelColorSpace::rgb:
        case PixelColorSpace::bgr:                  bytesReadPerPixel = 3; imageFormat = juce::Image::RGB; break;
        // Counted as 3 although it has alpha, because the loop reads the fourth byte only when the
        // pixel has exactly 4.
        case PixelColorSpace::rgba:                 bytesReadPerPixel = 3; break;
        case PixelColorSpace::bgra:                 bytesReadPerPixel = 4; break;
        default:                                    return {};
    }

    // Every byte read lies inside the locked data: a pixel holds the bytes its colour space reads,
    // and a line holds its pixels (a State may say otherwise).
    const auto bytesPerPixel = (size_t) juce::jmax (0, getBytesPerPixel());
    const auto sourceStride = color2dStrideMagnitude (getLineStride());

    // For 100 x 50 bgra pixels of 4 bytes, the stride must be at least 400 and, at that stride,
    // the data at least 20000 bytes.
    if (bytesPerPixel < (size_t) bytesReadPerPixel || sourceStride < bytesPerPixel * (size_t) width
         || getDataSize() < (juce::uint64) sourceStride * (juce::uint64) height)
        return {};

    const auto* source = lockForReading();

    if (source == nullptr)
        return {};

    // The new image is not cleared, as each of its pixels is written below.
    juce::Image image (imageFormat, width, height, false);

    {
        // The enclosing block ends this access before the image is returned, since JUCE may write
        // the pixels back only when the BitmapData is destroyed.
        const juce::Image::BitmapData destination (image, juce::Image::BitmapData::readWrite);
        const auto destinationStride = (size_t) destination.pixelStride;
        const bool bottomUp = pixelFormat.hasFlag (PixelFormat::bottomUp);
        // Equal byte order is not enough: JUCE may store RGB pixels in 4 bytes on some platforms,
        // and 3-byte bgr pixels then have to be spread out one by one.
        const bool copiedAsTheyAre = (colorSpace == PixelColorSpace::bgr || colorSpace == PixelColorSpace::bgra)
                                       && bytesPerPixel == destinationStride;

        if (copiedAsTheyAre && ! bottomUp && (int) sourceStride == destination.lineStride)
        {
            // The last line is copied without its padding: 10 lines of 101 3-byte pixels at stride
            // 304 take 304 * 9 + 303 = 3039 bytes.
            std::memcpy (destination.data, source, sourceStride * (size_t) (height - 1) + bytesPerPixel * (size_t) width);
        }
        else
        {
            for (int y = 0; y < height; ++y)
            {
                const auto* s = source + (size_t) (bottomUp ? height - 1 - y : y) * sourceStride;
                auto* d = destination.getLinePointer (y);

                if (copiedAsTheyAre)
                {
                    std::memcpy (d, s, bytesPerPixel * (size_t) width);
                    continue;
                }

                for (int x = 0; x < width; ++x, s += bytesPerPixel, d += destinationStride)
                {
                    // JUCE keeps its pixels as B, G, R (, A) in memory.
                    switch (colorSpace)
                    {
                        case PixelColorSpace::grayScale:
                            d[0] = d[1] = d[2] = s[0]; d[3] = 255; break;
                        case PixelColorSpace::grayScaleAndAlpha:
                            d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; break;
                        case PixelColorSpace::rgb:
                            d[0] = s[2]; d[1] = s[1]; d[2] = s[0];
                            // An RGB image may have 3 or 4 bytes per pixel; with 3, writing d[3]
                            // would hit the next pixel or run past the line.
                            if (destinationStride == 4) d[3] = 255;
                            break;
                        case PixelColorSpace::bgr:
                            d[0] = s[0]; d[1] = s[1]; d[2] = s[2];
                            if (destinationStride == 4) d[3] = 255;
                            break;
                        case PixelColorSpace::rgba:
                            // Pixels whose size is not 4 bytes become opaque.
                            d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = bytesPerPixel == 4 ? s[3] : 255; break;
                        case PixelColorSpace::bgra:
                            d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = s[3]; break;
                        default:
                            break;
                    }
                }
            }
        }
    }

    // Released only after the last read from source; the image holds its own copy by now.
    unlockReading (source);
    return image;
}

//==============================================================================
Color2dBufferClass::Color2dBufferClass()
    : CppClassOf ({ "ColorBuffer", true, { { "friendlyName", "\"Image\"" }, { "heightWhenUsedInParameterRow", "180" } } })
{
}

} // namespace graphics
