#pragma once

#include <juce_core/juce_core.h>

namespace palvotestplugin
{

/** A datagram of the test plug-in's loopback universe device: the universe number in 2 bytes
    (little-endian), then 1 to 512 channel bytes. */
struct LoopbackUniverseDatagram
{
    static constexpr int headerSize = 2;
    static constexpr int maxChannels = 512;
    static constexpr int maxSize = headerSize + maxChannels;

    juce::uint16 universe = 0;
    const juce::uint8* channels = nullptr;
    int numChannels = 0;

    /** Reads size bytes at data (outside input): false, with nothing set, for a datagram without
        channels or longer than maxSize. The channels point into data. */
    bool read (const void* data, int size) noexcept
    {
        if (data == nullptr || size <= headerSize || size > maxSize)
            return false;

        const auto* bytes = static_cast<const juce::uint8*> (data);
        universe = (juce::uint16) (bytes[0] | (bytes[1] << 8));
        channels = bytes + headerSize;
        numChannels = size - headerSize;
        return true;
    }
};

} // namespace palvotestplugin
