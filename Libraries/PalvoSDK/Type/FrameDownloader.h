#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"

#include <vector>

namespace graphics
{
class GraphicsContext;
class Pixel2dBuffer;
}

namespace palvo
{

//==============================================================================
/**
    Reads textures of a graphics context back into colour buffers of one pixel format, size and
    gamma: the texture's level 0 is read as it is stored, resampled to the size, its colours taken from
    the texture's gamma to the downloader's, and written in the format.

    Formats written: 8-bit rgba, bgra, rgbx, bgrx, rgb and bgr, their lines bottom-up with flag V,
    their colours premultiplied by alpha with flag M. Textures read: those whose own format a colour
    buffer turns into an image (8-bit grey, grey and alpha, rgb, bgr, rgba, bgra).

    Used on the thread that renders with the context, while a native context of the context is
    current there.
*/
class FrameDownloader
{
public:
    FrameDownloader (graphics::GraphicsContext& context, const graphics::PixelFormat& format,
                     int width, int height, double gamma);

    /** Reads texture back, its values encoded with textureGamma. The buffers that came back (one for
        these packed formats), owned by the downloader and valid until the next download; none when
        the texture cannot be read or the format written. */
    std::vector<graphics::Color2dBuffer*> download (graphics::Pixel2dBuffer& texture, double textureGamma);

    const graphics::PixelFormat& getPixelFormat() const noexcept    { return format; }
    int getWidth() const noexcept                                   { return width; }
    int getHeight() const noexcept                                  { return height; }
    double getGamma() const noexcept                                { return gamma; }
    graphics::GraphicsContext& getGraphicsContext() const noexcept  { return context; }

private:
    graphics::GraphicsContext& context;
    graphics::PixelFormat format;
    const int width, height;
    const double gamma;
    graphics::OwnedColor2dBuffer output;

    JUCE_DECLARE_NON_COPYABLE (FrameDownloader)
};

/** texture read back as a JUCE image of width × height (truncated) at gamma 2.2: RGB when opaque,
    else premultiplied ARGB. A null image when not exactly one buffer came back. */
juce::Image downloadTextureImage (graphics::GraphicsContext& context, graphics::Pixel2dBuffer& texture,
                                  double textureGamma, float width, float height, bool opaque);

/** A top-down JUCE copy of buffer, as Color2dBuffer::copyToJuceImage, for rgbx and bgrx too (RGB).
    A null image for what neither reads. */
juce::Image colourBufferToImage (graphics::Color2dBuffer& buffer);

} // namespace palvo
