// Feeds arbitrary bytes to the reader of preview files, as a media folder or the per-user cache may
// hold anything a copy from elsewhere put there. It traps when:
// - an image is decoded that is larger than the bound, or not the opaque ARGB the reader promises;
// - a decoded image, written again as a JPEG, does not read back at its size.

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/JpegImageCodec.h"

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

    const auto image = palvo::jpeg::readImage (data, size, palvo::File::maxPreviewSide);

    if (image.isNull())
        return 0;

    checkFilePreview (image.getFormat() == juce::Image::ARGB);
    checkFilePreview (image.getWidth() >= 1 && image.getWidth() <= palvo::File::maxPreviewSide);
    checkFilePreview (image.getHeight() >= 1 && image.getHeight() <= palvo::File::maxPreviewSide);
    checkFilePreview (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1).getAlpha() == 0xff);

    if (image.getWidth() * image.getHeight() <= maxRoundTripPixels)
    {
        juce::MemoryOutputStream written;
        checkFilePreview (palvo::jpeg::writeImage (image, written, palvo::File::previewQuality));

        const auto again = palvo::jpeg::readImage (written.getData(), written.getDataSize(), palvo::File::maxPreviewSide);
        checkFilePreview (again.getWidth() == image.getWidth() && again.getHeight() == image.getHeight());
    }

    return 0;
}
