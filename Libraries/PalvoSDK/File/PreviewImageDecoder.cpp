/*
 * Picks a decoder by the first bytes of the data, never by a file name, and brings the picture to
 * packed four-byte pixels. JPEG data goes straight to its codec, which fills the caller's buffer
 * itself; PNG and GIF decoders return a juce::Image that copyPixels then flattens.
 */
#include "PalvoSDK/File/PreviewImageDecoder.h"

#include "Flox/Utilities/GifImageDecoder.h"
#include "Flox/Utilities/PngImageDecoder.h"
#include "PalvoSDK/File/JpegImageCodec.h"

#include <cstring>

namespace palvo
{

namespace
{
    bool startsWith (const void* data, size_t size, const char* signature, size_t length)
    {
        // The size test comes first, so data shorter than the signature is refused without memcmp
        // reading past its end.
        return size >= length && std::memcmp (data, signature, length) == 0;
    }

    /** image's pixels as premultiplied B, G, R, A bytes, the lines packed. */
    bool copyPixels (const juce::Image& decoded, std::vector<juce::uint8>& pixels, int& width, int& height)
    {
        if (decoded.isNull())
            return false;

        const auto image = decoded.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
        // Widened before multiplying, so the products are not computed in int. A 3 by 2 picture
        // has 12 bytes a line and 24 in all.
        const auto lineBytes = (size_t) source.width * 4;
        pixels.resize (lineBytes * (size_t) source.height);

        for (int y = 0; y < source.height; ++y)
        {
            // JUCE keeps an ARGB pixel as B, G, R, A bytes on little-endian machines.
            if (source.pixelStride == 4)
            {
                std::memcpy (pixels.data() + lineBytes * (size_t) y, source.getLinePointer (y), lineBytes);
                continue;
            }

            // Pixels that are not four bytes apart are copied singly, to keep the output packed:
            // at width 3, pixel (2, 1) lands at byte 12 + 8 = 20.
            for (int x = 0; x < source.width; ++x)
                std::memcpy (pixels.data() + lineBytes * (size_t) y + 4 * (size_t) x, source.getPixelPointer (x, y), 4);
        }

        width = source.width;
        height = source.height;
        return true;
    }
}

bool PreviewImageDecoder::readPixels (const void* data, size_t size, int maxSide, std::vector<juce::uint8>& pixels,
                                      int& width, int& height)
{
    static_assert (JUCE_LITTLE_ENDIAN, "JUCE keeps pixels as B, G, R(, A) bytes only on little-endian machines");

    if (data == nullptr)
        return false;

    if (startsWith (data, size, "\xff\xd8", 2))
        return jpeg::readPixels (data, size, maxSide, pixels, width, height);

    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return copyPixels (flox::PngImageDecoder::decode (data, size, maxSide), pixels, width, height);

    if (startsWith (data, size, "GIF87a", 6) || startsWith (data, size, "GIF89a", 6))
        return copyPixels (flox::GifImageDecoder::decode (data, size, maxSide, flox::GifImageDecoder::ShortData::refuse),
                           pixels, width, height);

    return false;
}

} // namespace palvo
