#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Zek/Standard/VectorBuffer.h"

namespace graphics
{

//==============================================================================
/**
    A colour buffer held in a byte buffer of its own. Its five members are variables it owns: the
    pixel format, the line stride, the width, the height and the pixel bytes.

    The buffer is consistent when its pixel bytes are exactly getDataSize() long and a line stride
    holds a line of pixels: the sized constructors, setFormatAndSize and assignFrom keep it so, and a
    load that is not is emptied and fails. Locks are those of the pixel byte buffer (no lock of its
    own).
*/
class OwnedColor2dBuffer : public Color2dBuffer
{
public:
    /** The all-zero format, no pixels. */
    OwnedColor2dBuffer();
    /** width × height zero pixels of format, lines packed (line stride = width × bytes per pixel). */
    OwnedColor2dBuffer (const PixelFormat& format, int width, int height);
    /** width × height zero pixels of format, lines lineStride bytes apart. */
    OwnedColor2dBuffer (const PixelFormat& format, int width, int height, int lineStride);
    ~OwnedColor2dBuffer() override;

    PixelFormat pixelFormat;
    zek::Integer lineStride;
    zek::PositiveInteger width, height;
    zek::UInt8Buffer pixelBuffer;

    //==============================================================================
    /** Takes format (unless it is this buffer's own), width, height and a packed line stride, each
        notified, then sizes the pixel bytes to getDataSize() (zero-filled, notified). */
    void setFormatAndSize (const PixelFormat& format, int newWidth, int newHeight);
    /** No pixels: line stride, width and height 0, pixel bytes emptied, notified or not. The format stays. */
    void clear (zek::Notify notify);
    /** True when the pixel bytes are exactly getDataSize() long and, for an uncompressed format, a
        line stride holds width pixels. */
    bool isConsistent() const;

    //==============================================================================
    const PixelFormat& getPixelFormat() const override          { return pixelFormat; }
    /** Also true when there are no pixel bytes. */
    bool isEmpty() const override;
    int getWidth() const override                               { return width.getValue(); }
    int getHeight() const override                              { return height.getValue(); }
    int getLineStride() const override                          { return lineStride.getValue(); }

    const juce::uint8* lockForReading() override;
    bool unlockReading (const juce::uint8* bytes) override;
    juce::uint8* lockForReadWrite() override;
    bool unlockReadWrite (juce::uint8* bytes) override;
    juce::uint8* lockForWriting() override;
    bool unlockWriting (juce::uint8* bytes) override;

    //==============================================================================
    /** True for any Color2dBuffer. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a Color2dBuffer: its format, size, line stride and pixel bytes, in one unrecorded change
        scope, then one change of this buffer as a whole. False, with nothing changed, otherwise. */
    bool assignFrom (const zek::Object& source) override;
    /** The object model's load, then the consistency check: an inconsistent buffer is cleared
        (notified) and the load fails. */
    bool load (zek::ObjectImporter& importer) override;
};

/** The meta-class "OwnedColor2dBuffer": base "Color2dBuffer", variables pixelFormat, lineStride,
    width, height and pixelBuffer. */
class OwnedColor2dBufferClass : public zek::CppClassOf<OwnedColor2dBuffer, OwnedColor2dBufferClass>
{
public:
    OwnedColor2dBufferClass();
};

} // namespace graphics
