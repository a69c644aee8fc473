#pragma once

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    Reads the first image of a GIF file, as skin images use it, from bytes that come from outside.

    JUCE's own GIF loader cannot take such bytes: it sizes the image by the image descriptor (not by
    the screen size in the header), and its LZW decoder follows whatever codes it is given past the
    ends of its tables. This one walks the file once, checks every count against the bytes present,
    and decodes with tables that no code can lead out of.

    It reads what JUCE's loader reads: the first image (its position ignored), its colours from the
    local or else the global palette, transparency from the graphic control extension before it (an
    ARGB image then, else RGB), interlaced or not. Bytes between blocks that start nothing are
    skipped. Data that ends early leaves the rest of the image cleared. Any thread.
*/
class GifImageDecoder
{
public:
    /** The size of the first image of a GIF file, read without decoding anything; false when the
        bytes are no GIF, its screen has no size, or they end before the first image descriptor. */
    static bool readImageSize (const void* data, size_t size, int& width, int& height);

    /** What decode makes of image data that stops before the last pixel (data cut short, or a code
        the decoder cannot follow). */
    enum class ShortData { clearTheRest, refuse };

    /** The first image of a GIF file; a null image when readImageSize fails, the image has no size
        or a side longer than maxSide, its LZW code size is outside 1 to 8, or, with ShortData::refuse,
        its data stops before the last pixel. */
    static juce::Image decode (const void* data, size_t size, int maxSide, ShortData shortData = ShortData::clearTheRest);
};

} // namespace flox
