#pragma once

#include "PalvoSDK/Engine/Device/AudioSpectrumWindow.h"
#include "PalvoSDK/Engine/Device/FFTReal.h"

#include <memory>
#include <vector>

//==============================================================================
/**
    The spectrum of one audio channel's last block: its samples, weighted by a window, through a
    real Fourier transform of power-of-two length, as N / 2 magnitudes on a logarithmic scale from 0
    (silence) to 1 (a power of 10^10 - 1).

    Each internal audio device callback owns one. It runs in the device update, never on the audio
    thread; one thread at a time. The window table and the transform are rebuilt only when the
    window type or the length changes, and every array keeps its storage between calls.
*/
class AudioSpectrumAnalyzer
{
public:
    AudioSpectrumAnalyzer();
    ~AudioSpectrumAnalyzer();

    AudioSpectrumAnalyzer (const AudioSpectrumAnalyzer&) = delete;
    AudioSpectrumAnalyzer& operator= (const AudioSpectrumAnalyzer&) = delete;

    /** Fills magnitudes from the first N of numSamples samples, N being numSamples when it is a
        power of two, else the largest power of two below it: magnitudes[k] = log10 (re^2 + im^2 + 1)
        / 10 for k = 0 .. N/2 - 1, entry 0 pairing the constant term with the one at half the sample
        rate. windowType is a palvo::AudioSpectrumWindow value; one that names no window counts as
        none. Fewer than 2 samples change nothing: magnitudes keeps the previous spectrum. */
    void computeSpectrum (const float* samples, int numSamples, juce::int64 windowType);

    /** Makes windowTable hold the window of windowType over length samples (empty for none, or a
        value that names no window); nothing happens when it already does. */
    void updateWindowTable (juce::int64 windowType, int length);

    /** The window of the last length and type; empty for none. */
    std::vector<float> windowTable;
    /** The type windowTable was built for; none at construction. */
    palvo::AudioSpectrumWindow window;
    /** The windowed samples the transform reads (unused for none). */
    std::vector<float> windowedSamples;
    /** The result: N / 2 entries. */
    std::vector<float> magnitudes;
    /** The packed transform, N entries (see ffft::FFTReal). */
    std::vector<float> fftOutput;
    /** The transform of the current length; null until the first spectrum. */
    std::unique_ptr<ffft::FFTReal<float>> fft;
};
