// Feeds arbitrary bytes to the test plug-in's image reader (PNG through libpng, GIF through its own
// decoder), as an image file of a media folder may hold anything. It traps when:
// - an image is decoded that is empty, larger than the bound, or not premultiplied 8-bit bgra with
//   its bytes exactly its size;
// - a decoded pixel has a colour component above its alpha (premultiplied colours never do);
// - a refusal comes without a reason.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Tests/TestPlugin/PluginTestImageFileFormat.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxImageFuzzInput = 1 << 20;
    constexpr juce::int64 maxImageFuzzPixels = 1 << 20;

    void checkImageDecoding (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxImageFuzzInput)
        return 0;

    palvo::fuzz::initialiseSdkObjectModelOnce();

    juce::String error;
    auto buffer = palvotestplugin::decodePluginTestImage (data, size, maxImageFuzzPixels, error);

    if (buffer == nullptr)
    {
        checkImageDecoding (error.isNotEmpty());
        return 0;
    }

    const auto width = buffer->getWidth();
    const auto height = buffer->getHeight();
    checkImageDecoding (width >= 1 && height >= 1 && (juce::int64) width * height <= maxImageFuzzPixels);
    checkImageDecoding (buffer->getPixelFormat().equals (palvotestplugin::getPluginTestImagePixelFormat()));
    checkImageDecoding (buffer->getDataSize() == (juce::uint64) width * (juce::uint64) height * 4);

    const auto* pixels = buffer->lockForReading();
    checkImageDecoding (pixels != nullptr);

    for (juce::int64 i = 0; i < (juce::int64) width * height; ++i, pixels += 4)
        checkImageDecoding (pixels[0] <= pixels[3] && pixels[1] <= pixels[3] && pixels[2] <= pixels[3]);

    return 0;
}
