#pragma once

// For the pipeline's pixel tests: a texture read back the way outputs read their frames, through a
// frame downloader (8-bit straight rgba, top line first), and the pixels of a picture counted
// against the colour each rectangle of it should show.

#include "PalvoSDK/Type/FrameDownloader.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Type/PixelFormat.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

namespace palvo::pipelinetest
{

using ReadbackPixel = std::array<juce::uint8, 4>;

/** A picture read back: width × height pixels (red, green, blue, alpha), the top line first. */
struct ReadbackPicture
{
    int width = 0, height = 0;
    std::vector<ReadbackPixel> pixels;

    bool isEmpty() const noexcept                           { return pixels.empty(); }
    const ReadbackPixel& at (int x, int y) const            { return pixels[(size_t) y * (size_t) width + (size_t) x]; }
};

/** texture (an SDK texture or a 2D pixel buffer of context, its values encoded with textureGamma)
    read back at width × height through a frame downloader configured at that gamma (so the values
    come back as the texture holds them), synchronously, then released. Empty when nothing came
    back. Rendering thread, with a native context of context current, the SDK's encoder maker
    installed and a rendering service current whose standard resources the encoders draw with. */
inline ReadbackPicture downloadPicture (graphics::GraphicsContext& context, zek::Object& texture, double textureGamma,
                                        int width, int height)
{
    const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                      zek::BufferComponentType::uint8);
    FrameDownloader downloader;
    downloader.setSources (&texture, &context);
    ReadbackPicture picture;

    if (! downloader.configure (rgba, width, height, textureGamma, FrameDownloader::Mipmaps::no))
        return picture;

    const auto buffers = downloader.encodeAndDownload (&texture, textureGamma, FrameDownloader::Delivery::synchronous);

    if (buffers.size() == 1 && buffers.front() != nullptr && buffers.front()->getWidth() == width
        && buffers.front()->getHeight() == height)
    {
        auto& buffer = *buffers.front();

        if (const auto* bytes = buffer.lockForReading())
        {
            picture.width = width;
            picture.height = height;
            picture.pixels.resize ((size_t) width * (size_t) height);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto* pixel = bytes + (size_t) y * (size_t) buffer.getLineStride() + (size_t) x * 4;
                    std::copy (pixel, pixel + 4, picture.pixels[(size_t) y * (size_t) width + (size_t) x].begin());
                }

            buffer.unlockReading (bytes);
        }
    }

    downloader.release();
    return picture;
}

/** The pixels of picture that are not within tolerance of the colour expected of them: expected
    (x, y) gives the colour of each pixel. count is how many; first tells the first one. */
struct ReadbackMismatches
{
    int count = 0;
    juce::String first;
};

inline ReadbackMismatches countMismatches (const ReadbackPicture& picture, const std::function<ReadbackPixel (int, int)>& expected,
                                           int tolerance = 1)
{
    ReadbackMismatches mismatches;

    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const auto& pixel = picture.at (x, y);
            const auto wanted = expected (x, y);

            for (size_t channel = 0; channel < 4; ++channel)
                if (std::abs ((int) pixel[channel] - (int) wanted[channel]) > tolerance)
                {
                    if (mismatches.count++ == 0)
                        mismatches.first << "(" << x << ", " << y << ") is " << (int) pixel[0] << " " << (int) pixel[1] << " "
                                         << (int) pixel[2] << " " << (int) pixel[3] << ", not " << (int) wanted[0] << " "
                                         << (int) wanted[1] << " " << (int) wanted[2] << " " << (int) wanted[3];
                    break;
                }
        }

    return mismatches;
}

} // namespace palvo::pipelinetest
