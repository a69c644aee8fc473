#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace palvo
{

//==============================================================================
/**
    Decodes the bytes of a preview file, which may come from anywhere a copy put them: a JPEG
    (through jpeg::readPixels), a PNG or a GIF (through flox's guarded decoders, the first image of
    a GIF), told apart by their first bytes. Any thread; nothing is shared.
*/
class PreviewImageDecoder
{
public:
    /** The picture's pixels as B, G, R, A bytes (alpha premultiplied) with the lines packed, into
        pixels (resized to fit: its capacity is reused), and its size into width and height. False,
        with pixels of no meaning, for bytes that are none of the three formats, a picture that is not
        whole and well-formed (data cut short included), and one wider or higher than maxSide. */
    static bool readPixels (const void* data, size_t size, int maxSide, std::vector<juce::uint8>& pixels,
                            int& width, int& height);
};

} // namespace palvo
