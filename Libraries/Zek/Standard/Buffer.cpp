#include "Zek/Standard/Buffer.h"

#include <cstring>

namespace zek
{

namespace
{
    // True when [offset, offset + length) lies inside a block of size bytes, without letting the
    // sum wrap around.
    bool rangeFits (juce::uint64 offset, juce::uint64 length, juce::uint64 size) noexcept
    {
        return offset <= size && length <= size - offset;
    }
}

//==============================================================================
bool Buffer::contentEquals (const Buffer& other) const
{
    if (&other == this)
        return true;

    const auto size = getSize();

    if (size != other.getSize())
        return false;

    if (size == 0)
        return true;

    auto* mine = beginRead();
    auto* theirs = other.beginRead();
    bool same = false;

    if (mine != nullptr && theirs != nullptr && size <= (juce::uint64) std::numeric_limits<size_t>::max())
        same = mine == theirs || std::memcmp (mine, theirs, (size_t) size) == 0;

    other.endRead (theirs);
    endRead (mine);
    return same;
}

bool Buffer::copyBytesTo (Buffer& target, juce::uint64 sourceOffset, juce::uint64 targetOffset,
                          juce::uint64 length, bool notify) const
{
    if (length == 0)
        return true;

    // Callers are meant to keep both ranges inside their buffers; a range that does not fit is
    // refused rather than trusted, since writing past the target would corrupt memory.
    if (! rangeFits (sourceOffset, length, getSize()) || ! rangeFits (targetOffset, length, target.getSize())
         || length > (juce::uint64) std::numeric_limits<size_t>::max())
        return false;

    auto* source = static_cast<const char*> (beginRead());
    auto* destination = static_cast<char*> (target.beginWriteTarget());
    const bool ok = source != nullptr && destination != nullptr;

    // memmove: a buffer may copy a range of itself onto an overlapping range.
    if (ok)
        std::memmove (destination + targetOffset, source + sourceOffset, (size_t) length);

    target.endWriteTarget (destination);
    endRead (source);

    if (ok && notify)
        target.changed();

    return ok;
}

bool Buffer::copyAllTo (Buffer& target, bool notify) const
{
    if (&target == this)
        return true;

    return copyBytesTo (target, 0, 0, getSize(), notify);
}

//==============================================================================
bool Buffer::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* targetBuffer = dynamic_cast<Buffer*> (&target);

    if (targetBuffer == nullptr)
        return false;

    Object::copyTo (target);
    return copyAllTo (*targetBuffer, true);
}

bool Buffer::equals (const Object& other) const
{
    if (&other == this)
        return true;

    auto* otherBuffer = dynamic_cast<const Buffer*> (&other);
    return otherBuffer != nullptr && Object::equals (other) && contentEquals (*otherBuffer);
}

//==============================================================================
BufferClass::BufferClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace zek
