#include "PalvoSDK/Graphics/Texture/OwnedImageTexture.h"

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"

namespace palvo
{

OwnedImageTexture::OwnedImageTexture()
{
    setClass (Sampler2dTexture::getStaticClass());
}

OwnedImageTexture::~OwnedImageTexture()
{
    releaseImage();
}

void OwnedImageTexture::setImage (graphics::GraphicsContext& context, const juce::Image& newImage)
{
    // Replacing an image without releasing the first would leave its upload sampled while its
    // colour buffer, the upload's source, goes.
    releaseImage();

    image = graphics::createJuceImageColor2dBuffer (newImage);

    if (image == nullptr)
        return;

    pixelBuffer = context.createPixel2dBuffer ({ image.get() }, 1);
    setPixelBuffer (pixelBuffer.get());
}

void OwnedImageTexture::releaseImage()
{
    if (image == nullptr && pixelBuffer == nullptr)
        return;

    setPixelBuffer (nullptr);
    pixelBuffer.reset();
    image.reset();
}

std::pair<int, int> OwnedImageTexture::getImageSize() const
{
    if (image == nullptr)
        return { 0, 0 };

    return { image->getWidth(), image->getHeight() };
}

} // namespace palvo
