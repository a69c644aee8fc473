#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

//==============================================================================
/**
    The byte block of a buffer State. When ownsData is true the buffer allocated its bytes and frees
    them; otherwise it refers to bytes that somebody else keeps alive. An empty buffer owns nothing.
    Not synchronised: used by one thread at a time, like the State that holds it.
*/
class StateBuffer
{
public:
    StateBuffer() noexcept = default;
    /** With copy, the bytes are copied into a new owned block; without it the buffer refers to them. */
    StateBuffer (juce::uint64 size, const void* data, bool copy);
    /** Copies the bytes into a new owned block when other owns its bytes; copies the reference otherwise. */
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
    /** Equal size, equal ownsData and equal bytes (the same data pointer counts as equal). */
    bool equals (const StateBuffer& other) const noexcept;

    juce::uint64 getSize() const noexcept    { return size; }
    const void* getData() const noexcept     { return data; }
    void* getData() noexcept                 { return data; }
    bool ownsBytes() const noexcept          { return ownsData; }

private:
    juce::uint64 size = 0;
    void* data = nullptr;
    bool ownsData = false;
};

} // namespace zek
