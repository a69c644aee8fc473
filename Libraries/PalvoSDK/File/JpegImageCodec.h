#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace palvo
{

/**
    The SDK's JPEG writer and its guarded JPEG reader (libjpeg-turbo, the library JUCE's JPEG format
    uses on this platform, reached directly so that a broken stream stops the codec at once instead
    of letting it go on).

    Both may run on any thread; they share nothing.
*/
namespace jpeg
{
    /** Writes image as a baseline JPEG of quality (0 to 1, clamped) to out. An image with alpha is
        written as composited over black (its premultiplied colours). False when the image is null
        or the codec or the stream failed; out may then hold part of the data. */
    bool writeImage (const juce::Image& image, juce::OutputStream& out, float quality);

    /** The image a JPEG held in data decodes to (ARGB, opaque), or a null image: for anything that
        is not a whole, well-formed JPEG (a warning of the decoder counts as a failure), for one
        wider or higher than maxSide pixels, and for one of more than maxScans progressive scans. */
    juce::Image readImage (const void* data, size_t size, int maxSide);

    /** What readImage decodes, as B, G, R, A bytes with the lines packed, into pixels (resized to
        fit: its capacity is reused), and the picture's size into width and height. False, with
        pixels of no meaning, for anything readImage refuses. */
    bool readPixels (const void* data, size_t size, int maxSide, std::vector<juce::uint8>& pixels, int& width, int& height);

    /** The progressive scans a JPEG may have before the reader gives up (a decoding bomb otherwise). */
    constexpr int maxScans = 500;
}

} // namespace palvo
