/*
 * Decodes JPEG data to BGRA pixels and encodes images as JPEG through libjpeg. Both readers go
 * through decode, which creates the decoder, checks the header, asks the caller's callback for a
 * buffer of the size found and fills it line by line; they differ only in the buffer they supply.
 * Writing compresses into memory first and hands the result to the stream in one piece. The
 * helpers createDecoder, startDecoding, decodeLines and encode each set the jump point again,
 * because a jump into a function that has already returned is undefined.
 */
#include "PalvoSDK/File/JpegImageCodec.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// setjmp of the function that called into the codec. The functions that call setjmp hold nothing with
// a destructor (and change no local after it), so the jump skips no C++ object; their callers own
// the images, streams and buffers.

namespace palvo::jpeg
{

namespace
{
    static_assert (JUCE_LITTLE_ENDIAN, "JUCE keeps pixels as B, G, R(, A) bytes only on little-endian machines");

    struct Errors
    {
        // Has to stay the first member: info->err points at it, and the handlers cast that pointer
        // back to the whole Errors.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
        int numWarnings;
    };

    [[noreturn]] void jumpOut (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<Errors*> (info->err)->jump, 1);
    }

    /** Level -1 is a warning (corrupt or truncated data); trace levels are ignored. */
    void countWarning (j_common_ptr info, int level)
    {
        // Decoding goes on after a warning; decode looks at the count at the end and then refuses
        // the picture.
        if (level < 0)
            ++reinterpret_cast<Errors*> (info->err)->numWarnings;
    }

    void printNothing (j_common_ptr) {}

    void setUpErrors (Errors& errors)
    {
        std::memset (&errors, 0, sizeof (errors));
        // Fills the whole table with the library's defaults, so the handlers below must be set
        // after it.
        jpeg_std_error (&errors.manager);
        errors.manager.error_exit = jumpOut;
        errors.manager.emit_message = countWarning;
        errors.manager.output_message = printNothing;
    }

    //==============================================================================
    struct ScanLimit
    {
        jpeg_progress_mgr manager;
    };

    void limitScans (j_common_ptr info)
    {
        auto* decoder = reinterpret_cast<j_decompress_ptr> (info);

        // is_decompressor lies in the part shared by both codec structs, so it can be read before
        // the rest is used as a decoder. With maxScans at 500, scan 501 ends the decoding like a
        // fatal error.
        if (decoder->is_decompressor && decoder->input_scan_number > maxScans)
            jumpOut (info);
    }

    bool createDecoder (jpeg_decompress_struct& info, Errors& errors)
    {
        // setjmp gives 0 when the point is set and 1 when jumpOut returns to it, so this branch is
        // the failure path of the libjpeg call below.
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_create_decompress (&info);
        return true;
    }

    bool startDecoding (jpeg_decompress_struct& info, Errors& errors, const unsigned char* data, unsigned long size, int maxSide)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        // libjpeg reads straight from data without copying it, so the caller's bytes must stay
        // valid until decoding ends.
        jpeg_mem_src (&info, data, size);

        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
            return false;

        // Tested before jpeg_start_decompress, which allocates working memory according to the
        // header's size. With maxSide 8192, a header claiming 60000 x 60000 stops here.
        if (info.image_width == 0 || info.image_height == 0
             || info.image_width > (JDIMENSION) maxSide || info.image_height > (JDIMENSION) maxSide)
            return false;

        // These settings belong between jpeg_read_header, which fills in defaults, and
        // jpeg_start_decompress, which acts on them. A scale of 1/1 keeps the header's size, on
        // which the caller's buffer is based.
        info.out_color_space = JCS_EXT_BGRA;
        info.scale_num = 1;
        info.scale_denom = 1;

        if (! jpeg_start_decompress (&info))
            return false;

        return info.output_width == info.image_width && info.output_height == info.image_height && info.output_components == 4;
    }

    bool decodeLines (jpeg_decompress_struct& info, Errors& errors, unsigned char* firstLine, size_t lineStride)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        while (info.output_scanline < info.output_height)
        {
            // jpeg_read_scanlines advances output_scanline itself, so it serves as both loop
            // counter and row index. With a stride of 400, row 3 starts at byte 1200.
            JSAMPROW line = firstLine + (size_t) info.output_scanline * lineStride;

            if (jpeg_read_scanlines (&info, &line, 1) != 1)
                return false;
        }

        // Reads on to the end marker, so a stream cut off after its last row still adds a warning
        // before decode checks the count.
        jpeg_finish_decompress (&info);
        return true;
    }

    //==============================================================================
    struct Source
    {
        const unsigned char* firstLine;
        size_t lineStride;
        int width, height, components;
        J_COLOR_SPACE colorSpace;
    };

    bool encode (jpeg_compress_struct& info, Errors& errors, const Source& source, int quality,
                 unsigned char** output, unsigned long* outputSize)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_create_compress (&info);
        jpeg_mem_dest (&info, output, outputSize);

        info.image_width = (JDIMENSION) source.width;
        info.image_height = (JDIMENSION) source.height;
        info.input_components = source.components;
        info.in_color_space = source.colorSpace;
        // Chooses the file's colour space from in_color_space and resets the quality, so it must
        // follow the input fields and precede jpeg_set_quality.
        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, quality, TRUE);
        jpeg_start_compress (&info, TRUE);

        while (info.next_scanline < info.image_height)
        {
            // libjpeg's row type is not const, although the encoder only reads the row.
            auto* line = const_cast<JSAMPROW> (source.firstLine + (size_t) info.next_scanline * source.lineStride);
            jpeg_write_scanlines (&info, &line, 1);
        }

        // Flushes the remaining data and stores the buffer's final address and size in output and
        // outputSize.
        jpeg_finish_compress (&info);
        return true;
    }
}

//==============================================================================
namespace
{
    /** Decodes data, asking lines (width, height, line stride out) for where the pixels go once the
        header is read; lines may answer null to stop. True when the whole picture was decoded
        without a warning. */
    template <typename Lines>
    bool decode (const void* data, size_t size, int maxSide, Lines&& lines)
    {
        // jpeg_mem_src takes the size as unsigned long, which has 32 bits on some platforms; a
        // larger size is refused instead of being cut.
        if (data == nullptr || size < 4 || size > (size_t) ULONG_MAX || maxSide <= 0)
            return false;

        jpeg_decompress_struct info;
        Errors errors;
        ScanLimit scanLimit;
        std::memset (&info, 0, sizeof (info));
        std::memset (&scanLimit, 0, sizeof (scanLimit));
        setUpErrors (errors);
        // Set before createDecoder, because creating the decoder can already report an error
        // through it.
        info.err = &errors.manager;

        if (! createDecoder (info, errors))
            return false;

        // Set after creation, because jpeg_create_decompress clears the struct and keeps little
        // more than err.
        scanLimit.manager.progress_monitor = limitScans;
        info.progress = &scanLimit.manager;

        bool decoded = false;

        if (startDecoding (info, errors, static_cast<const unsigned char*> (data), (unsigned long) size, maxSide))
        {
            size_t lineStride = 0;

            // lines runs outside the functions that call setjmp, so it is free to create images
            // and vectors. The warning count is read only after decodeLines has finished.
            if (auto* firstLine = lines ((int) info.output_width, (int) info.output_height, lineStride))
                decoded = decodeLines (info, errors, firstLine, lineStride) && errors.numWarnings == 0;
        }

        // Reached after success, a refused header and a jump alike, so the decoder's memory is
        // released in each of these cases.
        jpeg_destroy_decompress (&info);
        return decoded;
    }
}

juce::Image readImage (const void* data, size_t size, int maxSide)
{
    juce::Image image;
    std::unique_ptr<juce::Image::BitmapData> pixels;

    const auto decoded = decode (data, size, maxSide, [&] (int width, int height, size_t& lineStride) -> unsigned char*
    {
        // The pixels start uncleared: a full decode overwrites each row, and after a failure the
        // image is dropped.
        image = juce::Image (juce::Image::ARGB, width, height, false);
        pixels = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::writeOnly);
        lineStride = (size_t) pixels->lineStride;
        return pixels->pixelStride == 4 ? pixels->data : nullptr;
    });

    // Ends the write access before the image is handed out, as some JUCE image types take over the
    // written pixels only then.
    pixels.reset();
    return decoded ? image : juce::Image();
}

bool readPixels (const void* data, size_t size, int maxSide, std::vector<juce::uint8>& pixels, int& width, int& height)
{
    return decode (data, size, maxSide, [&] (int w, int h, size_t& lineStride) -> unsigned char*
    {
        width = w;
        height = h;
        // Computed in size_t to keep the product out of int: 100 x 50 pixels give a stride of 400
        // and 20000 bytes.
        lineStride = (size_t) w * 4;
        pixels.resize (lineStride * (size_t) h);
        return pixels.data();
    });
}

bool writeImage (const juce::Image& image, juce::OutputStream& out, float quality)
{
    if (! image.isValid())
        return false;

    // JUCE keeps ARGB as premultiplied B, G, R, A bytes and RGB as B, G, R: both go to the encoder as
    // they are (the fourth byte skipped); a single channel is written as grey.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // The components and colour space are placeholders until the switch below sets them from the
    // pixel format.
    Source source { pixels.data, (size_t) pixels.lineStride, pixels.width, pixels.height, 0, JCS_UNKNOWN };

    switch (pixels.pixelFormat)
    {
        case juce::Image::ARGB:          source.components = 4; source.colorSpace = JCS_EXT_BGRX; break;
        case juce::Image::RGB:           source.components = 3; source.colorSpace = JCS_EXT_BGR; break;
        case juce::Image::SingleChannel: source.components = 1; source.colorSpace = JCS_GRAYSCALE; break;
        case juce::Image::UnknownFormat:
        default:                         return false;
    }

    // The encoder expects the pixels of a row side by side, so a layout with gaps between them
    // cannot be passed on as it is.
    if (pixels.pixelStride != source.components)
        return false;

    jpeg_compress_struct info;
    Errors errors;
    std::memset (&info, 0, sizeof (info));
    setUpErrors (errors);
    info.err = &errors.manager;

    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // A quality of 0.85 becomes 85, while 1.5 becomes 150 and is clamped to 100.
    const auto encoded = encode (info, errors, source, juce::jlimit (0, 100, juce::roundToInt (quality * 100.0f)),
                                 &output, &outputSize);
    jpeg_destroy_compress (&info);

    const auto written = encoded && output != nullptr && out.write (output, (size_t) outputSize);
    std::free (output);
    return written;
}

} // namespace palvo::jpeg
