#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTextureSet.h"

#include <memory>

namespace graphics { class GraphicsContext; }

namespace palvo
{

//==============================================================================
/**
    What a video input decodes its frames with: two decoder sets built for one graphics context, pixel
    format and frame size (set A takes a progressive frame, or the odd field of an interlaced one, set
    B the even field), and the deinterlacing texture whose fields point at the two decoders.

    Owned by its Pixel2dBufferVideoInputDevice while the device is open; everything in it lives on the
    rendering thread.
*/
class VideoInputFrameAcquisition
{
public:
    /** Builds both decoder sets for context (may be null: nothing is uploaded then), format and
        width × height, and the deinterlacing texture. */
    VideoInputFrameAcquisition (graphics::GraphicsContext* context, const graphics::PixelFormat& format, int width, int height);
    ~VideoInputFrameAcquisition();

    /** When format differs from the stored one or the size changed: stores them and builds both
        decoder sets again (returns true); otherwise nothing changes (false). */
    bool update (const graphics::PixelFormat& format, int width, int height);

    graphics::GraphicsContext* getGraphicsContext() const noexcept     { return context; }
    const graphics::PixelFormat& getPixelFormat() const noexcept        { return pixelFormat; }
    int getWidth() const noexcept                                       { return width; }
    int getHeight() const noexcept                                      { return height; }

    DecoderTextureSet& getDecoderSetA() const noexcept                  { return *setA; }
    DecoderTextureSet& getDecoderSetB() const noexcept                  { return *setB; }
    BlendFieldsDeinterlacedTexture& getDeinterlacer() const noexcept    { return *deinterlacer; }

private:
    graphics::GraphicsContext* context;
    graphics::PixelFormat pixelFormat;
    int width, height;
    std::unique_ptr<DecoderTextureSet> setA, setB;
    std::unique_ptr<BlendFieldsDeinterlacedTexture> deinterlacer;

    void buildDecoderSets();

    JUCE_DECLARE_NON_COPYABLE (VideoInputFrameAcquisition)
};

} // namespace palvo
