#pragma once

#include "Zek/Core/StateCodecSupport.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace graphics::shaderhash
{

// The 64-bit keys of the shader layer: FNV-1a 64 hashes of fixed-size values, folded into a seed in
// a fixed order. Integers are hashed over their little-endian bytes, whatever the machine's order.

constexpr juce::uint64 fnvOffsetBasis = zek::codec::fnv1aOffsetBasis;
constexpr juce::uint64 fnvPrime = zek::codec::fnv1aPrime;

/** FNV-1a over count bytes. */
constexpr juce::uint64 hashBytes (const juce::uint8* bytes, size_t count) noexcept
{
    return zek::codec::fnv1a (bytes, count);
}

/** FNV-1a over the 8 little-endian bytes of value. */
constexpr juce::uint64 hashOf (juce::uint64 value) noexcept
{
    auto hash = fnvOffsetBasis;
    for (int i = 0; i < 8; ++i)
    {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= fnvPrime;
    }
    return hash;
}

/** FNV-1a over one byte. */
constexpr juce::uint64 hashOfByte (juce::uint8 value) noexcept
{
    return hashBytes (&value, 1);
}

/** The hash of an address, as a 64-bit value. */
inline juce::uint64 hashOfAddress (const void* address) noexcept
{
    return hashOf ((juce::uint64) reinterpret_cast<std::uintptr_t> (address));
}

/** The hash of a double's 8 bytes; both zeros hash as eight zero bytes. */
inline juce::uint64 hashOfReal (double value) noexcept
{
    if (value == 0.0)
        value = 0.0;
    juce::uint64 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return hashOf (bits);
}

/** The hash that stands for a missing object: that of eight zero bytes. */
constexpr juce::uint64 nullHash = hashOf (0);
static_assert (nullHash + zek::codec::goldenRatio32 == 0xa8c7f832c651b37eull, "the null hash is FNV-1a 64 of eight zero bytes");

/** seed = seed XOR (h + 0x9e3779b9 + (seed << 6) + (seed >> 2)); the constant is 32-bit. */
constexpr void combine (juce::uint64& seed, juce::uint64 h) noexcept
{
    seed = zek::codec::combineHash (seed, h);
}

/** combine (seed, hashOf (value)). */
constexpr void combineValue (juce::uint64& seed, juce::uint64 value) noexcept
{
    combine (seed, hashOf (value));
}

/** JUCE's 64-bit string hash (from 0, times 101 plus each code point), in unsigned arithmetic, where
    String::hashCode64's signed arithmetic would overflow on names of ten characters and more. */
inline juce::uint64 hashText (const juce::String& text) noexcept
{
    juce::uint64 hash = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        hash = hash * 101 + (juce::uint64) p.getAndAdvance();
    return hash;
}

} // namespace graphics::shaderhash
