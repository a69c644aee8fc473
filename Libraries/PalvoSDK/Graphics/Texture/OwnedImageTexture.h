#pragma once

#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace graphics
{
class ColorGLPixel2dBuffer;
class GraphicsContext;
class JuceImageColor2dBuffer;
}

namespace palvo
{

//==============================================================================
/**
    A 2D sampled texture that owns its image: the JUCE image in main memory and its upload to the
    graphics card. It has no meta-class of its own: its class is that of Sampler2dTexture, so it is
    read, written, copied and compiled as one (a copy is a plain Sampler2dTexture sampling the same
    upload, which stays this texture's).

    Empty at construction; setImage gives it an image, releaseImage (or destruction) takes it away.
    Rendering thread, with the graphics context current.
*/
class OwnedImageTexture : public Sampler2dTexture
{
public:
    OwnedImageTexture();
    ~OwnedImageTexture() override;

    /** Shows image: wraps it in a colour buffer the texture owns, has context upload it into a 2D
        pixel buffer (mipmapped) and samples that. A texture that already holds an image releases it
        first. An empty image leaves the texture empty (no buffer sampled); an upload the context
        cannot make leaves the image held and no buffer sampled. */
    void setImage (graphics::GraphicsContext& context, const juce::Image& image);
    /** Stops sampling, lets the upload go, then deletes the image's colour buffer. Nothing when the
        texture holds no image. */
    void releaseImage();
    /** The held image's width and height; (0, 0) without one. */
    std::pair<int, int> getImageSize() const;

    /** The colour buffer over the held image, or null. */
    graphics::JuceImageColor2dBuffer* getImageBuffer() const noexcept    { return image.get(); }

private:
    std::unique_ptr<graphics::JuceImageColor2dBuffer> image;
    std::shared_ptr<graphics::ColorGLPixel2dBuffer> pixelBuffer;

    JUCE_DECLARE_NON_COPYABLE (OwnedImageTexture)
};

} // namespace palvo
