/*
 * Collects the bytes of a frame as an ordered list of pieces, either owned blocks that can grow or
 * references to shared bytes. The stream at the end forwards its writes here, so copied and shared
 * data keep the order in which they were written. totalSize rises with each append and always
 * equals the sum of the piece sizes.
 */
#include "Zek/Network/FramePayload.h"

#include <cstring>

namespace zek
{

FramePayload::FramePayload (juce::MemoryBlock block)
{
    if (block.getSize() == 0)
        return;

    Stored piece;
    // Read before the move below takes the bytes out of the block.
    piece.size = block.getSize();
    piece.own = std::make_shared<juce::MemoryBlock> (std::move (block));
    totalSize = piece.size;
    pieces.push_back (std::move (piece));
}

bool FramePayload::appendCopy (const void* data, size_t size)
{
    if (size == 0)
        return true;

    // A piece without its own block points at bytes others hold, so it must not be extended.
    if (pieces.empty() || pieces.back().own == nullptr)
    {
        Stored piece;
        piece.own = std::make_shared<juce::MemoryBlock>();
        pieces.push_back (std::move (piece));
    }

    auto& last = pieces.back();
    // The piece's size counts bytes used, the block's size is capacity: a first 100 bytes reserve
    // 100 + 50 + 32 = 182, so 82 more fit without growing.
    const auto needed = last.size + size;

    if (needed > last.own->getSize())
    {
        // Grown by half again (at most 1 MiB at a time), as a memory stream grows: large blocks are
        // reallocated in place by the system.
        const auto newSize = needed + juce::jmin (needed / 2, (size_t) 1024 * 1024) + 32;

        try
        {
            last.own->ensureSize (newSize, false);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }

    std::memcpy (static_cast<char*> (last.own->getData()) + last.size, data, size);
    last.size = needed;
    totalSize += size;
    return true;
}

bool FramePayload::appendShared (const StateBuffer& shared)
{
    if (shared.getSize() == 0)
        return true;

    if (! shared.isShared())
        return appendCopy (shared.getData(), (size_t) shared.getSize());

    Stored piece;
    // The holder keeps the bytes behind the raw pointer alive.
    piece.holder = shared.getSharedHolder();
    piece.data = static_cast<const char*> (shared.getData());
    piece.size = (size_t) shared.getSize();
    totalSize += piece.size;
    pieces.push_back (std::move (piece));
    return true;
}

FramePayload::Piece FramePayload::getPiece (int index) const noexcept
{
    if (index < 0 || index >= (int) pieces.size())
        return {};

    const auto& stored = pieces[(size_t) index];
    // Looked up on each call because growth can move an owned block; a Piece taken earlier may
    // dangle after appendCopy.
    return { stored.own != nullptr ? static_cast<const char*> (stored.own->getData()) : stored.data, stored.size };
}

juce::MemoryBlock FramePayload::toMemoryBlock() const
{
    juce::MemoryBlock block (totalSize);
    size_t offset = 0;

    for (int i = 0; i < getNumPieces(); ++i)
    {
        const auto piece = getPiece (i);
        block.copyFrom (piece.data, (int) offset, piece.size);
        offset += piece.size;
    }

    return block;
}

//==============================================================================
bool FramePayloadOutputStream::write (const void* data, size_t numBytes)
{
    return payload.appendCopy (data, numBytes);
}

bool FramePayloadOutputStream::writeShared (const StateBuffer& shared)
{
    return payload.appendShared (shared);
}

} // namespace zek
