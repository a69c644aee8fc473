/*
 * Checks the real-input transform and the spectrum analyzer built on it against references
 * computed separately: closed forms, pure tones and FFTW in double precision. The transform tests
 * fix the packed output order, which the analyzer tests then rely on to rebuild the expected
 * magnitudes by hand. The analyzer keeps its window table, its transform and its last magnitudes
 * between calls, so several tests run one instance repeatedly and look at what was kept or
 * rebuilt. The last test needs the object-model fixture because it looks the window enumeration up
 * in the class registry.
 */
#include "PalvoSDK/Engine/Device/AudioSpectrumAnalyzer.h"
#include "PalvoSDK/Engine/Device/FFTReal.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ClassRegistry.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{

/** FFTW's double-precision r2c transform of samples (the independent reference) in the transform's
    packed order: real parts 0 .. N/2, then minus the imaginary parts 1 .. N/2 - 1. */
std::vector<double> audioSpectrumExactPacked (const std::vector<float>& samples)
{
    const int n = static_cast<int> (samples.size());
    auto* in = fftw_alloc_real (static_cast<size_t> (n));
    // A real-to-complex transform of n samples yields n / 2 + 1 complex bins; the others would be
    // mirror images.
    auto* out = fftw_alloc_complex (static_cast<size_t> (n / 2 + 1));
    // The plan is made before the samples are copied in, because FFTW planning may overwrite its
    // arrays with flags other than FFTW_ESTIMATE. Keep this order if the flag changes.
    const auto plan = fftw_plan_dft_r2c_1d (n, in, out, FFTW_ESTIMATE);
    std::copy (samples.begin(), samples.end(), in);
    fftw_execute (plan);

    const size_t half = samples.size() / 2;
    std::vector<double> packed (samples.size());

    for (size_t k = 0; k <= half; ++k)
        packed[k] = out[k][0];

    // Bins 0 and N/2 have no imaginary part for real input, so they are left out and the result
    // fits in exactly N values. For N = 8, entries 0 to 4 are real parts and entries 5 to 7 are
    // the negated imaginary parts of bins 1 to 3.
    for (size_t k = 1; k < half; ++k)
        packed[half + k] = -out[k][1];

    fftw_destroy_plan (plan);
    // Memory from the fftw_alloc functions has to be released with fftw_free, not with free or
    // delete.
    fftw_free (out);
    fftw_free (in);
    return packed;
}

// The same length and seed give the same samples again, so a failure can be repeated and analyzers
// can be compared on equal input.
std::vector<float> audioSpectrumRandomSamples (size_t n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples (n);

    for (auto& sample : samples)
        sample = distribution (random);

    return samples;
}

//==============================================================================
TEST (FFTRealTest, ShortLengthsFollowTheirClosedForms)
{
    {
        // With one sample the transform is the identity.
        ffft::FFTReal<float> fft (1);
        const float input[] = { -2.5f };
        float output[1] = {};
        fft.transform (output, input);
        EXPECT_EQ (fft.getLength(), 1);
        EXPECT_EQ (output[0], -2.5f);
    }
    {
        // With two samples the outputs are the sum and the difference: 3 + 5 = 8 and 3 - 5 = -2.
        // Such small whole numbers are exact in float, which allows comparison without a
        // tolerance.
        ffft::FFTReal<float> fft (2);
        const float input[] = { 3.0f, 5.0f };
        float output[2] = {};
        fft.transform (output, input);
        EXPECT_EQ (output[0], 8.0f);
        EXPECT_EQ (output[1], -2.0f);
    }
    {
        // x0 = 1, x1 = 2, x2 = 4, x3 = 8: X0 = 15, X1 = -3 + 6i, X2 = -5.
        ffft::FFTReal<float> fft (4);
        const float input[] = { 1.0f, 2.0f, 4.0f, 8.0f };
        float output[4] = {};
        fft.transform (output, input);
        EXPECT_EQ (output[0], 15.0f);
        EXPECT_EQ (output[1], -3.0f);
        EXPECT_EQ (output[2], -5.0f);
        // Entry 3 is N/2 + 1, the imaginary part of X1 with its sign turned: 6 is stored as -6.
        EXPECT_EQ (output[3], -6.0f);
    }
}

TEST (FFTRealTest, EveryLengthFromEightMatchesFftwInPackedOrder)
{
    // 2^14 and above run the oscillator passes. Against a transform in double precision, the error
    // is rounding alone, relative to the largest value at most 1.5e-7 up to 2^13 (about a float
    // step) and 1.4e-6 with the oscillators; a constant off in its fifth digit (0.7071 for the
    // square root of one half) makes it 1.8e-6 and more.
    for (int bits = 3; bits <= 17; ++bits)
    {
        const size_t n = size_t (1) << bits;
        SCOPED_TRACE ("N = " + std::to_string (n));
        // Using the exponent as the seed gives each length its own repeatable input.
        const auto samples = audioSpectrumRandomSamples (n, static_cast<unsigned> (bits));
        const auto expected = audioSpectrumExactPacked (samples);

        double largest = 0.0;

        for (const auto value : expected)
            largest = std::max (largest, std::abs (value));

        ffft::FFTReal<float> fft (static_cast<long> (n));
        ASSERT_EQ (fft.getLength(), static_cast<long> (n));
        std::vector<float> output (n, std::nanf (""));
        // The transform reads a copy, so that samples remains to compare it with after both runs.
        const auto input = samples;

        // Twice: the second run must not depend on what the first left in the work buffer.
        for (int run = 0; run < 2; ++run)
        {
            fft.transform (output.data(), input.data());

            double worst = 0.0;
            size_t worstIndex = 0;

            for (size_t k = 0; k < n; ++k)
            {
                const double error = std::abs (static_cast<double> (output[k]) - expected[k]);

                if (! (error <= worst))
                {
                    worst = error;
                    worstIndex = k;
                }
            }

            // Rounding error grows with the size of the values, so the limit is scaled by the
            // largest expected one. The two factors leave a little over twice the measured errors
            // as margin.
            EXPECT_LE (worst, (bits < 14 ? 4.0e-7 : 3.0e-6) * largest)
                << "at " << worstIndex << ": " << output[worstIndex] << " instead of " << expected[worstIndex];
        }

        EXPECT_EQ (input, samples) << "the input is not modified";
    }
}

TEST (FFTRealTest, PureTonesLandInTheirBinWithTheirPhase)
{
    // cos gives a real part of N/2 at its bin, sin minus an imaginary part of N/2 (stored as +N/2).
    constexpr int n = 32768;
    const struct { int bin; bool sine; } cases[] = { { 1, false }, { 1, true }, { 4097, false }, { 12345, true } };

    // One transform serves all the tones, so a case would also show anything left over from the
    // case before it.
    ffft::FFTReal<float> fft (n);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("bin " + std::to_string (c.bin) + (c.sine ? " sine" : " cosine"));
        std::vector<float> samples (n), output (n);

        for (int t = 0; t < n; ++t)
        {
            const double angle = 2.0 * juce::MathConstants<double>::pi * c.bin * t / n;
            samples[static_cast<size_t> (t)] = static_cast<float> (c.sine ? std::sin (angle) : std::cos (angle));
        }

        fft.transform (output.data(), samples.data());

        const auto realAt = output[static_cast<size_t> (c.bin)];
        // Bin 12345 has its imaginary part at 16384 + 12345 = 28729.
        const auto negatedImaginaryAt = output[static_cast<size_t> (n / 2 + c.bin)];
        // The tone's own part must reach N/2 = 16384 and the other part must vanish. A tolerance
        // of 0.5 is about 3e-5 of the peak.
        EXPECT_NEAR (realAt, c.sine ? 0.0f : n / 2.0f, 0.5f);
        EXPECT_NEAR (negatedImaginaryAt, c.sine ? n / 2.0f : 0.0f, 0.5f);
    }
}

//==============================================================================
TEST (AudioSpectrumAnalyzerTest, MagnitudesAreHalfTheTransformLengthFromThePowerOfTwoBelow)
{
    // The sample count is rounded down to a power of two and then halved: 1000 becomes 512 and
    // gives 256 magnitudes, 3 becomes 2 and gives one.
    const struct { int samples; size_t magnitudes; } cases[] = { { 1024, 512 }, { 1000, 256 }, { 2, 1 }, { 3, 1 }, { 513, 256 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.samples);
        AudioSpectrumAnalyzer analyzer;
        const auto samples = audioSpectrumRandomSamples (static_cast<size_t> (c.samples), 7);
        analyzer.computeSpectrum (samples.data(), c.samples, palvo::AudioSpectrumWindow::hanning);
        EXPECT_EQ (analyzer.magnitudes.size(), c.magnitudes);
        ASSERT_NE (analyzer.fft, nullptr);
        EXPECT_EQ (analyzer.fft->getLength(), static_cast<long> (2 * c.magnitudes));
    }

    // 1000 samples are analysed over their first 512: what follows makes no difference.
    auto samples = audioSpectrumRandomSamples (1000, 3);
    // Separate analyzers, so that equal results cannot come from magnitudes kept from an earlier
    // call.
    AudioSpectrumAnalyzer whole, first, changedTail;
    whole.computeSpectrum (samples.data(), 1000, palvo::AudioSpectrumWindow::none);
    first.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::none);
    // The tail may be overwritten only now, after the first analyzer has read the original
    // samples.
    std::fill (samples.begin() + 512, samples.end(), 0.75f);
    changedTail.computeSpectrum (samples.data(), 1000, palvo::AudioSpectrumWindow::none);
    EXPECT_EQ (whole.magnitudes, first.magnitudes);
    EXPECT_EQ (changedTail.magnitudes, first.magnitudes);
}

TEST (AudioSpectrumAnalyzerTest, MagnitudesAreTheLogarithmOfTheWindowedPower)
{
    constexpr size_t n = 2048;
    const auto samples = audioSpectrumRandomSamples (n, 11);

    AudioSpectrumAnalyzer analyzer;
    analyzer.computeSpectrum (samples.data(), static_cast<int> (n), palvo::AudioSpectrumWindow::hamming);
    ASSERT_EQ (analyzer.magnitudes.size(), n / 2);

    std::vector<float> windowed (n);

    // The angle is divided by n, not n - 1, to match the analyzer's periodic window tables.
    for (size_t i = 0; i < n; ++i)
        windowed[i] = (0.54f - 0.46f * std::cos (2.0f * juce::MathConstants<float>::pi * static_cast<float> (i) / n)) * samples[i];

    const auto packed = audioSpectrumExactPacked (windowed);

    for (size_t k = 0; k < n / 2; ++k)
    {
        // Entry 0 pairs the constant term with the term at half the sample rate.
        const double power = packed[k] * packed[k] + packed[k + n / 2] * packed[k + n / 2];
        // A magnitude is log10 (power + 1) / 10. Adding 1 keeps the logarithm at zero or above and
        // makes zero power give exactly 0.
        EXPECT_NEAR (analyzer.magnitudes[k], std::log10 (power + 1.0) / 10.0, 1.0e-4) << "at " << k;
    }
}

TEST (AudioSpectrumAnalyzerTest, SilenceAndConstantsGiveExactMagnitudes)
{
    AudioSpectrumAnalyzer analyzer;
    const std::vector<float> silence (1024, 0.0f);
    analyzer.computeSpectrum (silence.data(), 1024, palvo::AudioSpectrumWindow::blackman);
    ASSERT_EQ (analyzer.magnitudes.size(), 512u);
    EXPECT_TRUE (std::all_of (analyzer.magnitudes.begin(), analyzer.magnitudes.end(), [] (float m) { return m == 0.0f; }));

    for (const float a : { 0.25f, -1.0f, 3.0f })
    {
        SCOPED_TRACE (a);
        const std::vector<float> constant (1024, a);
        analyzer.computeSpectrum (constant.data(), 1024, palvo::AudioSpectrumWindow::none);
        // A constant puts all its power in entry 0, where the transform sums the samples. For 0.25
        // the sum is 256 and the power 65536, so the magnitude is about 0.48; squaring makes the
        // sign of the constant irrelevant.
        EXPECT_FLOAT_EQ (analyzer.magnitudes[0], std::log10 (std::pow (1024.0f * a, 2.0f) + 1.0f) / 10.0f);

        for (size_t k = 1; k < analyzer.magnitudes.size(); ++k)
            ASSERT_NEAR (analyzer.magnitudes[k], 0.0f, 1.0e-6f) << "at " << k;
    }

    // A power of 10^10 - 1 is the top of the range.
    const float top = std::sqrt (1.0e10f - 1.0f) / 2.0f;
    // Two equal samples have the sum 2 * top and the difference 0, so the power plus 1 is 10^10,
    // whose logarithm of 10 is scaled to 1.
    const float pair[] = { top, top };
    analyzer.computeSpectrum (pair, 2, palvo::AudioSpectrumWindow::none);
    EXPECT_FLOAT_EQ (analyzer.magnitudes[0], 1.0f);
}

TEST (AudioSpectrumAnalyzerTest, FewerThanTwoSamplesKeepThePreviousMagnitudes)
{
    AudioSpectrumAnalyzer analyzer;
    const auto samples = audioSpectrumRandomSamples (256, 5);
    analyzer.computeSpectrum (samples.data(), 256, palvo::AudioSpectrumWindow::flatTop);
    const auto before = analyzer.magnitudes;
    ASSERT_EQ (before.size(), 128u);

    const float one[] = { 0.5f };
    analyzer.computeSpectrum (one, 1, palvo::AudioSpectrumWindow::flatTop);
    // Asking for another window as well shows that a call with too few samples leaves the
    // magnitudes alone whatever type it names.
    analyzer.computeSpectrum (one, 0, palvo::AudioSpectrumWindow::none);
    EXPECT_EQ (analyzer.magnitudes, before);
    // The transform also keeps the length of the last spectrum that was computed.
    EXPECT_EQ (analyzer.fft->getLength(), 256);
}

//==============================================================================
TEST (AudioSpectrumAnalyzerTest, WindowTablesArePeriodic)
{
    AudioSpectrumAnalyzer analyzer;
    analyzer.updateWindowTable (palvo::AudioSpectrumWindow::triangle, 8);
    // The triangle climbs by 1 / (N/2) = 0.25 to its peak at N/2, then falls. It ends at 0.25
    // rather than 0, because the zero that would follow is the first value of the next period.
    EXPECT_EQ (analyzer.windowTable, (std::vector<float> { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f }));

    analyzer.updateWindowTable (palvo::AudioSpectrumWindow::hanning, 1024);
    ASSERT_EQ (analyzer.windowTable.size(), 1024u);
    EXPECT_EQ (analyzer.windowTable[0], 0.0f);
    EXPECT_EQ (analyzer.windowTable[512], 1.0f);
    // The quarter points lie symmetrically around the peak at 512, so their values are equal to
    // the last bit.
    EXPECT_EQ (analyzer.windowTable[256], analyzer.windowTable[768]);

    // Each window against its formula in double precision, at points over the whole period.
    const struct { juce::int64 type; double a0, a1, a2; } cosineWindows[] = {
        { palvo::AudioSpectrumWindow::hanning,  0.5,       0.5,       0.0 },
        { palvo::AudioSpectrumWindow::hamming,  0.54,      0.46,      0.0 },
        { palvo::AudioSpectrumWindow::blackman, 0.42,      0.5,       0.08 },
        { palvo::AudioSpectrumWindow::flatTop,  0.2810639, 0.5208972, 0.1980399 },
    };
    constexpr int n = 64;

    for (const auto& w : cosineWindows)
    {
        SCOPED_TRACE (w.type);
        analyzer.updateWindowTable (w.type, n);
        ASSERT_EQ (analyzer.windowTable.size(), size_t (n));
        // Building a table also records its type in the analyzer.
        EXPECT_EQ (analyzer.window.getValue(), w.type);

        // Index 32 is the peak, and 63 tells a period of N from one of N - 1, which would bring
        // the last value back to that of index 0.
        for (int i : { 0, 1, 13, 32, 50, 63 })
        {
            const double x = 2.0 * juce::MathConstants<double>::pi * i / n;
            EXPECT_NEAR (analyzer.windowTable[size_t (i)], w.a0 - w.a1 * std::cos (x) + w.a2 * std::cos (2.0 * x), 1.0e-6) << "at " << i;
        }
    }

    analyzer.updateWindowTable (palvo::AudioSpectrumWindow::triangle, n);
    // The last of 64 entries is one step above zero: (64 - 63) / 32.
    EXPECT_FLOAT_EQ (analyzer.windowTable[n - 1], 1.0f / (n / 2));
}

TEST (AudioSpectrumAnalyzerTest, TheWindowTableIsRebuiltOnlyWhenTypeOrLengthChanges)
{
    AudioSpectrumAnalyzer analyzer;
    const auto samples = audioSpectrumRandomSamples (512, 9);
    analyzer.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::hanning);
    ASSERT_EQ (analyzer.windowTable.size(), 512u);
    // Held only to compare addresses later; the analyzer keeps ownership of the transform.
    const auto* transform = analyzer.fft.get();

    // A mark in the table survives a spectrum of the same type and length: nothing was rebuilt.
    analyzer.windowTable[1] = 42.0f;
    analyzer.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::hanning);
    // No window here reaches 42, so finding it again proves that the table was not written.
    EXPECT_EQ (analyzer.windowTable[1], 42.0f);
    EXPECT_EQ (analyzer.fft.get(), transform) << "the transform is kept while the length stays";

    // hanning to none: the table empties and the raw samples are analysed.
    AudioSpectrumAnalyzer raw;
    // This fresh analyzer supplies the unwindowed magnitudes that the later comparisons use.
    raw.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::none);
    analyzer.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::none);
    EXPECT_TRUE (analyzer.windowTable.empty());
    EXPECT_EQ (analyzer.window.getValue(), palvo::AudioSpectrumWindow::none);
    EXPECT_EQ (analyzer.magnitudes, raw.magnitudes);

    // And back: rebuilt once, then kept.
    analyzer.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::hanning);
    ASSERT_EQ (analyzer.windowTable.size(), 512u);
    // The table was emptied in between, so returning to the earlier type and length has to compute
    // it anew, and the mark is gone.
    EXPECT_NE (analyzer.windowTable[1], 42.0f);
    analyzer.windowTable[1] = 42.0f;
    analyzer.computeSpectrum (samples.data(), 512, palvo::AudioSpectrumWindow::hanning);
    EXPECT_EQ (analyzer.windowTable[1], 42.0f);

    // A new length rebuilds the table and the transform.
    analyzer.computeSpectrum (samples.data(), 256, palvo::AudioSpectrumWindow::hanning);
    EXPECT_EQ (analyzer.windowTable.size(), 256u);
    // The peak has moved to the middle of the shorter table. Index 128 of the table for 512
    // samples would be 0.5, so the old table was not merely cut short.
    EXPECT_EQ (analyzer.windowTable[128], 1.0f);
    EXPECT_EQ (analyzer.fft->getLength(), 256);

    // A value that names no window (a loaded number) analyses the raw samples.
    analyzer.computeSpectrum (samples.data(), 512, 17);
    EXPECT_TRUE (analyzer.windowTable.empty());
    EXPECT_EQ (analyzer.magnitudes, raw.magnitudes);
}

//==============================================================================
class AudioSpectrumWindowClassTest : public palvo::test::SdkObjectModelTest {};

TEST_F (AudioSpectrumWindowClassTest, TheSixWindowsAreRegisteredInValueOrderWithoutLabels)
{
    // The cast gives null both when the name is not registered and when it belongs to a class that
    // is not an enumeration.
    auto* cls = dynamic_cast<zek::EnumerationClass*> (zek::findClass ("AudioSpectrumWindow"));
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (palvo::AudioSpectrumWindow::getStaticClass(), cls);

    // The position of a name is its numeric value, so reordering the enumeration would change what
    // stored numbers mean.
    const char* const names[] = { "none", "triangle", "hanning", "hamming", "blackman", "flatTop" };

    for (int value = 0; value < 6; ++value)
    {
        palvo::AudioSpectrumWindow window (value);
        EXPECT_EQ (window.toString(), names[value]);
        EXPECT_TRUE (window.isValid());
    }

    EXPECT_EQ (palvo::AudioSpectrumWindow().getValue(), palvo::AudioSpectrumWindow::none);
    // The first number past the last window can be held by the object, but it does not count as
    // valid.
    EXPECT_FALSE (palvo::AudioSpectrumWindow (6).isValid());
}

} // namespace
