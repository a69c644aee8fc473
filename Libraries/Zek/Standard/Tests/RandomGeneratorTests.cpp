#include "Zek/Core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zek
{
namespace
{

// The generator's definition, written out independently: 48-bit drand48 steps for next32, full
// 64-bit wrapping steps for nextUint64.
constexpr juce::uint64 lcgMultiplier = 0x5DEECE66DULL;

juce::uint64 step48 (juce::uint64 state)   { return (state * lcgMultiplier + 11) % (1ULL << 48); }
juce::uint64 step64 (juce::uint64 state)   { return state * lcgMultiplier + 11; }

TEST (StandardRandomGenerator, SetSeedZeroLeavesElevenAndDrawsTheDrand48Sequence)
{
    RandomGenerator generator;
    generator.setSeed (0);
    EXPECT_EQ (generator.getState(), 11);

    // The first draw after seeding with 0, written out: (11 * 0x5DEECE66D + 11) mod 2^48, bits 16 to 47.
    RandomGenerator first;
    first.setSeed (0);
    EXPECT_EQ (first.next32(), 4232237u);
    EXPECT_EQ (first.getState(), 277363943098);

    juce::uint64 expected = 11;

    for (int i = 0; i < 5; ++i)
    {
        expected = step48 (expected);
        EXPECT_EQ (generator.next32(), (juce::uint32) (expected >> 16)) << "draw " << i;
        EXPECT_EQ ((juce::uint64) generator.getState(), expected);
    }
}

TEST (StandardRandomGenerator, SeedsAndBothDrawFamiliesShareOneState)
{
    for (juce::int32 seed : { 1, -1, 42, std::numeric_limits<juce::int32>::min(), std::numeric_limits<juce::int32>::max() })
    {
        SCOPED_TRACE (seed);
        const RandomGenerator generator (seed);        // 32-bit constructor: setSeed
        const auto afterSeed = step48 ((juce::uint64) (juce::int64) seed);
        EXPECT_EQ ((juce::uint64) generator.getState(), afterSeed);

        // A 64-bit draw uses all the bits; a 32-bit draw after it reduces the state to 48 bits again.
        RandomGenerator copy = generator;
        const auto wide = step64 (afterSeed);
        EXPECT_EQ (copy.nextUint64(), wide);
        EXPECT_EQ (copy.next32(), (juce::uint32) (step48 (wide) >> 16));
        EXPECT_LT ((juce::uint64) copy.getState(), 1ULL << 48);
    }

    // The 64-bit constructor stores the seed unchanged; a negative state wraps on the full 64 bits.
    RandomGenerator raw ((juce::int64) -5);
    EXPECT_EQ (raw.getState(), -5);
    EXPECT_EQ (raw.nextUint64(), step64 ((juce::uint64) -5));
}

TEST (StandardRandomGenerator, TwoPartSeedMixesWithGoldenRatioConstants)
{
    struct Case { juce::int32 a, b; };

    for (auto [a, b] : std::vector<Case> { { 0, 0 }, { 1, 2 }, { -7, 3 },
                                           { std::numeric_limits<juce::int32>::max(), std::numeric_limits<juce::int32>::max() },
                                           { std::numeric_limits<juce::int32>::min(), -1 } })
    {
        SCOPED_TRACE (juce::String (a) + ", " + juce::String (b));
        const auto mixed = (__int128) a * 0x9E3779B9LL + (__int128) b * 0xC90FDAA2LL;
        const auto shifted = (juce::int64) (juce::uint64) (unsigned __int128) mixed >> 5;   // wraps to 64 bits, then arithmetic shift

        RandomGenerator generator;
        generator.setSeed (a, b);
        EXPECT_EQ ((juce::uint64) generator.getState(), step48 ((juce::uint64) shifted));
    }
}

TEST (StandardRandomGenerator, BoundedDrawsStayInRangeAndFillBytesUsesThem)
{
    RandomGenerator generator (123);
    std::vector<int> seen (256, 0);

    for (int i = 0; i < 20000; ++i)
    {
        const auto value = generator.nextInt (256);
        ASSERT_GE (value, 0);
        ASSERT_LT (value, 256);
        ++seen[(size_t) value];
    }

    EXPECT_EQ (std::count (seen.begin(), seen.end(), 0), 0);    // every byte value occurs

    RandomGenerator a (9), b (9);
    juce::uint8 bytes[7];
    a.fillBytes (bytes, sizeof (bytes));

    for (auto byte : bytes)
        EXPECT_EQ ((int) byte, (int) ((b.next32() & 0x7fffffff) % 256));

    RandomGenerator one (5);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (one.nextInt (1), 0);
}

TEST (StandardRandomGenerator, PickWeightedFollowsTheDrawAgainstTheWeights)
{
    struct Case
    {
        std::vector<double> weights;
        double total;
    };

    const std::vector<Case> cases
    {
        { { 0.0, 1.0 }, 0.0 },                  // a zero total means the sum of the weights
        { { 1.0, 2.0, 3.0 }, 0.0 },
        { { 0.25, 0.25 }, 10.0 },               // the draw mostly runs past the list: the last index
        { { 5.0 }, 0.0 },
    };

    for (size_t c = 0; c < cases.size(); ++c)
    {
        SCOPED_TRACE (c);
        auto& [weights, total] = cases[c];
        RandomGenerator generator ((juce::int32) (c + 1)), predictor = generator;

        for (int draw = 0; draw < 200; ++draw)
        {
            auto t = total;

            if (t == 0.0)
                for (auto w : weights)
                    t += w;

            auto r = predictor.next32() / 4294967295.0 * t;
            int expected = (int) weights.size() - 1;

            for (size_t i = 0; i < weights.size(); ++i)
            {
                if (r <= weights[i]) { expected = (int) i; break; }
                r -= weights[i];
            }

            ASSERT_EQ (generator.pickWeighted (weights.data(), (int) weights.size(), total), expected) << "draw " << draw;
        }
    }

    // With weights 0 and 1 only an exact zero draw picks the first.
    RandomGenerator generator (77);
    const double weights[] = { 0.0, 1.0 };
    int firsts = 0;

    for (int i = 0; i < 1000; ++i)
        firsts += generator.pickWeighted (weights, 2, 0.0) == 0 ? 1 : 0;

    EXPECT_EQ (firsts, 0);
}

TEST (StandardRandomGenerator, GaussianUsesTheFirstOfEachAcceptedPair)
{
    RandomGenerator generator (31), predictor = generator;

    for (int i = 0; i < 100; ++i)
    {
        double u, s;

        do
        {
            u = predictor.next32() / 4294967295.0 * 2.0 - 1.0;
            const auto v = predictor.next32() / 4294967295.0 * 2.0 - 1.0;
            s = v * v + u * u;
        }
        while (s >= 1.0);

        // The second value of the pair is dropped, not kept for the next call.
        ASSERT_DOUBLE_EQ (generator.nextGaussian(), u * std::sqrt (-2.0 * std::log (s) / s)) << "draw " << i;
        ASSERT_EQ (generator.getState(), predictor.getState());
    }
}

TEST (StandardRandomGenerator, GaussianDrawsLookStandardNormal)
{
    RandomGenerator generator (2024);
    constexpr int n = 20000;
    double sum = 0, sumOfSquares = 0;

    for (int i = 0; i < n; ++i)
    {
        const auto x = generator.nextGaussian();
        ASSERT_TRUE (std::isfinite (x));
        sum += x;
        sumOfSquares += x * x;
    }

    const auto mean = sum / n;
    EXPECT_NEAR (mean, 0.0, 0.05);
    EXPECT_NEAR (sumOfSquares / n - mean * mean, 1.0, 0.05);
}

} // namespace
} // namespace zek
