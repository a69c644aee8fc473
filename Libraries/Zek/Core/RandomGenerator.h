#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

//==============================================================================
/**
    The system's pseudo-random generator: one signed 64-bit state shared by two draw families, a full
    64-bit linear congruential step (nextUint64, for uids) and the 48-bit generator of drand48 (next32).
    Belongs to its owner and is not locked.
*/
class RandomGenerator
{
public:
    /** Stores the seed as the state. */
    explicit RandomGenerator (juce::int64 seed = 0) noexcept : state (seed) {}
    /** setSeed (seed). */
    explicit RandomGenerator (juce::int32 seed) noexcept       { setSeed (seed); }

    /** state = state * 25214903917 + 11 (wrapping); returns the new state. */
    juce::uint64 nextUint64() noexcept;
    /** state = (state * 25214903917 + 11) mod 2^48; returns bits 16 to 47. */
    juce::uint32 next32() noexcept;
    /** (next32 & 0x7fffffff) mod n; n must be positive. */
    int nextInt (int n) noexcept;
    /** Each byte is nextInt (256). */
    void fillBytes (void* buffer, size_t length) noexcept;
    /** A standard normal value by the polar method. */
    double nextGaussian() noexcept;
    /** An index into a non-empty list of non-negative weights, with probability proportional to the
        weight; total 0 means the sum of the weights. */
    int pickWeighted (const double* weights, int numWeights, double total) noexcept;

    /** state = seed (sign-extended), then one discarded next32. */
    void setSeed (juce::int32 seed) noexcept;
    /** state = (a * 0x9E3779B9 + b * 0xC90FDAA2) >> 5 (arithmetic), then one discarded next32. */
    void setSeed (juce::int32 a, juce::int32 b) noexcept;

    juce::int64 getState() const noexcept       { return state; }

private:
    juce::int64 state;
};

} // namespace zek
