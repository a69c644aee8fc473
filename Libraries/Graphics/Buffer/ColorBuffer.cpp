/*
 * Chains the optional locking calls so that a subclass need only supply lockForReading() and
 * lockForReadWrite(): unlockWriting() falls back to unlockReadWrite(), then to unlockReading(),
 * which just reports success.
 */
#include "Graphics/Buffer/ColorBuffer.h"

namespace graphics
{

ColorBuffer::ColorBuffer()
{
    codec.setParent (this);
}

ColorBuffer::~ColorBuffer() = default;

bool ColorBuffer::unlockReading (const juce::uint8*)            { return true; }
bool ColorBuffer::unlockReadWrite (juce::uint8* bytes)          { return unlockReading (bytes); }
// Overriding this with a distinct lock requires overriding unlockWriting() too.
juce::uint8* ColorBuffer::lockForWriting()                      { return lockForReadWrite(); }
bool ColorBuffer::unlockWriting (juce::uint8* bytes)            { return unlockReadWrite (bytes); }

ColorBufferClass::ColorBufferClass()
    : CppClassOf ({ "NameableObject", true, {}, { ZEK_VARIABLE (ColorBuffer, codec, "String", false) } })
{
}

} // namespace graphics
