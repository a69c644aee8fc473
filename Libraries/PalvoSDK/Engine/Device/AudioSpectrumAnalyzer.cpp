/*
 * Computes a spectrum in stages: it cuts the block to a power-of-two length, brings the window
 * table up to date, weights the samples, transforms them and scales the result. The table, the
 * transform and the buffers are members that last from call to call, so two calls must not overlap
 * on one object.
 */
#include "PalvoSDK/Engine/Device/AudioSpectrumAnalyzer.h"

#include <cmath>
#include <cstdlib>

namespace
{
    bool isKnownWindow (juce::int64 windowType) noexcept
    {
        return windowType > palvo::AudioSpectrumWindow::none && windowType <= palvo::AudioSpectrumWindow::flatTop;
    }

    /** n itself when it is a power of two, else the largest power of two below it; at least 2. */
    int transformLengthFor (int n) noexcept
    {
        int length = 2;

        // For n = 1000 the length doubles up to 512 and stops, as 512 exceeds 500; for n = 1024 it
        // reaches 1024. Comparing with n / 2 keeps the doubling from passing n or overflowing.
        while (length <= n / 2)
            length *= 2;

        return length;
    }

    float windowValue (juce::int64 windowType, int i, int length) noexcept
    {
        using Window = palvo::AudioSpectrumWindow;

        if (windowType == Window::triangle)
        {
            const int h = length / 2;
            // For length 8, h is 4 and i = 0 .. 7 gives 0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25.
            return static_cast<float> (h - std::abs (i - h)) / static_cast<float> (h);
        }

        // Periodic windows (over N, not N - 1), all in single precision.
        const auto twoPi = static_cast<float> (juce::MathConstants<double>::twoPi);
        const float x = twoPi * static_cast<float> (i) / static_cast<float> (length);

        switch (windowType)
        {
            case Window::hanning:   return 0.5f - 0.5f * std::cos (x);
            case Window::hamming:   return 0.54f - 0.46f * std::cos (x);
            case Window::blackman:  return 0.42f - 0.5f * std::cos (x) + 0.08f * std::cos (2.0f * x);
            case Window::flatTop:   return 0.2810639f - 0.5208972f * std::cos (x) + 0.1980399f * std::cos (2.0f * x);
            default:                return 1.0f;
        }
    }
}

AudioSpectrumAnalyzer::AudioSpectrumAnalyzer() = default;
AudioSpectrumAnalyzer::~AudioSpectrumAnalyzer() = default;

void AudioSpectrumAnalyzer::computeSpectrum (const float* samples, int numSamples, juce::int64 windowType)
{
    if (numSamples < 2 || samples == nullptr)
        return;

    const int length = transformLengthFor (numSamples);
    const auto size = static_cast<size_t> (length);
    updateWindowTable (windowType, length);

    const float* input = samples;

    // An empty table means no window: the transform then reads the caller's samples directly,
    // without a copy.
    if (! windowTable.empty())
    {
        windowedSamples.resize (size);

        for (size_t i = 0; i < size; ++i)
            windowedSamples[i] = windowTable[i] * samples[i];

        input = windowedSamples.data();
    }

    if (fft == nullptr || fft->getLength() != length)
    {
        fft.reset();
        fft = std::make_unique<ffft::FFTReal<float>> (length);
    }

    fftOutput.resize (size);
    fft->transform (fftOutput.data(), input);

    const size_t half = size / 2;
    magnitudes.resize (half);

    for (size_t k = 0; k < half; ++k)
    {
        const float real = fftOutput[k];
        const float imaginary = fftOutput[k + half];
        // Adding 1 keeps the logarithm from going below 0: silence gives log10 (1) = 0, and a
        // power of 99 gives 2 / 10 = 0.2.
        magnitudes[k] = std::log10 (real * real + imaginary * imaginary + 1.0f) / 10.0f;
    }
}

void AudioSpectrumAnalyzer::updateWindowTable (juce::int64 windowType, int length)
{
    const bool known = isKnownWindow (windowType);
    const auto wanted = known ? static_cast<size_t> (std::max (length, 0)) : size_t (0);

    // The size is compared as well as the type, because the same window over another length needs
    // other values.
    if (window.getValue() == windowType && windowTable.size() == wanted)
        return;

    window.setValue (windowType, zek::Notify::no);

    if (! known)
    {
        windowTable.clear();
        return;
    }

    windowTable.resize (wanted);

    for (int i = 0; i < length; ++i)
        windowTable[static_cast<size_t> (i)] = windowValue (windowType, i, length);
}
