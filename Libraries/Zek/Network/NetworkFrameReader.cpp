/*
 * Reassembles length-prefixed frames from a stream that arrives in arbitrary pieces. feed()
 * alternates between collecting a header and collecting a payload, and keeps its position between
 * calls in headerFill, inPayload and payloadFill. A payload piece has to pass account() before
 * growPayloadFor() enlarges the buffer, so a refused piece costs no memory. The counts raised by
 * account() are shared by the readers of the process, and releasePayload() takes the same amount
 * back on completion, reset or destruction.
 */
#include "Zek/Network/NetworkFrameReader.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace zek
{

namespace
{
    std::atomic<juce::int64> totalBufferedBytes { 0 };
    // The limits are atomic because they may change while readers run. A lower limit frees nothing
    // already held; it only makes account() refuse the next piece that would pass it.
    std::atomic<juce::int64> maxTotalBufferedBytes { NetworkFrameReader::defaultMaxTotalBufferedBytes };
    std::atomic<juce::int64> maxBufferedBytesPerAddress { NetworkFrameReader::defaultMaxBufferedBytesPerAddress };

    // What the readers of each peer address hold (addresses holding nothing are left out).
    std::mutex addressesLock;
    std::unordered_map<juce::String, juce::int64> bufferedBytesPerAddress;
}

void NetworkFrameReader::setMaxTotalBufferedBytes (juce::int64 maxBytes) noexcept   { maxTotalBufferedBytes = maxBytes; }
juce::int64 NetworkFrameReader::getMaxTotalBufferedBytes() noexcept                 { return maxTotalBufferedBytes.load(); }
juce::int64 NetworkFrameReader::getTotalBufferedBytes() noexcept                    { return totalBufferedBytes.load(); }
void NetworkFrameReader::setMaxBufferedBytesPerAddress (juce::int64 maxBytes) noexcept  { maxBufferedBytesPerAddress = maxBytes; }
juce::int64 NetworkFrameReader::getMaxBufferedBytesPerAddress() noexcept            { return maxBufferedBytesPerAddress.load(); }

juce::int64 NetworkFrameReader::getBufferedBytesOf (const juce::String& address)
{
    const std::lock_guard<std::mutex> guard (addressesLock);
    const auto found = bufferedBytesPerAddress.find (address);
    return found != bufferedBytesPerAddress.end() ? found->second : 0;
}

NetworkFrameReader::NetworkFrameReader (juce::uint32 magicNumber, juce::int64 maxSize)
    : magic (magicNumber), maxPayloadSize (maxSize)
{
}

NetworkFrameReader::~NetworkFrameReader()
{
    releasePayload();
}

// Takes back exactly what account() added for this reader. Setting accountedBytes to 0 makes a
// second call harmless. The share is looked up by peerAddress, so the address has to be the one
// that was charged: changing it in mid-frame would leave the old entry too high.
void NetworkFrameReader::releasePayload()
{
    payload.reset();

    if (accountedBytes == 0)
        return;

    totalBufferedBytes -= accountedBytes;

    if (peerAddress.isNotEmpty())
    {
        const std::lock_guard<std::mutex> guard (addressesLock);
        const auto found = bufferedBytesPerAddress.find (peerAddress);

        // The subtraction happens inside the condition. An entry that falls to 0 is erased, so the
        // map does not grow with the number of addresses seen.
        if (found != bufferedBytesPerAddress.end() && (found->second -= accountedBytes) <= 0)
            bufferedBytesPerAddress.erase (found);
    }

    accountedBytes = 0;
}

// Adds first and tests afterwards, so that two threads cannot both pass on the same old total.
// With a limit of 100, a total of 90 and 20 more bytes, the sum 110 is refused and the total goes
// back to 90; 10 more bytes would reach exactly 100 and be accepted.
NetworkFrameReader::Error NetworkFrameReader::account (size_t extra)
{
    const auto n = (juce::int64) extra;

    // The bytes count as they arrive, not the buffer that holds them: a frame cut anywhere costs its
    // peer what it sent, never twice that.
    if (totalBufferedBytes.fetch_add (n) + n > maxTotalBufferedBytes.load())
    {
        totalBufferedBytes -= n;
        return Error::overTotalLimit;
    }

    if (peerAddress.isNotEmpty())
    {
        const std::lock_guard<std::mutex> guard (addressesLock);
        // This lookup creates a missing entry with 0, which is why a refusal below erases an entry
        // that holds nothing.
        auto& held = bufferedBytesPerAddress[peerAddress];

        if (held + n > maxBufferedBytesPerAddress.load())
        {
            if (held == 0)
                bufferedBytesPerAddress.erase (peerAddress);

            // The process-wide count was already raised above, so this refusal has to undo it.
            totalBufferedBytes -= n;
            return Error::overAddressLimit;
        }

        held += n;
    }

    accountedBytes += n;
    return Error::none;
}

void NetworkFrameReader::reset()
{
    headerFill = 0;
    inPayload = false;
    announcedSize = 0;
    payloadFill = 0;
    releasePayload();
    error = Error::none;
}

void NetworkFrameReader::writeHeader (juce::uint32 magicNumber, juce::uint32 payloadSize, void* dest) noexcept
{
    auto* d = static_cast<juce::uint8*> (dest);

    // Shifting instead of copying gives the same bytes on any host. A size of 300 (0x12C) is
    // written as 0x2C, 0x01, 0, 0.
    for (int i = 0; i < 4; ++i)
    {
        d[i] = (juce::uint8) (magicNumber >> (8 * i));
        d[4 + i] = (juce::uint8) (payloadSize >> (8 * i));
    }
}

void NetworkFrameReader::growPayloadFor (size_t extra)
{
    // The buffer follows the bytes that arrived (doubling, so a large frame costs few copies), never
    // the announced size alone: a peer that announces much and sends little costs little.
    auto needed = payloadFill + extra;

    if (needed <= payload.getSize())
        return;

    // For an announced size of 200000, the first small piece allocates 65536 bytes, passing that
    // doubles to 131072, and the next step is cut from 262144 to 200000. The cap cannot fall below
    // needed, because feed() passes no more than the frame still lacks.
    auto target = std::max (needed, std::max ((size_t) 65536, payload.getSize() * 2));
    target = std::min (target, (size_t) announcedSize);
    payload.setSize (target, false);
}

NetworkFrameReader::Error NetworkFrameReader::feed (const void* data, size_t size,
                                                    const std::function<void (juce::MemoryBlock&)>& onFrame)
{
    auto* bytes = static_cast<const juce::uint8*> (data);

    // An earlier error is still stored, so a later call consumes nothing and returns it again.
    while (size > 0 && error == Error::none)
    {
        if (! inPayload)
        {
            auto n = std::min (size, (size_t) (headerSize - headerFill));
            std::memcpy (header + headerFill, bytes, n);
            headerFill += (int) n;
            bytes += n;
            size -= n;

            if (headerFill < headerSize)
                break;

            headerFill = 0;

            if (juce::ByteOrder::littleEndianInt (header) != magic)
            {
                error = Error::wrongMagicNumber;
                break;
            }

            auto announced = (juce::int32) juce::ByteOrder::littleEndianInt (header + 4);

            if (announced < 0 || announced > maxPayloadSize)
            {
                error = Error::badSize;
                break;
            }

            if (announced == 0)
                continue;   // an empty frame delivers nothing

            inPayload = true;
            announcedSize = announced;
            payloadFill = 0;
            releasePayload();
            continue;
        }

        // Takes at most what the frame still lacks. With 10 bytes announced, 6 received and 9 at
        // hand, 4 complete the payload and the other 5 start the next header.
        auto n = std::min (size, (size_t) announcedSize - payloadFill);

        if (const auto refused = account (n); refused != Error::none)
        {
            error = refused;
            break;
        }

        growPayloadFor (n);

        std::memcpy (static_cast<char*> (payload.getData()) + payloadFill, bytes, n);
        payloadFill += n;
        bytes += n;
        size -= n;

        if (payloadFill == (size_t) announcedSize)
        {
            // The payload is swapped out and the state cleared before the callback, so onFrame
            // sees a reader that is between frames and no longer charged for these bytes.
            juce::MemoryBlock frame;
            frame.swapWith (payload);
            releasePayload();     // handed on: the reader holds it no more
            inPayload = false;
            announcedSize = 0;
            payloadFill = 0;

            if (onFrame != nullptr)
                onFrame (frame);
        }
    }

    return error;
}

} // namespace zek
