#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"

namespace graphics
{

//==============================================================================
/**
    A JUCE image seen as a colour buffer, sharing the image's pixel data (no copy). Its format
    follows the image's: bgra for ARGB, bgr for RGB, grayScale otherwise, always 8-bit and
    premultiplied (flag M), as JUCE keeps its pixels.

    It holds read-write bitmap data over the pixels from construction to destruction, so its locks
    cost nothing. Writing through lockForReadWrite first gives the image pixel data of its own, so
    other images that shared the data keep their pixels.
*/
class JuceImageColor2dBuffer : public Color2dBuffer
{
public:
    /** A buffer over image's pixel data; the image must not be null. */
    explicit JuceImageColor2dBuffer (const juce::Image& image);
    ~JuceImageColor2dBuffer() override;

    /** The image whose pixels the buffer shows. */
    const juce::Image& getImage() const noexcept            { return image; }

    const PixelFormat& getPixelFormat() const override      { return pixelFormat; }
    /** The bitmap data's pixel stride. */
    int getBytesPerPixel() const override;
    int getWidth() const override                           { return image.getWidth(); }
    int getHeight() const override                          { return image.getHeight(); }
    /** The bitmap data's line stride. */
    int getLineStride() const override;

    const juce::uint8* lockForReading() override;
    /** Unshares the image's pixel data (JUCE duplicate-if-shared), then gives its first pixel. */
    juce::uint8* lockForReadWrite() override;

private:
    juce::Image image;
    std::unique_ptr<juce::Image::BitmapData> bitmap;
    PixelFormat pixelFormat;
    juce::ImagePixelData* bitmapPixelData = nullptr;

    void takeBitmapData();

    JUCE_DECLARE_NON_COPYABLE (JuceImageColor2dBuffer)
};

/** A new buffer over image; none for a null image. */
std::unique_ptr<JuceImageColor2dBuffer> createJuceImageColor2dBuffer (const juce::Image& image);

/** The meta-class "JuceImageColor2dBuffer": base "Color2dBuffer"; it creates no instance by name. */
class JuceImageColor2dBufferClass : public zek::CppClassOf<JuceImageColor2dBuffer, JuceImageColor2dBufferClass>
{
public:
    JuceImageColor2dBufferClass();
};

} // namespace graphics
