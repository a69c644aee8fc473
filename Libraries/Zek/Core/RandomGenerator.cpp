#include "Zek/Core/RandomGenerator.h"

#include <cmath>

namespace zek
{

namespace
{
    constexpr juce::uint64 multiplier = 25214903917ULL;    // 0x5DEECE66D, as in drand48
    constexpr juce::uint64 increment = 11;
    constexpr juce::uint64 mask48 = (1ULL << 48) - 1;

    // A draw in [0, 1], both ends included.
    double unitDraw (RandomGenerator& generator) noexcept
    {
        return generator.next32() / 4294967295.0;
    }
}

// All the arithmetic is done on unsigned values, which wrap, and stored back as the signed state.
juce::uint64 RandomGenerator::nextUint64() noexcept
{
    const auto next = (juce::uint64) state * multiplier + increment;
    state = (juce::int64) next;
    return next;
}

juce::uint32 RandomGenerator::next32() noexcept
{
    const auto next = ((juce::uint64) state * multiplier + increment) & mask48;
    state = (juce::int64) next;
    return (juce::uint32) (next >> 16);
}

int RandomGenerator::nextInt (int n) noexcept
{
    // n must be positive; there is no range to draw from otherwise.
    jassert (n > 0);

    if (n <= 0)
        return 0;

    return (int) ((next32() & 0x7fffffffu) % (juce::uint32) n);
}

void RandomGenerator::fillBytes (void* buffer, size_t length) noexcept
{
    auto* bytes = static_cast<juce::uint8*> (buffer);

    for (size_t i = 0; i < length; ++i)
        bytes[i] = (juce::uint8) nextInt (256);
}

double RandomGenerator::nextGaussian() noexcept
{
    double u, s;

    do
    {
        u = unitDraw (*this) * 2.0 - 1.0;
        const auto v = unitDraw (*this) * 2.0 - 1.0;
        s = v * v + u * u;
    }
    while (s >= 1.0);

    // s cannot be 0: a draw maps to 0 only at the non-integer midpoint of the 32-bit range.
    return u * std::sqrt (-2.0 * std::log (s) / s);
}

int RandomGenerator::pickWeighted (const double* weights, int numWeights, double total) noexcept
{
    // The caller passes at least one weight; an empty list has no index to give.
    jassert (weights != nullptr && numWeights > 0);

    if (weights == nullptr || numWeights <= 0)
        return -1;

    if (total == 0.0)
        for (int i = 0; i < numWeights; ++i)
            total += weights[i];

    auto r = unitDraw (*this) * total;

    for (int i = 0; i < numWeights; ++i)
    {
        if (r <= weights[i])
            return i;

        r -= weights[i];
    }

    return numWeights - 1;
}

void RandomGenerator::setSeed (juce::int32 seed) noexcept
{
    state = (juce::int64) seed;
    next32();
}

void RandomGenerator::setSeed (juce::int32 a, juce::int32 b) noexcept
{
    const auto mixed = (juce::uint64) (juce::int64) a * 0x9E3779B9ULL
                     + (juce::uint64) (juce::int64) b * 0xC90FDAA2ULL;
    state = ((juce::int64) mixed) >> 5;
    next32();
}

} // namespace zek
