#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"

#include <memory>
#include <optional>
#include <vector>

namespace graphics
{
class Color2dBuffer;
class ColorGLPixel2dBuffer;
class GraphicsContext;
}

namespace palvo
{

//==============================================================================
/**
    The decoder texture of one pixel format and frame size, with its sampler inputs in the order of
    the frame's buffers: a video input keeps two (one per field of an interlaced frame) and binds
    the buffers of each received frame to them.

    The decoder is chosen by the format (chooseDecoderClass) and given the frame's width and height,
    the format's colour matrix, the format itself, its value scale (the alpha scale: 64 for
    yuvAItu601Scale64, else 1) and the alpha interpreter that suits the format. Binding uploads each colour buffer into a texture of the context
    (made on the first bind, updated afterwards) that the sampler input points at.

    Owns the decoder and the uploaded textures; destroying the set destroys them. Rendering thread,
    with a native context of the graphics context current when binding.
*/
class DecoderTextureSet
{
public:
    /** Builds the decoder for format at width × height; context may be null (nothing is uploaded
        then: the samplers stay empty). The format is copied. */
    DecoderTextureSet (graphics::GraphicsContext* context, const graphics::PixelFormat& format, int width, int height);
    ~DecoderTextureSet();

    /** The registered name of the decoder class for format: with the planar flag
        "Planar3dToTexture" for 3 components, "Planar4dToTexture" for 4, else "ApplyColorMatrix";
        without it, by subsampling: yuyv422 "MuxedYUYV422ToTexture", uyvy422 "MuxedUYVY422ToTexture",
        uyvy422rgba "MuxedUYVY422RGBAToTexture", yuv420 "ApplyColorMatrix"; no subsampling:
        "YCoCgToTexture" for the yCoCg colour space, else "ApplyColorMatrix". */
    static const char* chooseDecoderClass (const graphics::PixelFormat& format);

    /** Gives the frame's buffers to the decoder: without gammaOverride sets `ignoreGamma`, with one
        sets `frameGamma` to it (and clears `ignoreGamma`); buffer i goes to sampler input i for i
        below the smaller count. Null buffers leave their input empty. The decoder texture, or null
        when none was built. */
    DecoderTexture* bind (const std::vector<graphics::Color2dBuffer*>& buffers, std::optional<double> gammaOverride);

    /** The decoder texture (null when none could be built). */
    DecoderTexture* getDecoderTexture() const noexcept         { return decoder.get(); }
    /** The decoder's sampler inputs, in order (empty without a decoder). */
    const std::vector<graphics::Sampler2d*>& getSamplerInputs() const noexcept  { return samplers; }

    const graphics::PixelFormat& getPixelFormat() const noexcept    { return pixelFormat; }
    int getWidth() const noexcept                                   { return width; }
    int getHeight() const noexcept                                  { return height; }

private:
    graphics::GraphicsContext* context;
    graphics::PixelFormat pixelFormat;
    int width, height;
    std::unique_ptr<DecoderTexture> decoder;
    std::vector<graphics::Sampler2d*> samplers;
    std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> uploads;

    JUCE_DECLARE_NON_COPYABLE (DecoderTextureSet)
};

} // namespace palvo
