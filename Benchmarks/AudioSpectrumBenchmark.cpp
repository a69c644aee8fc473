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
// zeroes the outputs and calls the same client through its interface ("ratio"; target: at most 1.2),
// and against the same loop when it also copies the inputs and outputs into blocks as the meters
// need them ("ratio_to_collecting_loop": what the device adds beyond that work). Two channels of 512
// samples, eight of 256 and two of 64; blocks of 1024. With a client that does no more than the
// copies, the copies alone take the first ratio above its target. The program fails when the outputs differ from the bare loop's.

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/FFTReal.h"
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{

bool audioSpectrumResultsDiffer = false;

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
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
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
            reference = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    fftwf_execute (plan);
                    benchmark::ClobberMemory();
                }
            });
        };

        turns.run (runOurs, runReference);

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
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


/** What a client of the engine's audio does at least: it writes its input, scaled, to its output. */
class AudioDeviceBenchmarkClient : public palvo::AudioDeviceCallback
{
public:
    // Out of line everywhere: the compiler could otherwise guess the bare loop's callee and
    // inline it there, which no device, calling its clients from another library, can do.
    [[gnu::noinline]] void processAudio (const float* const* inputs, juce::uint64 numInputChannels, juce::uint64,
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
    AudioDeviceBenchmarkBuffers (size_t channels, size_t samples)
        : numChannels (channels), numSamples (samples), in (channels), out (channels), inputs (channels), outputs (channels)
    {
        for (size_t c = 0; c < numChannels; ++c)
        {
            in[c].resize (numSamples);
            out[c].resize (numSamples, 1.0f);

            for (size_t i = 0; i < numSamples; ++i)
                in[c][i] = (float) ((i * (c + 3)) % 97) / 97.0f - 0.5f;

            inputs[c] = in[c].data();
            outputs[c] = out[c].data();
        }
    }

    size_t numChannels, numSamples;
    std::vector<std::vector<float>> in, out;
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
};

/** The samples the device must keep for its meters: every buffer's inputs and final outputs, copied
    into blocks of 1024 samples per channel, as a loop without a device would copy them. */
struct AudioDeviceBenchmarkBlocks
{
    static constexpr size_t blockSize = 1024;

    explicit AudioDeviceBenchmarkBlocks (size_t numChannels)
        : inputBlock (numChannels, std::vector<float> (blockSize)), outputBlock (numChannels, std::vector<float> (blockSize))
    {
    }

    void collect (const AudioDeviceBenchmarkBuffers& buffers)
    {
        for (size_t p = 0; p < buffers.numSamples;)
        {
            const auto n = std::min (buffers.numSamples - p, blockSize - filled);

            for (size_t c = 0; c < buffers.numChannels; ++c)
            {
                std::memcpy (inputBlock[c].data() + filled, buffers.inputs[c] + p, n * sizeof (float));
                std::memcpy (outputBlock[c].data() + filled, buffers.outputs[c] + p, n * sizeof (float));
            }

            filled = (filled + n) % blockSize;
            p += n;
        }
    }

    std::vector<std::vector<float>> inputBlock, outputBlock;
    size_t filled = 0;
};

/** The device against two loops without one: the bare loop (zero the outputs, call the client), and
    the same loop that also collects the blocks the device's meters need ("ratio_to_collecting_loop"),
    which is what the device adds beyond the work its meters cannot do without. */
void processAudioAgainstBareLoop (benchmark::State& state)
{
    const auto numChannels = (size_t) state.range (0), numSamples = (size_t) state.range (1);
    // About two million samples per channel and timing, whatever the buffer length.
    const int rounds = std::max (1, (int) ((1u << 21) / numSamples));
    palvo::StandardAudioDevice device;
    AudioDeviceBenchmarkClient client;
    device.addClient (&client);
    // The bare loops call the client through its interface, as a device does.
    palvo::AudioDeviceCallback* called = &client;
    benchmark::DoNotOptimize (called);
    AudioDeviceBenchmarkBuffers ours (numChannels, numSamples), reference (numChannels, numSamples), collecting (numChannels, numSamples);
    AudioDeviceBenchmarkBlocks blocks (numChannels);
    std::vector<double> oursSeconds, referenceSeconds, collectingSeconds;
    int turn = 0;

    const auto bareLoop = [called, rounds] (AudioDeviceBenchmarkBuffers& buffers, AudioDeviceBenchmarkBlocks* blocksToFill)
    {
        for (int r = 0; r < rounds; ++r)
        {
            for (auto* output : buffers.outputs)
                std::fill (output, output + buffers.numSamples, 0.0f);

            called->processAudio (buffers.inputs.data(), buffers.numChannels, 0, buffers.outputs.data(), buffers.numChannels, 0, buffers.numSamples, 0.0);

            if (blocksToFill != nullptr)
                blocksToFill->collect (buffers);
        }
    };

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0, collectingTime = 0.0;

        // The three in turns, so that none always runs first.
        for (int k = 0; k < 3; ++k)
        {
            switch ((turn + k) % 3)
            {
                case 0:
                    oursTime = zek::benchmarks::secondsOf ([&]
                    {
                        for (int r = 0; r < rounds; ++r)
                            device.processAudio (ours.inputs.data(), numChannels, 0, ours.outputs.data(), numChannels, 0, numSamples, 0.0);
                    });
                    break;
                case 1:
                    referenceTime = zek::benchmarks::secondsOf ([&] { bareLoop (reference, nullptr); });
                    break;
                default:
                    collectingTime = zek::benchmarks::secondsOf ([&] { bareLoop (collecting, &blocks); });
                    break;
            }
        }

        for (size_t c = 0; c < numChannels; ++c)
            audioDeviceOutputsDiffer = audioDeviceOutputsDiffer || ours.out[c] != reference.out[c] || collecting.out[c] != reference.out[c];

        if (audioDeviceOutputsDiffer)
        {
            state.SkipWithError ("the device's outputs differ from the bare loop's");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        collectingSeconds.push_back (collectingTime);
        state.SetIterationTime (oursTime);
        turn = (turn + 1) % 3;
    }

    device.removeClient (&client);
    zek::benchmarks::reportMedianRatio (state, "StandardAudioDevice_processAudio", oursSeconds,
                                        "zero_outputs_and_call_client", referenceSeconds, zek::benchmarks::milliseconds);
    const auto collectingMedian = zek::benchmarks::median (collectingSeconds);
    state.counters["zero_outputs_call_client_and_collect_blocks_median_ms"] = 1.0e3 * collectingMedian;
    state.counters["ratio_to_collecting_loop"] = collectingMedian > 0.0 ? zek::benchmarks::median (oursSeconds) / collectingMedian : 0.0;
    state.counters["buffers"] = rounds;
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("fftRealAgainstFftw", fftRealAgainstFftw)
        ->Arg (1024)->Arg (65536)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    // Channels by samples per hardware buffer: a stereo card at a common size, a multi-channel
    // interface, and a stereo card at a short latency.
    benchmark::RegisterBenchmark ("processAudio/unityGains/oneClient", processAudioAgainstBareLoop)
        ->ArgNames ({ "channels", "samples" })->Args ({ 2, 512 })->Args ({ 8, 256 })->Args ({ 2, 64 })
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (audioSpectrumResultsDiffer)
        std::fprintf (stderr, "the transform differs from FFTW's\n");

    if (audioDeviceOutputsDiffer)
        std::fprintf (stderr, "the device's outputs differ from the bare loop's\n");

    return ran && ! audioSpectrumResultsDiffer && ! audioDeviceOutputsDiffer ? 0 : 1;
}
