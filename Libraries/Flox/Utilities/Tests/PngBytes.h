#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace flox::test
{

/** Bytes of hand-made image files, for the readers' tests. */
using Bytes = std::vector<juce::uint8>;

/** The CRC-32 that closes each PNG chunk. */
inline juce::uint32 crc32 (const juce::uint8* data, size_t size)
{
    juce::uint32 crc = 0xffffffff;

    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];

        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return crc ^ 0xffffffff;
}

inline void appendBigEndian32 (Bytes& bytes, juce::uint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back ((juce::uint8) (value >> shift));
}

/** Appends a chunk: its length, type, body and the checksum of type and body. */
inline void appendPngChunk (Bytes& png, const char* type, const Bytes& body)
{
    appendBigEndian32 (png, (juce::uint32) body.size());
    const auto start = png.size();
    png.insert (png.end(), type, type + 4);
    png.insert (png.end(), body.begin(), body.end());
    appendBigEndian32 (png, crc32 (png.data() + start, png.size() - start));
}

/** The eight bytes every PNG file starts with. */
inline Bytes pngSignature()
{
    return { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
}

} // namespace flox::test
