#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zek
{
class Object;
}

namespace graphics
{

class Color2dBuffer;

/** The size of the thumbnails the system shows and stores. */
constexpr int thumbnailWidth = 320;
constexpr int thumbnailHeight = 180;

/** The part of a sourceWidth × sourceHeight image that a width × height thumbnail shows: the whole
    height of a source wider than the thumbnail's ratio (centred horizontally), the whole width of a
    taller one (centred vertically), the whole image for equal ratios. Ratios are compared in single
    precision. */
juce::Rectangle<int> getThumbnailCropArea (int sourceWidth, int sourceHeight, int width, int height);

/** image cropped to the thumbnail's ratio (getThumbnailCropArea) and rescaled to width × height
    with high resampling quality. A null image when image already has exactly that size: the caller
    then uses image itself. */
juce::Image makeThumbnail (const juce::Image& image, int width, int height);

/** Converts a thumbnail of buffer into target (through the object model's conversions); buffer
    itself when it already has the thumbnail's size. */
void convertThumbnailTo (zek::Object& target, Color2dBuffer& buffer);

/** Converts a thumbnail of image into target; image itself when it already has the thumbnail's
    size. A null image converts nothing. */
void convertImageThumbnailTo (zek::Object& target, const juce::Image& image);

} // namespace graphics
