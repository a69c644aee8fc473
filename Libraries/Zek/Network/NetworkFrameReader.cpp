#include "Zek/Network/NetworkFrameReader.h"

#include <algorithm>

namespace zek
{

NetworkFrameReader::NetworkFrameReader (juce::uint32 magicNumber, juce::int64 maxSize)
    : magic (magicNumber), maxPayloadSize (maxSize)
{
}

void NetworkFrameReader::reset()
{
    headerFill = 0;
    inPayload = false;
    announcedSize = 0;
    payloadFill = 0;
    payload.reset();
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

void NetworkFrameReader::growPayloadFor (size_t extra)
{
    // The buffer follows the bytes that arrived (doubling, so a large frame costs few copies), never
    // the announced size alone: a peer that announces much and sends little costs little.
    auto needed = payloadFill + extra;

    if (needed <= payload.getSize())
        return;

    auto target = std::max (needed, std::max ((size_t) 65536, payload.getSize() * 2));
    target = std::min (target, (size_t) announcedSize);
    payload.setSize (target, false);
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
            payload.reset();
            continue;
        }

        auto n = std::min (size, (size_t) announcedSize - payloadFill);
        growPayloadFor (n);
        std::memcpy (static_cast<char*> (payload.getData()) + payloadFill, bytes, n);
        payloadFill += n;
        bytes += n;
        size -= n;

        if (payloadFill == (size_t) announcedSize)
        {
            juce::MemoryBlock frame;
            frame.swapWith (payload);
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
