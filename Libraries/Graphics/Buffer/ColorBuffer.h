#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "Zek/Atomic/NameableObject.h"

namespace graphics
{

//==============================================================================
/**
    A block of pixels laid out as its PixelFormat says, whose bytes are reached by locking them: for
    reading, for reading and writing, or for writing only (the old contents need not be read).

    Every lock is paired with the matching unlock by its user, which receives the pointer the lock
    returned. A lock gives null when the bytes cannot be had. The in-memory kinds take no lock of
    their own; GPU-side kinds map their storage for the duration of a lock. Like every object, a
    colour buffer is used by one thread at a time.
*/
class ColorBuffer : public zek::NameableObject
{
public:
    ColorBuffer();
    ~ColorBuffer() override;

    /** The codec the image came from or is meant for; nothing here reads it. */
    zek::StringObject codec;

    //==============================================================================
    virtual const PixelFormat& getPixelFormat() const = 0;
    virtual int getBytesPerPixel() const = 0;
    /** The number of pixel bytes a lock reaches. */
    virtual juce::uint64 getDataSize() const = 0;
    /** True when the buffer has no pixels. */
    virtual bool isEmpty() const = 0;

    /** The first byte, for reading; null when the bytes cannot be had. */
    virtual const juce::uint8* lockForReading() = 0;
    /** Ends a lockForReading; true by default. */
    virtual bool unlockReading (const juce::uint8* bytes);
    /** The first byte, for reading and writing; null when the bytes cannot be had. */
    virtual juce::uint8* lockForReadWrite() = 0;
    /** Ends a lockForReadWrite; unlockReading by default. */
    virtual bool unlockReadWrite (juce::uint8* bytes);
    /** The first byte, for writing only; lockForReadWrite by default. */
    virtual juce::uint8* lockForWriting();
    /** Ends a lockForWriting; unlockReadWrite by default. */
    virtual bool unlockWriting (juce::uint8* bytes);
};

/** The meta-class "ColorBuffer": abstract, base "NameableObject", variable codec. */
class ColorBufferClass : public zek::CppClassOf<ColorBuffer, ColorBufferClass>
{
public:
    ColorBufferClass();
};

} // namespace graphics
