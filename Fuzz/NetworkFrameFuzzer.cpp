// Feeds arbitrary bytes to a connection's frame reader as a peer would send them, cut into pieces
// whose sizes come from the input too, and reads every complete frame as a message envelope, as a
// message connection does. Any input must give frames, a refused stream or undecodable envelopes:
// no crash, no leak, and never an allocation beyond the bytes that arrived (the reader's limit is
// small here, so an announced size is never trusted).

#include "FuzzInput.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/State.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkFrameReader.h"

#include <cstdlib>

namespace
{
    constexpr juce::uint32 magic = 0xF2B49E2C;
    constexpr juce::int64 maxPayload = 1 << 20;

    void readEnvelope (const juce::MemoryBlock& frame)
    {
        juce::String source, target;
        zek::MessageStates messages;

        if (! zek::readMessageEnvelope (frame, source, target, messages))
        {
            if (! source.isEmpty() || ! target.isEmpty() || ! messages.empty())
                std::abort();

            return;
        }

        for (auto& state : messages)
            if (state != nullptr)
                juce::ignoreUnused (state->toShortString (3));

        // What was read writes back as an envelope that reads back to the same names and count.
        juce::MemoryBlock again;

        if (zek::writeMessageEnvelope (messages, source, target, again))
        {
            juce::String source2, target2;
            zek::MessageStates messages2;

            if (! zek::readMessageEnvelope (again, source2, target2, messages2)
                 || source2 != source || target2 != target || messages2.size() != messages.size())
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();
    static const auto quiet = zek::setDebugOutputSink ([] (const juce::String&) {});
    juce::ignoreUnused (quiet);

    if (size < 1)
        return 0;

    // The first byte chooses the size of the pieces the stream arrives in (1 to 256 bytes).
    const size_t piece = (size_t) data[0] + 1;
    ++data;
    --size;

    zek::NetworkFrameReader reader (magic, maxPayload);
    size_t fed = 0;

    while (fed < size)
    {
        auto n = std::min (piece, size - fed);
        auto error = reader.feed (data + fed, n, [] (juce::MemoryBlock& frame)
        {
            if (frame.isEmpty() || (juce::int64) frame.getSize() > maxPayload)
                std::abort();

            readEnvelope (frame);
        });

        fed += n;

        // Memory follows what arrived: never more than the bytes fed (or a first 64 KB step).
        if (reader.getAllocatedBytes() > std::max ((size_t) 65536, 2 * fed))
            std::abort();

        if (error != zek::NetworkFrameReader::Error::none)
            break;
    }

    return 0;
}
