#pragma once

// PNG files that the tests patch: the header of a real PNG made to claim another size, with a chunk
// CRC that matches the claim, so that a reader gets past the CRC check to the size itself.

#include <juce_core/juce_core.h>

namespace palvo::test
{

/** The CRC of PNG chunks (ISO 3309). */
inline juce::uint32 pngChunkCrc (const juce::uint8* data, size_t size)
{
    juce::uint32 crc = 0xffffffff;

    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return crc ^ 0xffffffff;
}

/** A copy of png (a whole PNG file, at least its signature and IHDR chunk) whose IHDR claims
    width x height pixels, its CRC fixed up. */
inline juce::MemoryBlock pngClaimingSize (const juce::MemoryBlock& png, juce::uint32 width, juce::uint32 height)
{
    auto patched = png;
    jassert (patched.getSize() >= 33);

    const auto writeBigEndian = [] (juce::uint8* target, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            target[i] = (juce::uint8) (value >> (24 - 8 * i));
    };

    // The IHDR chunk's type follows the 8-byte signature and its 4-byte length; the CRC covers the
    // type and the 13 bytes of data.
    auto* ihdr = static_cast<juce::uint8*> (patched.getData()) + 12;
    writeBigEndian (ihdr + 4, width);
    writeBigEndian (ihdr + 8, height);
    writeBigEndian (ihdr + 17, pngChunkCrc (ihdr, 17));
    return patched;
}

} // namespace palvo::test
