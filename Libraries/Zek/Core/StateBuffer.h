#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zek
{

//==============================================================================
/**
    The byte block of a buffer State. When ownsData is true the buffer allocated its bytes and frees
    them; otherwise it refers to bytes that somebody else keeps alive. An empty buffer owns nothing.
    A shared buffer (see share) refers to bytes that it keeps alive together with every copy of it:
    copying it copies no byte, and the bytes go with the last holder. Not synchronised: used by one
    thread at a time, like the State that holds it (the holders of shared bytes may live on several
    threads: the bytes are only read while shared).
*/
class StateBuffer
{
public:
    /** The holder of shared bytes: frees them with the last reference. */
    struct SharedBytes
    {
        explicit SharedBytes (void* block) noexcept : data (block) {}
        ~SharedBytes();
        SharedBytes (const SharedBytes&) = delete;
        SharedBytes& operator= (const SharedBytes&) = delete;

        void* data;
    };

    StateBuffer() noexcept = default;
    /** With copy, the bytes are copied into a new owned block; without it the buffer refers to them. */
    StateBuffer (juce::uint64 size, const void* data, bool copy);
    /** The first size bytes at data, which holder keeps alive (data lies inside holder's block). */
    StateBuffer (std::shared_ptr<SharedBytes> holder, juce::uint64 size, const void* data);
    /** Copies the bytes into a new owned block when other owns its bytes; shares shared bytes;
        copies the reference otherwise. */
    StateBuffer (const StateBuffer& other);
    StateBuffer& operator= (const StateBuffer& other);
    ~StateBuffer();

    /** Frees owned bytes, then takes (size, data, copy) as construction does. */
    void assign (juce::uint64 size, const void* data, bool copy);
    /** Frees owned bytes and allocates an owned uninitialised block; returns it (null when size is 0
        or the allocation fails, in which case the buffer is empty). */
    void* allocate (juce::uint64 size);
    /** Resizes into a new owned block keeping the first bytes; fills the added bytes with zeros when asked. */
    void* setSize (juce::uint64 newSize, bool zeroNewBytes);
    /** Frees owned bytes; size 0, no data, not owning. */
    void clear() noexcept;
    /** Hands the block to target (an owning source stops owning it; a referring source's bytes are copied). */
    void moveTo (StateBuffer& target);
    /** Exchanges the contents (size, data and ownership) of two buffers; copies nothing. */
    void swapWith (StateBuffer& other) noexcept;
    /** Makes the bytes shared without copying owned ones (referred bytes are copied first); false,
        with the buffer unchanged, when that copy cannot be had. An empty buffer stays empty. */
    bool share();
    /** A shared buffer gets owned bytes: a copy of them (other holders may still be reading them).
        False, with the buffer unchanged, when the copy cannot be had. */
    bool makeOwn();
    /** True while the bytes are shared (see share). */
    bool isShared() const noexcept           { return holder != nullptr; }
    /** Buffers at least this large are shared rather than copied where that is possible: a binary
        State writes them to a stream that takes shared bytes as they are and reads them as shared
        bytes, of which the objects loaded from it take a share. */
    static constexpr juce::uint64 minSharedSize = 64 * 1024;
    /** The holder of shared bytes (null when they are not shared). */
    const std::shared_ptr<SharedBytes>& getSharedHolder() const noexcept   { return holder; }

    /** Equal size, equal bytes, and both holding their bytes (owned or shared) or neither (the same
        data pointer counts as equal bytes). */
    bool equals (const StateBuffer& other) const noexcept;

    juce::uint64 getSize() const noexcept    { return size; }
    const void* getData() const noexcept     { return data; }
    void* getData() noexcept                 { return data; }
    bool ownsBytes() const noexcept          { return ownsData; }

private:
    juce::uint64 size = 0;
    void* data = nullptr;
    bool ownsData = false;
    std::shared_ptr<SharedBytes> holder;
};

//==============================================================================
/**
    An output stream that takes shared bytes without copying them (it keeps their holder): the
    binary writer hands it the large shared buffer values of the States it writes instead of their
    bytes, after everything written before them.
*/
class SharedBytesOutput
{
public:
    virtual ~SharedBytesOutput() = default;

    /** Appends the bytes of shared (a shared buffer) to what was written; false on failure. */
    virtual bool writeShared (const StateBuffer& shared) = 0;
};

} // namespace zek
