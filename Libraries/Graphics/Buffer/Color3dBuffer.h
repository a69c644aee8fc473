#pragma once

#include "Graphics/Buffer/ColorBuffer.h"
#include "Zek/Standard/VectorBuffer.h"

namespace graphics
{

//==============================================================================
/**
    A three-dimensional colour buffer: depth slices of width × height pixels, lines getLineStride()
    bytes apart and slices getSliceStride() bytes apart. Volume textures are uploaded from these.
*/
class Color3dBuffer : public ColorBuffer
{
public:
    Color3dBuffer();
    ~Color3dBuffer() override;

    /** The pixel format's bytes per pixel. */
    int getBytesPerPixel() const override;
    /** 0 for a compressed format, else depth × |slice stride|. */
    juce::uint64 getDataSize() const override;
    /** True when width, height, depth, bytes per pixel, line or slice stride is 0. */
    bool isEmpty() const override;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual int getDepth() const = 0;
    /** Bytes per pixel × width by default. */
    virtual int getLineStride() const;
    /** Line stride × height by default. */
    virtual int getSliceStride() const;
};

/** The meta-class "Color3dBuffer": abstract, base "ColorBuffer", friendlyName "3D Image",
    heightWhenUsedInParameterRow 180. */
class Color3dBufferClass : public zek::CppClassOf<Color3dBuffer, Color3dBufferClass>
{
public:
    Color3dBufferClass();
};

//==============================================================================
/**
    A volume held in a byte buffer of its own: its pixel format, width, height, depth and pixel bytes
    are variables it owns. Lines and slices are packed. Locks are those of the pixel byte buffer.
*/
class OwnedColor3dBuffer : public Color3dBuffer
{
public:
    /** The all-zero format, no pixels. */
    OwnedColor3dBuffer();
    /** A copy of format, no pixels. */
    explicit OwnedColor3dBuffer (const PixelFormat& format);
    ~OwnedColor3dBuffer() override;

    PixelFormat pixelFormat;
    zek::PositiveInteger width, height, depth;
    zek::UInt8Buffer pixelBuffer;

    /** Takes format (unless it is this buffer's own), then the sizes (each notified when it differs),
        then sizes the pixel bytes to getDataSize() (notified). */
    void allocate (const PixelFormat& format, int newWidth, int newHeight, int newDepth);
    /** No pixels: sizes 0 and no pixel bytes, notified or not. The format stays. */
    void clear (zek::Notify notify);

    //==============================================================================
    const PixelFormat& getPixelFormat() const override          { return pixelFormat; }
    /** Also true when there are no pixel bytes. */
    bool isEmpty() const override;
    int getWidth() const override                               { return width.getValue(); }
    int getHeight() const override                              { return height.getValue(); }
    int getDepth() const override                               { return depth.getValue(); }

    const juce::uint8* lockForReading() override;
    bool unlockReading (const juce::uint8* bytes) override;
    juce::uint8* lockForReadWrite() override;
    bool unlockReadWrite (juce::uint8* bytes) override;
    juce::uint8* lockForWriting() override;
    bool unlockWriting (juce::uint8* bytes) override;
};

/** The meta-class "OwnedColor3dBuffer": base "Color3dBuffer", variables pixelFormat, width, height,
    depth and pixelBuffer. */
class OwnedColor3dBufferClass : public zek::CppClassOf<OwnedColor3dBuffer, OwnedColor3dBufferClass>
{
public:
    OwnedColor3dBufferClass();
};

} // namespace graphics
