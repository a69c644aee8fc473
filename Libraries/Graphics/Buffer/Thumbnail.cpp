/*
 * Cuts out the centred part of an image that has the thumbnail's proportions, scales it and
 * converts the result into a target object. Both converters go through makeThumbnail, which gets
 * its crop from getThumbnailCropArea. A null result from makeThumbnail means there is no new image
 * to use, so each converter falls back to its own source.
 */
#include "Graphics/Buffer/Thumbnail.h"

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"

namespace graphics
{

juce::Rectangle<int> getThumbnailCropArea (int sourceWidth, int sourceHeight, int width, int height)
{
    // Returns before the divisions below, which a zero height would break; negative source sides
    // come back as 0.
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        return { 0, 0, juce::jmax (0, sourceWidth), juce::jmax (0, sourceHeight) };

    const float sourceRatio = (float) sourceWidth / (float) sourceHeight;
    const float ratio = (float) width / (float) height;

    if (sourceRatio > ratio)
    {
        const auto cropWidth = (int) ((float) sourceHeight * ratio);
        return { (sourceWidth - cropWidth) / 2, 0, cropWidth, sourceHeight };
    }

    if (sourceRatio < ratio)
    {
        // The cast drops the fraction: 1000 x 1000 at 320 x 180 gives 562.5, so 562 rows starting
        // at (1000 - 562) / 2 = 219.
        const auto cropHeight = (int) ((float) sourceWidth / ratio);
        return { 0, (sourceHeight - cropHeight) / 2, sourceWidth, cropHeight };
    }

    return { 0, 0, sourceWidth, sourceHeight };
}

juce::Image makeThumbnail (const juce::Image& image, int width, int height)
{
    if (image.isNull() || (image.getWidth() == width && image.getHeight() == height))
        return {};

    const auto area = getThumbnailCropArea (image.getWidth(), image.getHeight(), width, height);
    auto result = image;

    if (area != image.getBounds())
    {
        // The crop gets pixels of its own: a clipped image would keep the whole source alive.
        result = image.getClippedImage (area).createCopy();
    }

    // A crop that already has the requested size skips the resampling.
    if (result.getWidth() != width || result.getHeight() != height)
        result = result.rescaled (width, height, juce::Graphics::highResamplingQuality);

    return result;
}

void convertThumbnailTo (zek::Object& target, Color2dBuffer& buffer)
{
    const auto thumbnail = makeThumbnail (buffer.copyToJuceImage(), thumbnailWidth, thumbnailHeight);

    if (thumbnail.isValid())
        JuceImageColor2dBuffer (thumbnail).convertTo (target);
    else
        buffer.convertTo (target);
}

void convertImageThumbnailTo (zek::Object& target, const juce::Image& image)
{
    // Without this return the fallback below would wrap the null image and convert it into target.
    if (image.isNull())
        return;

    const auto thumbnail = makeThumbnail (image, thumbnailWidth, thumbnailHeight);
    JuceImageColor2dBuffer (thumbnail.isValid() ? thumbnail : image).convertTo (target);
}

} // namespace graphics
