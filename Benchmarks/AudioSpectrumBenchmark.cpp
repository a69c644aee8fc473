// The audio spectrum's work, each case against a reference measured in the same run, one function
// per case. Each iteration times both, in turn first, over the same number of rounds; "ratio" is
// the median of the first over the median of the second.
//
// fftRealAgainstFftw: ffft::FFTReal<float>::transform of N random samples against FFTW 3's planned
// single-precision r2c transform of the same samples (FFTW_MEASURE, out of place), for N = 1024 and
// N = 65536 (target: at most 4). The program fails when the two results differ by more than 1e-4 of
// the largest magnitude.
//
// processAudioAgainstBareLoop: one hardware buffer through a standard audio device at unity gains
// with one client attached (StandardAudioDevice::processAudio: outputs zeroed, the input and output
// blocks collected for the meters, the client run under the clients' lock) against a bare loop that
// zeroes the outputs and calls the same client through its interface. Two channels of 512 samples,
// blocks of 1024 (target: at most 1.2). The program fails when the device's outputs differ from the
// bare loop's.

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/FFTReal.h"
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

bool audioSpectrumResultsDiffer = false;

template <class Run>
double audioSpectrumSecondsOf (Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void fftRealAgainstFftw (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    const auto size = static_cast<size_t> (n);
    // About two million samples a round whatever the length.
    const int rounds = std::max (1, (1 << 21) / n);

    std::vector<float> samples (size), output (size);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

    for (auto& sample : samples)
        sample = distribution (random);

    ffft::FFTReal<float> fft (n);

    auto* fftwInput = fftwf_alloc_real (size);
    auto* fftwOutput = fftwf_alloc_complex (size / 2 + 1);
    const auto plan = fftwf_plan_dft_r2c_1d (n, fftwInput, fftwOutput, FFTW_MEASURE); // planning overwrites the arrays
    std::copy (samples.begin(), samples.end(), fftwInput);

    std::vector<double> oursSeconds, referenceSeconds;
    bool oursFirst = true;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = audioSpectrumSecondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    fft.transform (output.data(), samples.data());
                    benchmark::ClobberMemory();
                }
            });
        };

        const auto runReference = [&]
        {
            reference = audioSpectrumSecondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    fftwf_execute (plan);
                    benchmark::ClobberMemory();
                }
            });
        };

        if (oursFirst) { runOurs(); runReference(); }
        else           { runReference(); runOurs(); }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
        oursFirst = ! oursFirst;
    }

    // The packed order: real parts 0 .. N/2, then minus the imaginary parts 1 .. N/2 - 1.
    float largest = 0.0f, worst = 0.0f;

    for (size_t k = 0; k <= size / 2; ++k)
    {
        largest = std::max (largest, std::hypot (fftwOutput[k][0], fftwOutput[k][1]));
        worst = std::max (worst, std::abs (output[k] - fftwOutput[k][0]));

        if (k > 0 && k < size / 2)
            worst = std::max (worst, std::abs (output[size / 2 + k] + fftwOutput[k][1]));
    }

    fftwf_destroy_plan (plan);
    fftwf_free (fftwOutput);
    fftwf_free (fftwInput);

    if (! (worst <= 1.0e-4f * largest))
    {
        audioSpectrumResultsDiffer = true;
        state.SkipWithError ("the transform differs from FFTW's");
        return;
    }

    zek::benchmarks::reportMedianRatio (state, "FFTReal_transform", oursSeconds,
                                        "fftwf_execute_r2c", referenceSeconds, zek::benchmarks::milliseconds);
    state.counters["N"] = n;
    state.counters["rounds"] = rounds;
}


bool audioDeviceOutputsDiffer = false;

constexpr size_t audioDeviceNumChannels = 2, audioDeviceNumSamples = 512;

/** What a client of the engine's audio does at least: it writes its input, scaled, to its output. */
class AudioDeviceBenchmarkClient : public palvo::AudioDeviceCallback
{
public:
    void processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64,
                       float* const* outputs, juce::uint64 numOutputChannels, juce::uint64,
                       juce::uint64 samples, double) override
    {
        for (juce::uint64 c = 0; c < numOutputChannels && c < numInputChannels; ++c)
            for (juce::uint64 i = 0; i < samples; ++i)
                outputs[c][i] += inputs[c][i] * 0.5f;
    }
};

/** The two sides' buffers: a sine-like ramp in, outputs left dirty between buffers. */
struct AudioDeviceBenchmarkBuffers
{
    AudioDeviceBenchmarkBuffers()
    {
        for (size_t c = 0; c < audioDeviceNumChannels; ++c)
        {
            in[c].resize (audioDeviceNumSamples);
            out[c].resize (audioDeviceNumSamples, 1.0f);

            for (size_t i = 0; i < audioDeviceNumSamples; ++i)
                in[c][i] = (float) ((i * (c + 3)) % 97) / 97.0f - 0.5f;

            inputs[c] = in[c].data();
            outputs[c] = out[c].data();
        }
    }

    std::vector<float> in[audioDeviceNumChannels], out[audioDeviceNumChannels];
    const float* inputs[audioDeviceNumChannels];
    float* outputs[audioDeviceNumChannels];
};

void processAudioAgainstBareLoop (benchmark::State& state)
{
    constexpr int rounds = 4000;
    palvo::StandardAudioDevice device;
    AudioDeviceBenchmarkClient client;
    device.addClient (&client);
    // The bare loop calls the client through its interface, as a device does, not inlined.
    palvo::AudioDeviceCallback* called = &client;
    benchmark::DoNotOptimize (called);
    AudioDeviceBenchmarkBuffers ours, reference;
    std::vector<double> oursSeconds, referenceSeconds;
    bool oursFirst = true;

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;

        const auto runOurs = [&]
        {
            oursTime = audioSpectrumSecondsOf ([&]
            {
                for (int r = 0; r < rounds; ++r)
                    device.processAudio (ours.inputs, audioDeviceNumChannels, 0, ours.outputs, audioDeviceNumChannels, 0, audioDeviceNumSamples, 0.0);
            });
        };

        const auto runReference = [&]
        {
            referenceTime = audioSpectrumSecondsOf ([&]
            {
                for (int r = 0; r < rounds; ++r)
                {
                    for (size_t c = 0; c < audioDeviceNumChannels; ++c)
                        std::fill (reference.outputs[c], reference.outputs[c] + audioDeviceNumSamples, 0.0f);

                    called->processAudio (reference.inputs, audioDeviceNumChannels, 0, reference.outputs, audioDeviceNumChannels, 0, audioDeviceNumSamples, 0.0);
                }
            });
        };

        if (oursFirst) { runOurs(); runReference(); }
        else           { runReference(); runOurs(); }

        for (size_t c = 0; c < audioDeviceNumChannels; ++c)
            audioDeviceOutputsDiffer = audioDeviceOutputsDiffer || ours.out[c] != reference.out[c];

        if (audioDeviceOutputsDiffer)
        {
            state.SkipWithError ("the device's outputs differ from the bare loop's");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
        oursFirst = ! oursFirst;
    }

    device.removeClient (&client);
    zek::benchmarks::reportMedianRatio (state, "StandardAudioDevice_processAudio", oursSeconds,
                                        "zero_outputs_and_call_client", referenceSeconds, zek::benchmarks::milliseconds);
    state.counters["buffers"] = rounds;
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("fftRealAgainstFftw", fftRealAgainstFftw)
        ->Arg (1024)->Arg (65536)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    benchmark::RegisterBenchmark ("processAudio/unityGains/oneClient/2x512", processAudioAgainstBareLoop)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (audioSpectrumResultsDiffer)
        std::fprintf (stderr, "the transform differs from FFTW's\n");

    if (audioDeviceOutputsDiffer)
        std::fprintf (stderr, "the device's outputs differ from the bare loop's\n");

    return ran && ! audioSpectrumResultsDiffer && ! audioDeviceOutputsDiffer ? 0 : 1;
}
