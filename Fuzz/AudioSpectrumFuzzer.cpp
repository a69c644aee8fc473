// Analyses arbitrary samples, as an audio driver may deliver them (any bit pattern: NaN, infinities,
// denormals), with any window value a loaded setting may hold, through one analyser kept from input
// to input (as a device's callback keeps it) and a fresh one. Both give N / 2 magnitudes for N the
// power of two at most the sample count (nothing for fewer than 2 samples), the same ones bit for
// bit, and finite samples of at most 1 in magnitude give finite magnitudes from 0 up.

#include "PalvoSDK/Engine/Device/AudioSpectrumAnalyzer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The longest block a device analyses here; longer inputs are cut to it.
    constexpr size_t maximumSamples = size_t (1) << 16;

    if (size < 1)
        return 0;

    static AudioSpectrumAnalyzer reused;
    const auto windowType = static_cast<juce::int64> (static_cast<int8_t> (data[0]));
    const size_t count = std::min ((size - 1) / sizeof (float), maximumSamples);
    std::vector<float> samples (count);

    if (count > 0)
        std::memcpy (samples.data(), data + 1, count * sizeof (float));

    const auto before = reused.magnitudes;
    AudioSpectrumAnalyzer fresh;
    fresh.computeSpectrum (samples.data(), static_cast<int> (count), windowType);
    reused.computeSpectrum (samples.data(), static_cast<int> (count), windowType);

    if (count < 2)
    {
        // Compared bit for bit: a previous spectrum may hold NaN.
        if (! fresh.magnitudes.empty() || reused.magnitudes.size() != before.size()
            || (! before.empty() && std::memcmp (reused.magnitudes.data(), before.data(), before.size() * sizeof (float)) != 0))
            std::abort();

        return 0;
    }

    size_t length = 2;

    while (length * 2 <= count)
        length *= 2;

    if (fresh.magnitudes.size() != length / 2 || reused.magnitudes.size() != length / 2
        || std::memcmp (fresh.magnitudes.data(), reused.magnitudes.data(), length / 2 * sizeof (float)) != 0)
        std::abort();

    bool bounded = true;

    for (size_t i = 0; i < length; ++i)
        bounded = bounded && std::isfinite (samples[i]) && std::abs (samples[i]) <= 1.0f;

    if (bounded)
        for (const float magnitude : fresh.magnitudes)
            if (! std::isfinite (magnitude) || magnitude < 0.0f)
                std::abort();

    return 0;
}
