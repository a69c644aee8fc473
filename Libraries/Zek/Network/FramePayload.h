#pragma once

#include "Zek/Core/StateBuffer.h"

#include <memory>
#include <vector>

namespace zek
{

//==============================================================================
/**
    The payload of one network frame as pieces that go out one after another, never gathered into
    one block: blocks of its own, and shared bytes that others hold too (a large buffer value of a
    message, such as an install file), kept alive until the payload goes. Move-only; the holders of
    shared bytes may be on other threads, as those bytes are only read.
*/
class FramePayload
{
public:
    FramePayload() = default;
    /** The block as the one piece (moved in, not copied). */
    explicit FramePayload (juce::MemoryBlock block);

    FramePayload (FramePayload&&) noexcept = default;
    FramePayload& operator= (FramePayload&&) noexcept = default;

    /** Appends a copy of the bytes to the last piece of its own (a new one after shared bytes);
        false when the memory could not be had (nothing appended). */
    bool appendCopy (const void* data, size_t size);
    /** Appends the bytes of a shared buffer without copying them (a buffer that is not shared is
        copied, as appendCopy does). */
    bool appendShared (const StateBuffer& shared);

    /** The bytes of all pieces together. */
    size_t getSize() const noexcept                     { return totalSize; }
    bool isEmpty() const noexcept                       { return totalSize == 0; }

    struct Piece
    {
        const char* data = nullptr;
        size_t size = 0;
    };

    int getNumPieces() const noexcept                   { return (int) pieces.size(); }
    Piece getPiece (int index) const noexcept;

    /** A copy of the whole payload in one block. */
    juce::MemoryBlock toMemoryBlock() const;

private:
    struct Stored
    {
        std::shared_ptr<juce::MemoryBlock> own;                 // a block of its own, or
        std::shared_ptr<StateBuffer::SharedBytes> holder;       // the holder of shared bytes
        const char* data = nullptr;                             // (shared bytes only)
        size_t size = 0;                                        // the bytes used
    };

    std::vector<Stored> pieces;
    size_t totalSize = 0;

    JUCE_DECLARE_NON_COPYABLE (FramePayload)
};

//==============================================================================
/** A stream that appends to a frame payload: what is written is copied, shared bytes handed over
    with writeShared are not. */
class FramePayloadOutputStream : public juce::OutputStream, public SharedBytesOutput
{
public:
    explicit FramePayloadOutputStream (FramePayload& target) noexcept : payload (target) {}

    void flush() override                               {}
    bool setPosition (juce::int64) override             { return false; }
    juce::int64 getPosition() override                  { return (juce::int64) payload.getSize(); }
    bool write (const void* data, size_t numBytes) override;
    bool writeShared (const StateBuffer& shared) override;

private:
    FramePayload& payload;
};

} // namespace zek
