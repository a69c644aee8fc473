#pragma once

#include "Zek/Core/CompilerHints.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined (_MSC_VER)
 #include <intrin.h>
#endif


namespace zek::codec
{

//==============================================================================
// The small tricks the State readers and writers share, in one place and one spelling: the hash of
// their direct-mapped caches, the comparison of the names they keep, and the bit operations and
// prefetches that compilers spell each in their own way.

/** The odd constant nearest 2^64 divided by the golden ratio. Multiplying a key by it spreads every
    bit of the key into the high bits of the product (Fibonacci hashing). */
constexpr juce::uint64 fibonacciMultiplier = 0x9e3779b97f4a7c15ull;

/** The offset basis and the prime of the 64-bit FNV-1a hash. */
constexpr juce::uint64 fnv1aOffsetBasis = 0xcbf29ce484222325ull;
constexpr juce::uint64 fnv1aPrime = 0x100000001b3ull;

/** 2^32 divided by the golden ratio: what a hash combination adds, as the hash tables of many
    libraries do. */
constexpr juce::uint64 goldenRatio32 = 0x9e3779b9ull;

/** FNV-1a 64 over count bytes. */
constexpr juce::uint64 fnv1a (const juce::uint8* bytes, size_t count) noexcept
{
    auto hash = fnv1aOffsetBasis;

    for (size_t i = 0; i < count; ++i)
    {
        hash ^= bytes[i];
        hash *= fnv1aPrime;
    }

    return hash;
}

/** Folds the hash h into seed: seed XOR (h + goldenRatio32 + (seed << 6) + (seed >> 2)). The order
    of the folds matters. */
constexpr juce::uint64 combineHash (juce::uint64 seed, juce::uint64 h) noexcept
{
    return seed ^ (h + goldenRatio32 + (seed << 6) + (seed >> 2));
}

/** The slot of key in a table of 2^bits slots (1 <= bits <= 63): the top bits of key x the multiplier. */
constexpr size_t fibonacciSlot (juce::uint64 key, int bits) noexcept
{
    return (size_t) ((key * fibonacciMultiplier) >> (64 - bits));
}

/** The number of zero bits below the lowest set bit; value must not be 0. */
inline int countTrailingZeros (juce::uint64 value) noexcept
{
   #if defined (_MSC_VER)
    unsigned long index = 0;
    _BitScanForward64 (&index, value);
    return (int) index;
   #else
    return __builtin_ctzll (value);
   #endif
}

inline int countTrailingZeros (juce::uint32 value) noexcept
{
   #if defined (_MSC_VER)
    unsigned long index = 0;
    _BitScanForward (&index, value);
    return (int) index;
   #else
    return __builtin_ctz (value);
   #endif
}

/** The number of zero bits above the highest set bit; value must not be 0. */
inline int countLeadingZeros (juce::uint64 value) noexcept
{
   #if defined (_MSC_VER)
    unsigned long index = 0;
    _BitScanReverse64 (&index, value);
    return 63 - (int) index;
   #else
    return __builtin_clzll (value);
   #endif
}

/** The bytes of value in the opposite order. */
inline juce::uint64 byteSwap (juce::uint64 value) noexcept
{
    return juce::ByteOrder::swap (value);
}

/** A hint that the bytes at address will be read soon; it never faults, whatever the address.
    Always inlined: a compiler that sees a call to a function whose only work is a hint takes the
    function for one without effects, and drops the call (GCC does). */
forcedinline void prefetch (const void* address) noexcept
{
   #if defined (_MSC_VER)
    _mm_prefetch (static_cast<const char*> (address), _MM_HINT_T0);
   #else
    __builtin_prefetch (address);
   #endif
}

/** A hint that the bytes at address will be written soon (fetched for writing); like prefetch, it
    never faults. */
forcedinline void prefetchForWrite (const void* address) noexcept
{
   #if defined (_MSC_VER)
    _m_prefetchw (address);
   #else
    __builtin_prefetch (address, 1);
   #endif
}

/** prefetch for the lines of the first and the last byte of object (all of an object of up to two
    lines): a caller about to work through objects that are likely out of the cache asks for them
    all at once rather than stalling on each in turn. */
template <class T>
forcedinline void prefetchObject (const T& object) noexcept
{
    const auto* bytes = reinterpret_cast<const char*> (&object);
    prefetch (bytes);
    prefetch (bytes + sizeof (T) - 1);
}

/** prefetchObject for each of the objects. */
template <class... Objects>
forcedinline void prefetchObjects (const Objects&... objects) noexcept
{
    (prefetchObject (objects), ...);
}

//==============================================================================
/** A JUCE text holding a copy of size bytes of well-formed UTF-8 that hold no 0 byte: the same text
    as juce::String::fromUTF8 makes, in one allocation and one copy, where fromUTF8 decodes each
    character twice (once to measure, once to copy). The readers make tens of thousands per document.
    Only JUCE's public interface: a text made from a range of its own encoding is copied as bytes. */
inline juce::String makeText (const char* bytes, size_t size)
{
    static_assert (std::is_same_v<juce::String::CharPointerType, juce::CharPointer_UTF8>,
                   "JUCE keeps its texts as UTF-8");
    jassert (std::memchr (bytes, 0, size) == nullptr);

    if (size == 0)
        return {};

    return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + size));
}

//==============================================================================
/** Equal runs of bytes, compared a word at a time without a call: names and short strings are
    compared many times per document by both readers. Never reads outside either run. */
inline bool sameBytes (std::string_view a, std::string_view b) noexcept
{
    const auto n = a.size();

    if (n != b.size())
        return false;

    const auto* p = a.data();
    const auto* q = b.data();

    if (n >= 8)
    {
        juce::uint64 x, y, difference = 0;

        for (size_t i = 0; i + 8 <= n; i += 8)
        {
            std::memcpy (&x, p + i, 8);
            std::memcpy (&y, q + i, 8);
            difference |= x ^ y;
        }

        std::memcpy (&x, p + n - 8, 8);
        std::memcpy (&y, q + n - 8, 8);
        return (difference | (x ^ y)) == 0;
    }

    if (n >= 4)
    {
        juce::uint32 x1, y1, x2, y2;
        std::memcpy (&x1, p, 4);
        std::memcpy (&y1, q, 4);
        std::memcpy (&x2, p + n - 4, 4);
        std::memcpy (&y2, q + n - 4, 4);
        return ((x1 ^ y1) | (x2 ^ y2)) == 0;
    }

    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return false;

    return true;
}

} // namespace zek::codec
