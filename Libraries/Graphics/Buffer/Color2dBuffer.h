#pragma once

#include "Graphics/Buffer/ColorBuffer.h"

#include <juce_graphics/juce_graphics.h>

namespace graphics
{

//==============================================================================
/**
    A two-dimensional colour buffer: width × height pixels whose lines are getLineStride() bytes
    apart (a line may hold more than width × bytes-per-pixel bytes). With the pixel format's flag V
    the first line in memory is the bottom line.

    Image files, video frames, screenshots and encoders produce and consume these; the GPU layer
    uploads them to textures.
*/
class Color2dBuffer : public ColorBuffer
{
public:
    Color2dBuffer();
    ~Color2dBuffer() override;

    /** The pixel format's bytes per pixel. */
    int getBytesPerPixel() const override;
    /** The pixel format's size for width, height and line stride. */
    juce::uint64 getDataSize() const override;
    /** False only when width, height, bytes per pixel and line stride are all non-zero. */
    bool isEmpty() const override;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    /** The distance in bytes between two lines; bytes per pixel × width by default. */
    virtual int getLineStride() const;

    //==============================================================================
    /** Copies the pixels into target when both have the same height (the whole data of a compressed
        format, else line by line the shorter of the two line strides), never more bytes than either
        buffer holds; then, with notify, signals a change of target. Nothing happens when either
        buffer cannot be locked. */
    void copyPixelsTo (Color2dBuffer& target, bool notify);

    /** A JUCE image of the pixels: for an 8-bit bgra buffer asked for a format other than
        SingleChannel, an image over the buffer's own bytes (no copy: drawing into it changes the
        buffer, and it is valid only while the buffer lives); otherwise copyToJuceImage(). An empty
        buffer gives a null image. */
    juce::Image toJuceImage (juce::Image::PixelFormat format);

    /** A top-down JUCE copy of the pixels: ARGB for grayScale, grayScaleAndAlpha, rgba and bgra, RGB
        for rgb and bgr. A null image for any other colour space, an empty or compressed buffer, a
        line stride shorter than a line, or a buffer that cannot be locked. */
    juce::Image copyToJuceImage();
};

/** The meta-class "Color2dBuffer": abstract, base "ColorBuffer", friendlyName "Image",
    heightWhenUsedInParameterRow 180. */
class Color2dBufferClass : public zek::CppClassOf<Color2dBuffer, Color2dBufferClass>
{
public:
    Color2dBufferClass();
};

} // namespace graphics
