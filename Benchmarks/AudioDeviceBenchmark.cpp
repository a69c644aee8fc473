// One hardware buffer through a standard audio device at unity gains with one client attached
// (StandardAudioDevice::processAudio: outputs zeroed, the input and output blocks collected for the
// meters, the client run under the clients' lock) against the reference, a bare loop that zeroes
// the outputs and calls the same client. Two channels of 512 samples, blocks of 1024. Each iteration
// times both, in turn first, over the same number of buffers. "ratio" is the median of the first
// over the median of the second (target: at most 1.2). The program fails when the device's outputs
// differ from the reference's.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

bool outputsDiffer = false;

constexpr size_t numChannels = 2, numSamples = 512;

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

    std::vector<float> in[numChannels], out[numChannels];
    const float* inputs[numChannels];
    float* outputs[numChannels];
};

template <class Run>
double secondsOf (Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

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
            oursTime = secondsOf ([&]
            {
                for (int r = 0; r < rounds; ++r)
                    device.processAudio (ours.inputs, numChannels, 0, ours.outputs, numChannels, 0, numSamples, 0.0);
            });
        };

        const auto runReference = [&]
        {
            referenceTime = secondsOf ([&]
            {
                for (int r = 0; r < rounds; ++r)
                {
                    for (size_t c = 0; c < numChannels; ++c)
                        std::fill (reference.outputs[c], reference.outputs[c] + numSamples, 0.0f);

                    called->processAudio (reference.inputs, numChannels, 0, reference.outputs, numChannels, 0, numSamples, 0.0);
                }
            });
        };

        if (oursFirst) { runOurs(); runReference(); }
        else           { runReference(); runOurs(); }

        for (size_t c = 0; c < numChannels; ++c)
            outputsDiffer = outputsDiffer || ours.out[c] != reference.out[c];

        if (outputsDiffer)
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
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("processAudio/unityGains/oneClient/2x512", processAudioAgainstBareLoop)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (outputsDiffer)
        std::fprintf (stderr, "the device's outputs differ from the bare loop's\n");

    return ran && ! outputsDiffer ? 0 : 1;
}
