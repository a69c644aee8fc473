#include "PalvoSDK/Engine/Device/FFTReal.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ffft
{

namespace
{
    constexpr long maximumLength = 1L << 30;

    long powerOfTwoAtMost (long n) noexcept
    {
        long power = 1;

        while (power <= n / 2 && power < maximumLength)
            power *= 2;

        return power;
    }

    /** The number of significant bits of n - 1: log2 n for a power of two. */
    int significantBitsBelow (long n) noexcept
    {
        int bits = 0;

        for (auto rest = static_cast<unsigned long> (n - 1); rest != 0; rest >>= 1)
            ++bits;

        return bits;
    }

    /** Where the cosines of pass p (3 or more) start: the runs of the passes before it, 2^(q-1)
        entries each for q from 3, fill 2^(p-1) - 4 entries. */
    constexpr long cosineRunStart (int pass) noexcept   { return (1L << (pass - 1)) - 4; }
}

template <class DataType>
void FFTReal<DataType>::Oscillator::setStep (double angle) noexcept
{
    const double laneStep = angle * lanes;
    const double halfSine = std::sin (laneStep / 2.0);
    stepOneMinusCosine = static_cast<DataType> (2.0 * halfSine * halfSine);
    stepSine = static_cast<DataType> (std::sin (laneStep));

    for (int lane = 0; lane < lanes; ++lane)
    {
        startCosine[lane] = static_cast<DataType> (std::cos (angle * (lane + 1)));
        startSine[lane] = static_cast<DataType> (std::sin (angle * (lane + 1)));
    }

    restart();
}

template <class DataType>
void FFTReal<DataType>::Oscillator::restart() noexcept
{
    for (int lane = 0; lane < lanes; ++lane)
    {
        positionCosine[lane] = startCosine[lane];
        positionSine[lane] = startSine[lane];
    }
}

template <class DataType>
void FFTReal<DataType>::Oscillator::step() noexcept
{
    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto oldCosine = positionCosine[lane];
        const auto oldSine = positionSine[lane];
        positionCosine[lane] = oldCosine - (stepOneMinusCosine * oldCosine + stepSine * oldSine);
        positionSine[lane] = oldSine - (stepOneMinusCosine * oldSine - stepSine * oldCosine);
    }
}

template <class DataType>
FFTReal<DataType>::FFTReal (long requestedLength)
{
    // The transform works on powers of two only; anything else is a mistake of the caller.
    jassert (requestedLength >= 1 && requestedLength <= maximumLength && (requestedLength & (requestedLength - 1)) == 0);
    length = powerOfTwoAtMost (std::max (requestedLength, 1L));
    numBits = significantBitsBelow (length);

    // Counting in reversed bit order: each entry flips the previous one's bits from the top down
    // until one turns from 0 to 1.
    bitReverseTable.resize (static_cast<size_t> (1L << numBits));

    for (size_t k = 1; k < bitReverseTable.size(); ++k)
    {
        auto value = static_cast<std::uint32_t> (bitReverseTable[k - 1]);

        for (int bit = numBits - 1; bit >= 0; --bit)
        {
            const auto mask = std::uint32_t (1) << bit;
            value ^= mask;

            if ((value & mask) != 0)
                break;
        }

        bitReverseTable[k] = static_cast<std::int32_t> (value);
    }

    // Twiddle cosines, one run per pass from 3 up to the last pass a table serves; the passes
    // above it step oscillators instead of reading a table that would grow with the length.
    const int lastTabled = std::min (numBits - 1, lastTablePass);

    if (lastTabled >= 3)
    {
        cosineTable.resize (static_cast<size_t> (cosineRunStart (lastTabled + 1)));

        for (int pass = 3; pass <= lastTabled; ++pass)
        {
            const long runLength = 1L << (pass - 1);
            const double step = juce::MathConstants<double>::pi / static_cast<double> (1L << pass);
            auto* run = cosineTable.data() + cosineRunStart (pass);

            for (long j = 0; j < runLength; ++j)
                run[j] = static_cast<DataType> (std::cos (static_cast<double> (j) * step));
        }
    }

    if (numBits > lastTablePass)
    {
        oscillators.resize (static_cast<size_t> (numBits - lastTablePass));

        for (size_t j = 0; j < oscillators.size(); ++j)
            oscillators[j].setStep (juce::MathConstants<double>::halfPi / static_cast<double> (1L << (lastTablePass + j)));
    }

    workBuffer.resize (static_cast<size_t> (length));
}

template <class DataType>
FFTReal<DataType>::~FFTReal() = default;

template <class DataType>
void FFTReal<DataType>::transform (DataType* output, const DataType* input)
{
    jassert (output != nullptr && input != nullptr && output != input);

    switch (numBits)
    {
        case 0:
            output[0] = input[0];
            return;

        case 1:
            output[0] = input[0] + input[1];
            output[1] = input[0] - input[1];
            return;

        case 2:
        {
            const auto evenSum = input[0] + input[2];
            const auto oddSum = input[1] + input[3];
            output[0] = evenSum + oddSum;
            output[1] = input[0] - input[2];
            output[2] = evenSum - oddSum;
            output[3] = input[1] - input[3];
            return;
        }

        default:
            break;
    }

    // The passes alternate between output and the work buffer. Passes 0 to 2 share one sweep (the
    // buffer pass 2 would write), then one write per pass: start in whichever buffer makes the last
    // one land in output.
    auto* destination = (numBits % 2 != 0) ? output : workBuffer.data();
    auto* other = (destination == output) ? workBuffer.data() : output;
    transformPassesZeroToTwo (destination, input);

    for (int pass = 3; pass < numBits; ++pass)
    {
        std::swap (destination, other);
        combineHalves (pass, destination, other);
    }

    jassert (destination == output);
}

template <class DataType>
void FFTReal<DataType>::transformPassesZeroToTwo (DataType* destination, const DataType* input) const noexcept
{
    // Passes 0 and 1 read the input in bit-reversed order into groups of four, and pass 2 combines
    // two such groups in place: each group of eight depends on itself only.
    const auto sqrtHalf = static_cast<DataType> (0.70710677f);
    const auto* reversed = bitReverseTable.data();

    for (long base = 0; base < length; base += 8)
    {
        auto* s = destination + base;

        for (int group = 0; group < 8; group += 4)
        {
            const auto a = input[reversed[base + group]];
            const auto b = input[reversed[base + group + 1]];
            const auto c = input[reversed[base + group + 2]];
            const auto d = input[reversed[base + group + 3]];
            s[group] = (c + d) + (a + b);
            s[group + 1] = a - b;
            s[group + 2] = (a + b) - (c + d);
            s[group + 3] = c - d;
        }

        const auto s0 = s[0], s1 = s[1], s3 = s[3], s4 = s[4], s5 = s[5], s7 = s[7];
        const auto u = (s5 - s7) * sqrtHalf;
        const auto v = (s7 + s5) * sqrtHalf;
        s[0] = s4 + s0;
        s[4] = s0 - s4;
        s[1] = s1 + u;
        s[3] = s1 - u;
        s[5] = v + s3;
        s[7] = v - s3;
    }
}

namespace
{
    /** The pointers of one block, each array indexed from its own base (the mirrored ones
        downward), so that the compiler sees plain strided runs it can vectorise. */
    template <class DataType>
    struct BlockHalves
    {
        const DataType* __restrict evenReal;
        const DataType* __restrict evenImaginary;
        const DataType* __restrict oddReal;
        const DataType* __restrict oddImaginary;
        DataType* __restrict out;
        DataType* __restrict outMiddle;
        DataType* __restrict outEnd;
    };

    /** Coefficients j and h - j for j from first to last - 1, with the twiddles
        cosines[j - first] and sines[sineStart + sineStep * j]: a sine step of -1 reads the sines
        downward from a mirrored end. */
    template <class DataType>
    inline void combineRun (const BlockHalves<DataType> b, long first, long last, const DataType* __restrict cosines,
                            const DataType* __restrict sines, long sineStart, long sineStep) noexcept
    {
        const auto* __restrict evenReal = b.evenReal;
        const auto* __restrict evenImaginary = b.evenImaginary;
        const auto* __restrict oddReal = b.oddReal;
        const auto* __restrict oddImaginary = b.oddImaginary;
        auto* __restrict out = b.out;
        auto* __restrict outMiddle = b.outMiddle;
        auto* __restrict outEnd = b.outEnd;

        for (long j = first; j < last; ++j)
        {
            const auto c = cosines[j - first];
            const auto s = sines[sineStart + sineStep * j];
            const auto twiddledReal = oddReal[j] * c - oddImaginary[j] * s;
            const auto twiddledImaginary = oddReal[j] * s + oddImaginary[j] * c;
            out[j] = evenReal[j] + twiddledReal;
            outMiddle[-j] = evenReal[j] - twiddledReal;
            outMiddle[j] = evenImaginary[j] + twiddledImaginary;
            outEnd[-j] = twiddledImaginary - evenImaginary[j];
        }
    }
}

template <class DataType>
void FFTReal<DataType>::combineHalves (int pass, DataType* destination, const DataType* source) noexcept
{
    // Each block of 2h values holds two packed spectra of h coefficients, of the even and of the
    // odd samples: X[j] = E[j] + W^j O[j] and X[h - j] from the conjugates, with the twiddle
    // W^j = cos (j pi / h) - i sin (j pi / h). The loops index every array from a base of its own,
    // the mirrored ones downward, which lets the compiler vectorise them.
    const long h = 1L << pass;
    const long quarter = h / 2;

    for (long base = 0; base < length; base += 2 * h)
    {
        const BlockHalves<DataType> halves { source + base, source + base + quarter, source + base + h, source + base + h + quarter,
                                             destination + base, destination + base + h, destination + base + 2 * h };

        halves.out[0] = halves.evenReal[0] + halves.oddReal[0];
        halves.outMiddle[0] = halves.evenReal[0] - halves.oddReal[0];
        halves.out[quarter] = halves.evenReal[quarter];
        halves.outMiddle[quarter] = halves.oddReal[quarter];

        if (pass <= lastTablePass)
        {
            // The sine is the cosine of the mirrored index.
            const auto* cosines = cosineTable.data() + cosineRunStart (pass);
            combineRun (halves, 1, quarter, cosines + 1, cosines, quarter, -1);
        }
        else
        {
            // Four coefficients a step: the lanes' positions are their twiddles.
            auto& oscillator = oscillators[static_cast<size_t> (pass - lastTablePass - 1)];
            constexpr int lanes = Oscillator::lanes;
            oscillator.restart();

            long j = 1;

            for (; j + lanes <= quarter; j += lanes)
            {
                combineRun (halves, j, j + lanes, oscillator.positionCosine, oscillator.positionSine, -j, 1);
                oscillator.step();
            }

            combineRun (halves, j, quarter, oscillator.positionCosine, oscillator.positionSine, -j, 1);
        }
    }
}

template class FFTReal<float>;

} // namespace ffft
