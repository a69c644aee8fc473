/*
 * Keeps an image's bytes in a buffer of its own, next to the format, line stride, width and height
 * that say how to read them. These five can be edited separately, so the methods that resize set
 * the describing values first and size the bytes from getDataSize() last. The locks test
 * isConsistent and give null when sizes and bytes disagree; otherwise they pass on the byte
 * buffer's pointer, to be returned through the unlock of the same kind. assignFrom copies from
 * another colour buffer through these locks.
 */
#include "Graphics/Buffer/OwnedColor2dBuffer.h"

#include "Zek/Core/Accessor.h"

#include <cstring>
#include <limits>

namespace graphics
{

namespace
{
    /** width × bytes per pixel, kept inside the range of a line stride. */
    juce::int32 packedOwnedLineStride (const PixelFormat& format, int width)
    {
        // The product is formed in 64 bits: a width of 600000000 at 4 bytes per pixel gives
        // 2400000000, which is more than an int32 holds and is cut to 2147483647 below. A negative
        // width counts as 0.
        const auto stride = (juce::int64) juce::jmax (0, width) * (juce::int64) format.getBytesPerPixel();
        jassert (stride <= std::numeric_limits<juce::int32>::max()); // a line this long cannot be described
        return (juce::int32) juce::jmin (stride, (juce::int64) std::numeric_limits<juce::int32>::max());
    }
}

OwnedColor2dBuffer::OwnedColor2dBuffer()
{
    // The sized constructors delegate to this one, so the members have their parent before any
    // value is set.
    for (auto* member : std::initializer_list<zek::Object*> { &pixelFormat, &lineStride, &width, &height, &pixelBuffer })
        member->setParent (this);
}

OwnedColor2dBuffer::OwnedColor2dBuffer (const PixelFormat& format, int initialWidth, int initialHeight)
    : OwnedColor2dBuffer (format, initialWidth, initialHeight, packedOwnedLineStride (format, initialWidth))
{
}

OwnedColor2dBuffer::OwnedColor2dBuffer (const PixelFormat& format, int initialWidth, int initialHeight, int initialLineStride)
    : OwnedColor2dBuffer()
{
    jassert (initialWidth >= 0 && initialHeight >= 0); // sizes are counts of pixels
    pixelFormat.setValues (format, zek::Notify::no);
    width.setValue (juce::jmax (0, initialWidth), zek::Notify::no);
    height.setValue (juce::jmax (0, initialHeight), zek::Notify::no);
    lineStride.setValue (initialLineStride, zek::Notify::no);
    // Comes last because getDataSize() has to answer for the format, sizes and stride set above.
    pixelBuffer.setSizeInBytes (getDataSize(), false);
}

OwnedColor2dBuffer::~OwnedColor2dBuffer() = default;

//==============================================================================
void OwnedColor2dBuffer::setFormatAndSize (const PixelFormat& format, int newWidth, int newHeight)
{
    jassert (newWidth >= 0 && newHeight >= 0); // sizes are counts of pixels

    // A caller that changes only the size can pass pixelFormat itself; there is then nothing to
    // copy and no format change to announce.
    if (&format != &pixelFormat)
        pixelFormat.setValues (format, zek::Notify::yes);

    // Code notified during these steps can meet new sizes beside the old bytes. While the byte
    // count differs from getDataSize(), isConsistent is false and the locks give null.
    width.setValue (juce::jmax (0, newWidth));
    height.setValue (juce::jmax (0, newHeight));
    lineStride.setValue (packedOwnedLineStride (pixelFormat, newWidth));
    pixelBuffer.setSizeInBytes (getDataSize(), true);
}

void OwnedColor2dBuffer::clear (zek::Notify notify)
{
    lineStride.setValue (0, notify);
    width.setValue (0, notify);
    height.setValue (0, notify);
    pixelBuffer.clear (notify == zek::Notify::yes);
}

bool OwnedColor2dBuffer::isConsistent() const
{
    // Negative sizes are refused here, so the cast of the width to uint64 below cannot turn -1
    // into a huge number. The stride test goes by magnitude: for lines of 16 bytes, strides of 16
    // and -16 pass and 12 fails. Widening the stride to int64 first keeps std::abs from
    // overflowing on the smallest int32.
    if (width.getValue() < 0 || height.getValue() < 0 || pixelBuffer.getSize() != getDataSize())
        return false;

    // A line stride shorter than a line would make every reader of the lines run past the bytes.
    return pixelFormat.isCompressed() || height.getValue() == 0
            || (juce::uint64) std::abs ((juce::int64) lineStride.getValue()) >= pixelFormat.getLineSize ((juce::uint64) width.getValue());
}

bool OwnedColor2dBuffer::isEmpty() const
{
    return Color2dBuffer::isEmpty() || pixelBuffer.getSize() == 0;
}

//==============================================================================
// The pixel bytes are reached only while the buffer is consistent: its sizes may have been edited
// or loaded apart from its bytes, and a lock hands out getDataSize() bytes.
const juce::uint8* OwnedColor2dBuffer::lockForReading()
{
    return isConsistent() ? static_cast<const juce::uint8*> (pixelBuffer.beginRead()) : nullptr;
}

bool OwnedColor2dBuffer::unlockReading (const juce::uint8* bytes)
{
    // No consistency test here, unlike in the lock, so bytes locked earlier can still be given
    // back after the sizes were edited in between.
    pixelBuffer.endRead (bytes);
    return true;
}

juce::uint8* OwnedColor2dBuffer::lockForReadWrite()
{
    return isConsistent() ? static_cast<juce::uint8*> (pixelBuffer.beginWrite()) : nullptr;
}

bool OwnedColor2dBuffer::unlockReadWrite (juce::uint8* bytes)
{
    pixelBuffer.endWrite (bytes);
    return true;
}

juce::uint8* OwnedColor2dBuffer::lockForWriting()
{
    return isConsistent() ? static_cast<juce::uint8*> (pixelBuffer.beginWriteTarget()) : nullptr;
}

bool OwnedColor2dBuffer::unlockWriting (juce::uint8* bytes)
{
    pixelBuffer.endWriteTarget (bytes);
    return true;
}

//==============================================================================
bool OwnedColor2dBuffer::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const Color2dBuffer*> (&source) != nullptr;
}

bool OwnedColor2dBuffer::assignFrom (const zek::Object& source)
{
    auto* sourceBuffer = dynamic_cast<const Color2dBuffer*> (&source);

    if (sourceBuffer == nullptr)
        return false;

    // Returns before the same bytes would be locked for writing and reading at once, and without
    // calling changed().
    if (sourceBuffer == this)
        return true;

    // Locking for reading leaves the source's pixels as they are; only GPU-side kinds map anything.
    auto& from = const_cast<Color2dBuffer&> (*sourceBuffer);

    {
        // The inner block ends this scope before changed() is called below.
        const zek::VolatileTransactionScope scope (*this);

        pixelFormat.setValues (from.getPixelFormat(), zek::Notify::yes);
        width.setValue (juce::jmax (0, from.getWidth()));
        height.setValue (juce::jmax (0, from.getHeight()));
        // The source's stride is kept, padding included, so both buffers lay out their lines alike
        // and one block copy is enough. Lines of 5 pixels at 3 bytes that lie 16 bytes apart stay
        // 16 apart and are not packed to 15.
        lineStride.setValue (from.getLineStride());
        pixelBuffer.setSizeInBytes (getDataSize(), true);

        // The target is locked first and the source only if that succeeded, so a refused target
        // leaves no source lock to release. If either gives null, the copy is skipped.
        auto* target = lockForWriting();
        const auto* bytes = target != nullptr ? from.lockForReading() : nullptr;

        if (bytes != nullptr)
        {
            // The smaller size bounds the copy, so a source whose getDataSize() differs cannot
            // make it run past either block.
            std::memcpy (target, bytes, (size_t) juce::jmin (getDataSize(), from.getDataSize()));
            from.unlockReading (bytes);
        }

        if (target != nullptr)
            unlockWriting (target);
    }

    changed();
    return true;
}

bool OwnedColor2dBuffer::load (zek::ObjectImporter& importer)
{
    // Each variable can load well and still not fit the others, such as a width of 10 beside the
    // bytes of an image 4 pixels wide. A failed load that leaves the buffer consistent is reported
    // as failed but not cleared.
    const bool loaded = Color2dBuffer::load (importer);

    if (isConsistent())
        return loaded;

    clear (zek::Notify::yes);
    return false;
}

//==============================================================================
OwnedColor2dBufferClass::OwnedColor2dBufferClass()
    : CppClassOf ({ "Color2dBuffer", false, {},
                    { ZEK_VARIABLE (OwnedColor2dBuffer, pixelFormat, "PixelFormat", false),
                      ZEK_VARIABLE (OwnedColor2dBuffer, lineStride, "Integer", false),
                      ZEK_VARIABLE (OwnedColor2dBuffer, width, "PositiveInteger", false),
                      ZEK_VARIABLE (OwnedColor2dBuffer, height, "PositiveInteger", false),
                      ZEK_VARIABLE (OwnedColor2dBuffer, pixelBuffer, "UInt8Buffer", false) } })
{
}

} // namespace graphics
