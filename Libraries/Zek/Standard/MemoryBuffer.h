#pragma once

#include "Zek/Core/StateBuffer.h"
#include "Zek/Standard/ResizableBuffer.h"

namespace zek
{

//==============================================================================
/**
    A resizable buffer held in memory: a block of storage (its capacity) of which the first bytes
    are in use (its size). The storage grows when needed and never shrinks when the size decreases;
    clearing keeps it.

    It is saved as one entry "buffer" holding the used bytes as a buffer value (an empty buffer has
    no entry), so that large data never passes through text.

    Sizes are limited to maxSizeInBytes: a request beyond it, or one the memory cannot satisfy, is
    refused and leaves the buffer as it was.
*/
class MemoryBuffer : public ResizableBuffer
{
public:
    MemoryBuffer() = default;
    ~MemoryBuffer() override = default;

    /** The largest size and capacity a memory buffer accepts (1 Tb). */
    static constexpr juce::uint64 maxSizeInBytes = (juce::uint64) 1 << 40;

    //==============================================================================
    /** The used size in bytes. */
    juce::uint64 getSize() const override               { return usedSize; }
    const void* beginRead() const override              { return storage.getData(); }
    /** The bytes to write to: shared bytes are copied first (see shareBytes); null when that copy
        cannot be had. */
    void* beginWrite() override                         { return getWritableStorage(); }
    void clear (bool notify) override;

    /** The number of bytes of storage. */
    juce::uint64 getCapacity() const noexcept           { return storage.getSize(); }

    /** Sets the used size to n bytes. Growing makes the bytes between the old and the new size zero
        (reallocating to exactly n bytes when the capacity is smaller); shrinking keeps the
        capacity. With notify, one change when the size changed. False, with nothing changed, when
        n exceeds maxSizeInBytes or the memory cannot be had. */
    bool setSizeInBytes (juce::uint64 n, bool notify);

    /** Grows the used size by n bytes that are left uninitialised and returns the first of them.
        The storage, when too small, grows to the greater of 16 bytes and 1.5 times the needed size.
        No change is signalled. Null, with nothing changed, when the size would exceed
        maxSizeInBytes or the memory cannot be had (and for n = 0 on a buffer without storage). */
    void* appendUninitialised (juce::uint64 n);

    /** Grows the storage to at least n bytes (without clearing, without changing the used size).
        False when n exceeds maxSizeInBytes or the memory cannot be had. */
    bool reserveBytes (juce::uint64 n);

    /** Shares the bytes (without copying them) with the States exported from now on, so that an
        export, and a network frame written from one, costs no copy of them, and a frame still being
        sent keeps them whatever becomes of the buffer. The next change first copies them (a frame
        may still be reading them). False when the bytes could not be shared. */
    bool shareBytes();
    /** True while the bytes are shared. */
    bool areBytesShared() const noexcept                { return storage.isShared(); }
    /** The used bytes, shared (see shareBytes) with whoever keeps the result, which may read them on
        any thread for as long as it keeps them, whatever becomes of this buffer. Empty for an empty
        buffer or when the bytes could not be shared. */
    StateBuffer shareUsedBytes();
    /** Takes all of bytes (emptied) as the used bytes without copying owned or shared ones, and
        shares them (see shareBytes); with notify, one change. For bytes read or made elsewhere, on
        another thread for instance, and handed over whole. False, with nothing changed, when they
        exceed maxSizeInBytes or cannot be shared. */
    bool takeBytes (StateBuffer& bytes, bool notify);

    //==============================================================================
    /** The generic export, then the entry "buffer" with the used bytes when there is an element
        (shared with the State while the bytes are shared, else copied). */
    void exportTo (ObjectExporter& exporter) const override;
    /** "buffer" takes the bytes of a buffer value when they differ (one change); "name" is ignored;
        anything else is handled generically. */
    bool loadVariable (ObjectImporter& importer, const juce::String& name) override;

protected:
    /** The storage's bytes to write to (copied first when shared); null without storage or when
        that copy cannot be had. */
    void* getWritableStorage() noexcept                 { return storage.makeOwn() ? storage.getData() : nullptr; }

    StateBuffer storage;
    juce::uint64 usedSize = 0;

private:
    bool loadBufferValue (ObjectImporter& importer);
};

//==============================================================================
/** The meta-class "MemoryBuffer": abstract, base "ResizableBuffer". */
class MemoryBufferClass : public CppClassOf<MemoryBuffer, MemoryBufferClass>
{
public:
    MemoryBufferClass();
};

} // namespace zek
