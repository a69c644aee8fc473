/*
 * Presents a JUCE image as a colour buffer by keeping a BitmapData open over the image's pixels.
 * The constructor derives the pixel format from the image and opens the bitmap; the strides and
 * the read lock then report its fields. lockForReadWrite is the step that may replace the pixel
 * data and reopen the bitmap, so pointers and strides fetched before it have to be fetched again.
 */
#include "Graphics/Buffer/JuceImageColor2dBuffer.h"

namespace graphics
{

namespace
{
    juce::int64 colorSpaceOfJuceFormat (juce::Image::PixelFormat format) noexcept
    {
        switch (format)
        {
            case juce::Image::ARGB:     return PixelColorSpace::bgra;
            case juce::Image::RGB:      return PixelColorSpace::bgr;
            // Single-channel images land here, and so does the UnknownFormat that a null image
            // reports.
            default:                    return PixelColorSpace::grayScale;
        }
    }
}

JuceImageColor2dBuffer::JuceImageColor2dBuffer (const juce::Image& sourceImage)
    : image (sourceImage),
      pixelFormat (colorSpaceOfJuceFormat (sourceImage.getFormat()), PixelFormat::premultipliedAlpha,
                   PixelSubSampling::none, zek::BufferComponentType::int8, PixelCompression::none)
{
    jassert (image.isValid()); // createJuceImageColor2dBuffer refuses null images
    pixelFormat.setParent (this);
    takeBitmapData();
}

JuceImageColor2dBuffer::~JuceImageColor2dBuffer() = default;

void JuceImageColor2dBuffer::takeBitmapData()
{
    // The old BitmapData is closed before the new one is opened, and the pixel data pointer is
    // recorded so that lockForReadWrite can tell when the bitmap no longer matches the image.
    bitmap.reset();
    bitmapPixelData = image.getPixelData();

    if (bitmapPixelData != nullptr)
        bitmap = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readWrite);
}

int JuceImageColor2dBuffer::getBytesPerPixel() const
{
    return bitmap != nullptr ? bitmap->pixelStride : 0;
}

int JuceImageColor2dBuffer::getLineStride() const
{
    return bitmap != nullptr ? bitmap->lineStride : 0;
}

const juce::uint8* JuceImageColor2dBuffer::lockForReading()
{
    return bitmap != nullptr ? bitmap->data : nullptr;
}

juce::uint8* JuceImageColor2dBuffer::lockForReadWrite()
{
    // With two references, say the caller's image and this one, the pixels are cloned here; with
    // one they stay where they are and the open bitmap remains in use.
    image.duplicateIfShared();

    // The bitmap data taken at construction points into the pixel data that was shared, which the
    // other images keep (and may free): it is taken again over the buffer's own pixels.
    if (image.getPixelData() != bitmapPixelData)
        takeBitmapData();

    return bitmap != nullptr ? bitmap->data : nullptr;
}

std::unique_ptr<JuceImageColor2dBuffer> createJuceImageColor2dBuffer (const juce::Image& image)
{
    if (image.isNull())
        return {};

    return std::make_unique<JuceImageColor2dBuffer> (image);
}

JuceImageColor2dBufferClass::JuceImageColor2dBufferClass()
    : CppClassOf ({ "Color2dBuffer", true })
{
}

} // namespace graphics
