/*
 * Derives strides, byte size and emptiness of a volume from its pixel format and three dimensions,
 * and implements the volume that owns its bytes. allocate() sets format and sizes before it sizes
 * the byte buffer, because getDataSize() is worked out from them through the virtual getters. The
 * locks compare that same derived size with the bytes really held and give null on a mismatch.
 */
#include "Graphics/Buffer/Color3dBuffer.h"

#include <limits>

namespace graphics
{

namespace
{
    // Saturates where a plain cast would wrap: a line stride of 40000 times 60000 lines is
    // 2400000000, which becomes 2147483647.
    juce::int32 clampedStride (juce::int64 stride) noexcept
    {
        return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                           (juce::int64) std::numeric_limits<juce::int32>::max(), stride);
    }
}

//==============================================================================
Color3dBuffer::Color3dBuffer() = default;
Color3dBuffer::~Color3dBuffer() = default;

int Color3dBuffer::getBytesPerPixel() const
{
    // The cap comes before the narrowing cast, so a huge value cannot turn negative.
    return (int) juce::jmin (getPixelFormat().getBytesPerPixel(), (juce::uint64) std::numeric_limits<int>::max());
}

int Color3dBuffer::getLineStride() const
{
    return clampedStride ((juce::int64) getBytesPerPixel() * (juce::int64) getWidth());
}

int Color3dBuffer::getSliceStride() const
{
    return clampedStride ((juce::int64) getLineStride() * (juce::int64) getHeight());
}

juce::uint64 Color3dBuffer::getDataSize() const
{
    // Negative dimensions count as 0 here; cast straight to unsigned, -1 would become an enormous
    // size.
    return getPixelFormat().getDataSize3d ((juce::uint64) juce::jmax (0, getWidth()), (juce::uint64) juce::jmax (0, getHeight()),
                                           (juce::uint64) juce::jmax (0, getDepth()), getLineStride(), getSliceStride());
}

bool Color3dBuffer::isEmpty() const
{
    // The strides are tested as well because subclasses may override them independently of the
    // dimensions.
    return getWidth() == 0 || getHeight() == 0 || getDepth() == 0 || getBytesPerPixel() == 0
            || getLineStride() == 0 || getSliceStride() == 0;
}

Color3dBufferClass::Color3dBufferClass()
    : CppClassOf ({ "ColorBuffer", true, { { "friendlyName", "\"3D Image\"" }, { "heightWhenUsedInParameterRow", "180" } } })
{
}

//==============================================================================
OwnedColor3dBuffer::OwnedColor3dBuffer()
{
    for (auto* member : std::initializer_list<zek::Object*> { &pixelFormat, &width, &height, &depth, &pixelBuffer })
        member->setParent (this);
}

OwnedColor3dBuffer::OwnedColor3dBuffer (const PixelFormat& format) : OwnedColor3dBuffer()
{
    // The delegated constructor has already parented the members, so only the format is left to
    // copy.
    pixelFormat.setValues (format, zek::Notify::no);
}

OwnedColor3dBuffer::~OwnedColor3dBuffer() = default;

void OwnedColor3dBuffer::allocate (const PixelFormat& format, int newWidth, int newHeight, int newDepth)
{
    jassert (newWidth >= 0 && newHeight >= 0 && newDepth >= 0); // sizes are counts of pixels

    if (&format != &pixelFormat)
        pixelFormat.setValues (format, zek::Notify::yes);

    // jassert does nothing in release builds, so negative sizes are still turned into 0 here.
    width.setValue (juce::jmax (0, newWidth));
    height.setValue (juce::jmax (0, newHeight));
    depth.setValue (juce::jmax (0, newDepth));
    // Must come last: 4 bytes per pixel at 16 × 8 × 2 gives lines of 64, slices of 512 and 1024
    // bytes in all. Until this runs, a listener told of a new size can find the bytes out of step
    // and get null from a lock.
    pixelBuffer.setSizeInBytes (getDataSize(), true);
}

void OwnedColor3dBuffer::clear (zek::Notify notify)
{
    width.setValue (0, notify);
    height.setValue (0, notify);
    depth.setValue (0, notify);
    pixelBuffer.clear (notify == zek::Notify::yes);
}

bool OwnedColor3dBuffer::isEmpty() const
{
    // Dimensions may be non-zero while no bytes have been allocated for them.
    return Color3dBuffer::isEmpty() || pixelBuffer.getSize() == 0;
}

// A lock hands out getDataSize() bytes: only while the pixel bytes are that long (sizes can be
// edited or loaded apart from the bytes).
const juce::uint8* OwnedColor3dBuffer::lockForReading()
{
    // With 1024 bytes held for a width of 16, setting width alone to 32 makes getDataSize() 2048,
    // and the lock gives null until allocate() runs again.
    return pixelBuffer.getSize() == getDataSize() ? static_cast<const juce::uint8*> (pixelBuffer.beginRead()) : nullptr;
}

bool OwnedColor3dBuffer::unlockReading (const juce::uint8* bytes)
{
    pixelBuffer.endRead (bytes);
    return true;
}

juce::uint8* OwnedColor3dBuffer::lockForReadWrite()
{
    return pixelBuffer.getSize() == getDataSize() ? static_cast<juce::uint8*> (pixelBuffer.beginWrite()) : nullptr;
}

bool OwnedColor3dBuffer::unlockReadWrite (juce::uint8* bytes)
{
    pixelBuffer.endWrite (bytes);
    return true;
}

juce::uint8* OwnedColor3dBuffer::lockForWriting()
{
    // Starts a different kind of access from lockForReadWrite(), so it must be ended by
    // endWriteTarget(), not endWrite(); hence both write-only methods are overridden together.
    return pixelBuffer.getSize() == getDataSize() ? static_cast<juce::uint8*> (pixelBuffer.beginWriteTarget()) : nullptr;
}

bool OwnedColor3dBuffer::unlockWriting (juce::uint8* bytes)
{
    pixelBuffer.endWriteTarget (bytes);
    return true;
}

OwnedColor3dBufferClass::OwnedColor3dBufferClass()
    : CppClassOf ({ "Color3dBuffer", false, {},
                    { ZEK_VARIABLE (OwnedColor3dBuffer, pixelFormat, "PixelFormat", false),
                      ZEK_VARIABLE (OwnedColor3dBuffer, width, "PositiveInteger", false),
                      ZEK_VARIABLE (OwnedColor3dBuffer, height, "PositiveInteger", false),
                      ZEK_VARIABLE (OwnedColor3dBuffer, depth, "PositiveInteger", false),
                      ZEK_VARIABLE (OwnedColor3dBuffer, pixelBuffer, "UInt8Buffer", false) } })
{
}

} // namespace graphics
