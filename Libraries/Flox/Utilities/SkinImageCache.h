#pragma once

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    The decoded images of the skin, one per file, shared by every bitmap that shows that file. Unlike
    JUCE's image cache it can forget one image (so that its file is read again) or all of them. It
    keeps only images that loaded: a missing file is looked for again at every request. Thread-safe.

    Image files come from outside: a file larger than maxFileSize, or whose header declares a side
    longer than maxSide pixels (or no size at all: a format that is not PNG, JPEG or GIF), is not
    decoded and gives a null image. The decoding is the project's own (PngImageDecoder,
    JpegImageDecoder, GifImageDecoder), not JUCE's image formats, which are not safe on such bytes:
    it stops at the first fault in the data and makes the image JUCE would make of a sound file.
*/
class SkinImageCache
{
public:
    static constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;
    static constexpr int maxSide = 16384;

    /** The cached image of the file, else the file's image decoded now and kept; a null image (not
        kept) when the file is missing, too large or cannot be decoded. */
    static juce::Image getFromFile (const juce::File& file);

    /** Forgets every entry that holds this image (the same pixels); callers keep their copies. */
    static void remove (const juce::Image& image);
    /** Forgets every image. */
    static void clear();

    /** Whether an image of the file is kept. */
    static bool contains (const juce::File& file);

    //==============================================================================
    /** The size that the bytes of an image file declare for the image decoding them makes, read
        before anything is decoded: a PNG's header, a JPEG's first frame header, a GIF's first image
        descriptor. False for any other format, or when the bytes end before that size. */
    static bool readDeclaredSize (const void* data, size_t size, juce::uint32& width, juce::uint32& height);

    /** The image that getFromFile makes of a file with these bytes (not kept): a null image when
        they are more than maxFileSize, declare no size, a side of 0 or longer than maxSide, or do
        not decode. A decoded image has the declared size. Any thread. */
    static juce::Image decode (const void* data, size_t size);
};

} // namespace flox
