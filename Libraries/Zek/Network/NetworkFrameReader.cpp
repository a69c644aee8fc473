#include "Zek/Network/NetworkFrameReader.h"

#include <algorithm>
#include <atomic>

namespace zek
{

namespace
{
    std::atomic<juce::int64> totalBufferedBytes { 0 };
    std::atomic<juce::int64> maxTotalBufferedBytes { NetworkFrameReader::defaultMaxTotalBufferedBytes };
}

void NetworkFrameReader::setMaxTotalBufferedBytes (juce::int64 maxBytes) noexcept   { maxTotalBufferedBytes = maxBytes; }
juce::int64 NetworkFrameReader::getMaxTotalBufferedBytes() noexcept                 { return maxTotalBufferedBytes.load(); }
juce::int64 NetworkFrameReader::getTotalBufferedBytes() noexcept                    { return totalBufferedBytes.load(); }

NetworkFrameReader::NetworkFrameReader (juce::uint32 magicNumber, juce::int64 maxSize)
    : magic (magicNumber), maxPayloadSize (maxSize)
{
}

NetworkFrameReader::~NetworkFrameReader()
{
    releasePayload();
}

void NetworkFrameReader::releasePayload()
{
    payload.reset();
    totalBufferedBytes -= accountedBytes;
    accountedBytes = 0;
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

    for (int i = 0; i < 4; ++i)
    {
        d[i] = (juce::uint8) (magicNumber >> (8 * i));
        d[4 + i] = (juce::uint8) (payloadSize >> (8 * i));
    }
}

bool NetworkFrameReader::growPayloadFor (size_t extra)
{
    // The buffer follows the bytes that arrived (doubling, so a large frame costs few copies), never
    // the announced size alone: a peer that announces much and sends little costs little.
    auto needed = payloadFill + extra;

    if (needed <= payload.getSize())
        return true;

    auto target = std::max (needed, std::max ((size_t) 65536, payload.getSize() * 2));
    target = std::min (target, (size_t) announcedSize);

    // The growth is counted first, against what every reader of the process holds.
    const auto growth = (juce::int64) target - accountedBytes;

    if (totalBufferedBytes.fetch_add (growth) + growth > maxTotalBufferedBytes.load())
    {
        totalBufferedBytes -= growth;
        return false;
    }

    accountedBytes += growth;
    payload.setSize (target, false);
    return true;
}

NetworkFrameReader::Error NetworkFrameReader::feed (const void* data, size_t size,
                                                    const std::function<void (juce::MemoryBlock&)>& onFrame)
{
    auto* bytes = static_cast<const juce::uint8*> (data);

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

        auto n = std::min (size, (size_t) announcedSize - payloadFill);

        if (! growPayloadFor (n))
        {
            error = Error::overTotalLimit;
            break;
        }

        std::memcpy (static_cast<char*> (payload.getData()) + payloadFill, bytes, n);
        payloadFill += n;
        bytes += n;
        size -= n;

        if (payloadFill == (size_t) announcedSize)
        {
            juce::MemoryBlock frame;
            frame.swapWith (payload);
            totalBufferedBytes -= accountedBytes;     // handed on: the reader holds it no more
            accountedBytes = 0;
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
