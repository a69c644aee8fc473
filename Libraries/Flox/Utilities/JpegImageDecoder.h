#pragma once

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    Decodes a JPEG file, as skin images use it, from bytes that come from outside.

    JUCE's own JPEG loader cannot take such bytes: its error handler returns to libjpeg, which then
    goes on past the fault it has just reported (writing beyond its tables on a malformed scan
    header, for one). Here a fault ends the decoding at once.

    The image is RGB, as JUCE's loader makes it. A file whose data ends early still gives an image
    (libjpeg fills in the rest); any fault libjpeg reports gives none. Any thread.
*/
class JpegImageDecoder
{
public:
    /** The image; a null image when libjpeg reports a fault, the image has no size, or a side is
        longer than maxSide (checked on the frame header, before the image is allocated). */
    static juce::Image decode (const void* data, size_t size, int maxSide);
};

} // namespace flox
