#include "Flox/Utilities/PngImageDecoder.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

namespace flox
{

namespace
{
    // The ancillary chunks libpng keeps (text, colour profiles) may take this much memory each.
    constexpr png_alloc_size_t maxChunkMemory = 8 * 1024 * 1024;

    struct Source
    {
        const png_byte* bytes;
        size_t size;
        size_t position = 0;
    };

    void readFromSource (png_structp png, png_bytep destination, png_size_t length)
    {
        auto& source = *static_cast<Source*> (png_get_io_ptr (png));

        if (length > source.size - source.position)
            png_error (png, "data cut short");

        std::memcpy (destination, source.bytes + source.position, length);
        source.position += length;
    }

    // A fault jumps back to decodeInto's setjmp (png_jmpbuf), never returning to libpng.
    [[noreturn]] void jumpOnFault (png_structp png, png_const_charp)   { png_longjmp (png, 1); }
    void ignoreWarning (png_structp, png_const_charp)                   {}

    // Everything the decoding changes lives here, outside the function that sets the jump, so that
    // nothing it reads after a fault is left indeterminate by the jump.
    struct Decoding
    {
        png_structp png = nullptr;
        png_infop info = nullptr;
        Source source;
        std::vector<png_byte> pixels;
        std::vector<png_bytep> rows;
        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;
    };

    // Reads the whole image into d.pixels, four bytes (RGBA) a pixel; false on any fault.
    bool decodeInto (Decoding& d, int maxSide)
    {
        if (setjmp (png_jmpbuf (d.png)) != 0)
            return false;

        png_set_read_fn (d.png, &d.source, readFromSource);
        png_set_user_limits (d.png, (png_uint_32) maxSide, (png_uint_32) maxSide);
        png_set_chunk_malloc_max (d.png, maxChunkMemory);

        // Ancillary chunks that an image of the skin never needs are skipped unread: libpng's own
        // readers of text and profiles allocate what the chunk's length field claims.
        static const png_byte ignoredChunks[] = "iCCP\0" "iTXt\0" "tEXt\0" "zTXt\0" "sPLT\0" "eXIf\0";
        png_set_keep_unknown_chunks (d.png, PNG_HANDLE_CHUNK_NEVER, ignoredChunks, (int) (sizeof (ignoredChunks) / 5));
        png_read_info (d.png, d.info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR (d.png, d.info, &d.width, &d.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        if (d.width == 0 || d.height == 0 || d.width > (png_uint_32) maxSide || d.height > (png_uint_32) maxSide)
            return false;

        if (bitDepth == 16)
            png_set_strip_16 (d.png);

        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
            png_set_expand (d.png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (d.png);

        const bool transparentColour = png_get_valid (d.png, d.info, PNG_INFO_tRNS) != 0;

        if (transparentColour)
            png_set_expand (d.png);

        png_set_add_alpha (d.png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling (d.png);
        png_read_update_info (d.png, d.info);

        const auto rowBytes = (size_t) d.width * 4;

        if (png_get_rowbytes (d.png, d.info) != rowBytes)
            return false;

        d.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
        d.pixels.resize (rowBytes * d.height);
        d.rows.resize (d.height);

        for (size_t y = 0; y < d.height; ++y)
            d.rows[y] = d.pixels.data() + rowBytes * y;

        png_read_image (d.png, d.rows.data());
        png_read_end (d.png, nullptr);
        return true;
    }
}

juce::Image PngImageDecoder::decode (const void* data, size_t size, int maxSide)
{
    if (data == nullptr)
        return {};

    Decoding d;
    d.source.bytes = static_cast<const png_byte*> (data);
    d.source.size = size;
    d.png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, jumpOnFault, ignoreWarning);

    if (d.png == nullptr)
        return {};

    d.info = png_create_info_struct (d.png);
    const bool decoded = d.info != nullptr && decodeInto (d, maxSide);
    png_destroy_read_struct (&d.png, &d.info, nullptr);

    if (! decoded)
        return {};

    juce::Image image (d.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) d.width, (int) d.height, false);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const bool imageHasAlpha = image.hasAlphaChannel();   // the native image type may differ

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* source = d.rows[(size_t) y];
        auto* dest = pixels.getLinePointer (y);

        for (int x = 0; x < pixels.width; ++x, source += 4, dest += pixels.pixelStride)
        {
            if (imageHasAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (source[3], source[0], source[1], source[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0xff, source[0], source[1], source[2]);
            }
        }
    }

    return image;
}

} // namespace flox
