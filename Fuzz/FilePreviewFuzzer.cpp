// Feeds arbitrary bytes to the reader of preview files, as a media folder or the per-user cache may
// hold anything a copy from elsewhere put there (a JPEG, a PNG or a GIF, or none). It traps when:
// - a picture is decoded that is larger than the bound, or whose pixels do not fill its size;
// - a decoded JPEG is not opaque, or, written again as a JPEG, does not read back at its size.

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/JpegImageCodec.h"
#include "PalvoSDK/File/PreviewImageDecoder.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxFilePreviewFuzzInput = 1 << 20;
    constexpr int maxRoundTripPixels = 1 << 16;

    void checkFilePreview (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxFilePreviewFuzzInput)
        return 0;

    std::vector<juce::uint8> pixels;
    int width = 0, height = 0;

    if (! palvo::PreviewImageDecoder::readPixels (data, size, palvo::File::maxPreviewSide, pixels, width, height))
        return 0;

    checkFilePreview (width >= 1 && width <= palvo::File::maxPreviewSide);
    checkFilePreview (height >= 1 && height <= palvo::File::maxPreviewSide);
    checkFilePreview (pixels.size() == (size_t) width * (size_t) height * 4);

    if (size < 2 || data[0] != 0xff || data[1] != 0xd8)
        return 0;

    const auto image = palvo::jpeg::readImage (data, size, palvo::File::maxPreviewSide);
    checkFilePreview (image.getFormat() == juce::Image::ARGB);
    checkFilePreview (image.getWidth() == width && image.getHeight() == height);
    checkFilePreview (pixels.back() == 0xff && image.getPixelAt (width - 1, height - 1).getAlpha() == 0xff);

    if (width * height <= maxRoundTripPixels)
    {
        juce::MemoryOutputStream written;
        checkFilePreview (palvo::jpeg::writeImage (image, written, palvo::File::previewQuality));

        const auto again = palvo::jpeg::readImage (written.getData(), written.getDataSize(), palvo::File::maxPreviewSide);
        checkFilePreview (again.getWidth() == width && again.getHeight() == height);
    }

    return 0;
}
