#include "Flox/Utilities/JpegImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace flox
{

namespace
{
    // libjpeg's error manager, with the place a fault jumps back to.
    struct ErrorManager
    {
        jpeg_error_mgr manager;
        std::jmp_buf faultJump;
    };

    [[noreturn]] void jumpOnFault (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<ErrorManager*> (info->err)->faultJump, 1);
    }

    void ignoreMessage (j_common_ptr)        {}
    void ignoreWarning (j_common_ptr, int)   {}

    // Everything the decoding changes lives here, outside the function that sets the jump, so that
    // nothing it reads after a fault is left indeterminate by the jump.
    struct Decoding
    {
        ErrorManager errors;
        jpeg_decompress_struct info;
        std::vector<JSAMPLE> row;
        juce::Image image;
        std::optional<juce::Image::BitmapData> pixels;   // released before the image
    };

    // False on any fault libjpeg reports (the image is then dropped by the caller). No object with a
    // destructor may live in this frame: a fault jumps back over it.
    bool decodeInto (Decoding& d, const void* data, size_t size, int maxSide)
    {
        if (setjmp (d.errors.faultJump) != 0)
            return false;

        jpeg_create_decompress (&d.info);
        jpeg_mem_src (&d.info, static_cast<const unsigned char*> (data), (unsigned long) size);

        if (jpeg_read_header (&d.info, TRUE) != JPEG_HEADER_OK)
            return false;

        if (d.info.image_width == 0 || d.info.image_height == 0
             || d.info.image_width > (JDIMENSION) maxSide || d.info.image_height > (JDIMENSION) maxSide)
            return false;

        d.info.out_color_space = JCS_RGB;

        if (! jpeg_start_decompress (&d.info))
            return false;

        const auto width = (int) d.info.output_width;
        const auto height = (int) d.info.output_height;

        if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height
             || d.info.output_components != 3)
            return false;

        d.row.resize ((size_t) width * 3);
        d.image = juce::Image (juce::Image::RGB, width, height, true);
        d.image.getProperties()->set ("originalImageHadAlpha", false);

        d.pixels.emplace (d.image, juce::Image::BitmapData::writeOnly);
        const auto& pixels = *d.pixels;
        const bool hasAlpha = d.image.hasAlphaChannel();   // the native image type may not give RGB

        while (d.info.output_scanline < d.info.output_height)
        {
            const auto y = (int) d.info.output_scanline;
            JSAMPROW rows[] = { d.row.data() };

            if (jpeg_read_scanlines (&d.info, rows, 1) != 1)
                return false;

            const auto* source = d.row.data();
            auto* dest = pixels.getLinePointer (y);

            for (int x = 0; x < width; ++x, source += 3, dest += pixels.pixelStride)
            {
                if (hasAlpha)
                    reinterpret_cast<juce::PixelARGB*> (dest)->setARGB (0xff, source[0], source[1], source[2]);
                else
                    reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0xff, source[0], source[1], source[2]);
            }
        }

        jpeg_finish_decompress (&d.info);
        return true;
    }
}

juce::Image JpegImageDecoder::decode (const void* data, size_t size, int maxSide)
{
    if (data == nullptr || size == 0)
        return {};

    auto d = std::make_unique<Decoding>();   // zeroed: destroying a struct never created is safe
    d->info.err = jpeg_std_error (&d->errors.manager);
    d->errors.manager.error_exit = jumpOnFault;
    d->errors.manager.output_message = ignoreMessage;
    d->errors.manager.emit_message = ignoreWarning;

    const bool decoded = decodeInto (*d, data, size, maxSide);
    jpeg_destroy_decompress (&d->info);
    d->pixels.reset();

    return decoded ? d->image : juce::Image();
}

} // namespace flox
