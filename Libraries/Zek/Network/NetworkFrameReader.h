#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zek
{

//==============================================================================
/**
    Cuts the byte stream of a connection into frames: a 4-byte magic number, a 4-byte size (both
    little-endian, the size read as a signed number), then that many payload bytes.

    Bytes are fed as they arrive, in pieces of any size. The size in a header is never trusted: the
    payload buffer grows with the bytes that actually arrive, and a size above the limit is refused
    before anything is allocated. The bytes of partial frames count, as they are received, against a
    process-wide bound and against the share of the reader's peer address (setPeerAddress), so that
    the connections of one peer cannot take what the others need. A frame of size 0 is skipped. After an error the reader refuses
    everything until reset(): the stream can no longer be trusted, and the connection ends.

    Used by one thread at a time (a connection's thread).
*/
class NetworkFrameReader
{
public:
    /** Why the stream was refused. */
    enum class Error
    {
        none,
        /** A header did not start with the magic number. */
        wrongMagicNumber,
        /** A header announced a negative size, or one above the limit. */
        badSize,
        /** The payload would pass the bytes that all the readers of the process may hold together. */
        overTotalLimit,
        /** The payload would pass the bytes that the readers of one peer address may hold together. */
        overAddressLimit
    };

    NetworkFrameReader (juce::uint32 magicNumber, juce::int64 maxPayloadSize);
    /** Gives back what it held to the process-wide count. */
    ~NetworkFrameReader();

    /** Consumes the bytes, calling onFrame with every complete payload (the callee may move it away).
        Returns the error that stopped the reading, or none; a frame cut by the end of the bytes is
        kept and completed by the next call. */
    Error feed (const void* data, size_t size, const std::function<void (juce::MemoryBlock&)>& onFrame);

    /** True while part of a header or payload is held: the stream ending now would cut a frame. */
    bool isInsideFrame() const noexcept         { return headerFill > 0 || inPayload; }
    /** The announced size of the frame being read (0 between frames). */
    juce::int64 getAnnouncedSize() const noexcept { return inPayload ? announcedSize : 0; }
    /** The bytes allocated for the frame being read. */
    size_t getAllocatedBytes() const noexcept   { return payload.getSize(); }
    /** The bytes of the frame being read received so far (what counts against the bounds). */
    juce::int64 getReceivedBytes() const noexcept { return accountedBytes; }

    /** The peer whose share the partial frames count against (empty: a share of its own). Set
        before the first feed. */
    void setPeerAddress (const juce::String& address)   { peerAddress = address; }
    Error getError() const noexcept             { return error; }

    void setMaxPayloadSize (juce::int64 newMax) noexcept    { maxPayloadSize = newMax; }
    juce::int64 getMaxPayloadSize() const noexcept          { return maxPayloadSize; }

    /** Forgets any partial frame and error (for a new connection). */
    void reset();

    /** Writes the header of a frame of payloadSize bytes into dest (8 bytes). */
    static void writeHeader (juce::uint32 magicNumber, juce::uint32 payloadSize, void* dest) noexcept;

    static constexpr int headerSize = 8;

    //==============================================================================
    /** The bytes of partial frames that all readers of the process may hold together: a payload that
        would pass it is refused (overTotalLimit), so that many peers that each stop inside a large
        frame cannot take more than this between them. Any thread. */
    static constexpr juce::int64 defaultMaxTotalBufferedBytes = 512 * 1024 * 1024;
    static void setMaxTotalBufferedBytes (juce::int64 maxBytes) noexcept;
    static juce::int64 getMaxTotalBufferedBytes() noexcept;
    /** What all readers hold now. */
    static juce::int64 getTotalBufferedBytes() noexcept;

    /** The bytes of partial frames that the readers of one peer address may hold together: one
        frame of the largest size, while the other peers keep the rest of the process-wide bound. */
    static constexpr juce::int64 defaultMaxBufferedBytesPerAddress = defaultMaxTotalBufferedBytes / 2;
    static void setMaxBufferedBytesPerAddress (juce::int64 maxBytes) noexcept;
    static juce::int64 getMaxBufferedBytesPerAddress() noexcept;
    /** What the readers of that peer address hold now. */
    static juce::int64 getBufferedBytesOf (const juce::String& address);

private:
    juce::uint32 magic;
    juce::int64 maxPayloadSize;
    juce::uint8 header[headerSize] {};
    int headerFill = 0;
    bool inPayload = false;
    juce::int64 announcedSize = 0;
    size_t payloadFill = 0;
    juce::MemoryBlock payload;
    Error error = Error::none;
    juce::int64 accountedBytes = 0;     // received bytes of the partial frame, in the counts
    juce::String peerAddress;

    void growPayloadFor (size_t extra);
    /** Counts extra more received bytes; the error when a bound would be passed. */
    Error account (size_t extra);
    void releasePayload();
};

} // namespace zek
