#pragma once

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    Decodes a PNG file, as skin images use it, from bytes that come from outside.

    JUCE's own PNG loader cannot take such bytes when it is built on the system's libpng: its error
    handler returns to libpng, which then jumps back into a function that has already returned, so
    any fault in the file (a wrong checksum, data cut short) crashes the program. Here a fault ends
    the decoding at once and gives no image.

    The image is what JUCE's loader makes: ARGB, premultiplied, when the file has an alpha channel or
    a transparent colour, else RGB; 16-bit samples cut to 8, palettes and greys expanded. Any thread.
*/
class PngImageDecoder
{
public:
    /** The image; a null image when libpng reports a fault (data cut short included), the image has
        no size, or a side is longer than maxSide (checked on the header, before the image is
        allocated). */
    static juce::Image decode (const void* data, size_t size, int maxSide);
};

} // namespace flox
