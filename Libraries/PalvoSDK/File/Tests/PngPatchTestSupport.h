#pragma once

// PNG files that the tests patch: the header of a real PNG made to claim another size, with a chunk
// CRC that matches the claim, so that a reader gets past the CRC check to the size itself.

#include "Flox/Utilities/Tests/PngBytes.h"

namespace palvo::test
{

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
    writeBigEndian (ihdr + 17, flox::test::crc32 (ihdr, 17));
    return patched;
}

} // namespace palvo::test
