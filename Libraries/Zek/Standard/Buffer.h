#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    A block of raw bytes that can be read, written, compared and copied: vertex and index data,
    timing curves, received files. How the bytes are held is up to the subclass; access goes through
    beginRead/endRead and beginWrite/endWrite so that a subclass may map or lock its storage for the
    duration of an access.

    Like every object, a buffer is used by one thread at a time.
*/
class Buffer : public Object
{
public:
    Buffer() noexcept = default;
    ~Buffer() override = default;

    //==============================================================================
    /** The size in bytes. */
    virtual juce::uint64 getSize() const = 0;
    /** The bytes for reading (may be null when the buffer is empty); close with endRead. */
    virtual const void* beginRead() const = 0;
    /** Ends an access opened by beginRead; does nothing by default. */
    virtual void endRead (const void* /*bytes*/) const {}
    /** The bytes for writing (may be null when the buffer is empty); close with endWrite. */
    virtual void* beginWrite() = 0;
    /** Ends an access opened by beginWrite; does nothing by default. */
    virtual void endWrite (void* /*bytes*/) {}
    /** The bytes for writing when this buffer is the target of a copy; beginWrite by default. */
    virtual void* beginWriteTarget()                { return beginWrite(); }
    /** Ends an access opened by beginWriteTarget; endWrite by default. */
    virtual void endWriteTarget (void* bytes)       { endWrite (bytes); }

    /** True for the same object, or for two buffers of the same size holding the same bytes (two
        empty buffers are equal). The classes are not compared. */
    virtual bool contentEquals (const Buffer& other) const;

    /** Copies length bytes from sourceOffset of this buffer to targetOffset of target (which may be
        this buffer: overlapping ranges are handled), then, with notify, signals a change of the
        target. Nothing happens for a length of 0. A range that does not lie inside its buffer is
        refused: nothing is copied and the result is false. */
    virtual bool copyBytesTo (Buffer& target, juce::uint64 sourceOffset, juce::uint64 targetOffset,
                              juce::uint64 length, bool notify) const;

    /** Copies every byte of this buffer to the start of target (nothing when target is this buffer).
        False, with nothing copied, when target is smaller than this buffer. */
    bool copyAllTo (Buffer& target, bool notify) const;

    //==============================================================================
    /** The generic copy (the class), then copyAllTo (target, true). False for a target that is not a
        buffer or that is too small to take the bytes. */
    bool copyTo (Object& target) const override;
    /** Same class and contentEquals. */
    bool equals (const Object& other) const override;
};

//==============================================================================
/** The meta-class "Buffer": abstract, base "Object". */
class BufferClass : public CppClassOf<Buffer, BufferClass>
{
public:
    BufferClass();
};

} // namespace zek
