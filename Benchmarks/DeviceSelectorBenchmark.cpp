// A cached device lookup: a video output selector naming the last of 32 configured outputs asks for
// its device (palvo::DeviceSelector::getDevice) while nothing changed, against the reference, a plain
// read of a weak pointer to that device (zek::WeakPointer::get). Each iteration times both, in turn
// first, over the same number of rounds. "ratio" is the median of the first over the median of the
// second (target: at most 3). The program fails when the selector does not answer the device.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"
#include "PalvoSDK/Engine/Engine.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

bool wrongDevice = false;

constexpr int numOutputs = 32;

/** An output device of the engine (its class is the video outputs' kind). */
class DeviceSelectorBenchmarkDevice : public palvo::VideoOutputDevice
{
public:
    void sendFrame (palvo::GraphicsRenderer&, palvo::Texture&) override {}
};

void cachedLookupAgainstWeakPointer (benchmark::State& state)
{
    constexpr int rounds = 100000;
    palvo::Engine engine;
    palvo::Device* last = nullptr;

    for (int i = 0; i < numOutputs; ++i)
    {
        const auto value = "screen " + juce::String (i);
        auto* device = new DeviceSelectorBenchmarkDevice();
        device->setClass (palvo::VideoOutputDevice::getStaticClass());
        device->identifier.set (new palvo::StringDeviceIdentifier ("Benchmark", value), false);
        engine.devices.append (device, false);
        last = device;

        auto* configuration = new palvo::VideoOutputDeviceConfiguration();
        configuration->name.set ("Output " + juce::String (i), zek::Notify::no);
        configuration->deviceIdentifier.set (new palvo::StringDeviceIdentifier ("Benchmark", value), false);
        engine.configuration.additionalVideoOutputs.append (configuration, false);
    }

    palvo::VideoOutputDeviceSelector selector;
    selector.setParent (&engine);
    selector.deviceName.set ("Output " + juce::String (numOutputs - 1));
    zek::WeakPointer<palvo::Device> reference (last);
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;
        const palvo::Device* found = nullptr;
        const palvo::Device* read = nullptr;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    found = selector.getDevice();
                    benchmark::DoNotOptimize (found);
                }
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    read = reference.get();
                    benchmark::DoNotOptimize (read);
                }
            });
        };

        turns.run (runOurs, runReference);

        if (found != last || read != last)
        {
            wrongDevice = true;
            state.SkipWithError ("the selector did not answer the configured device");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "DeviceSelector_getDevice", oursSeconds,
                                        "WeakPointer_get", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["configurations"] = numOutputs;
    state.counters["rounds"] = rounds;
    selector.setParent (nullptr);
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("cachedLookup/32outputs", cachedLookupAgainstWeakPointer)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (wrongDevice)
        std::fprintf (stderr, "the selector did not answer the configured device\n");

    return ran && ! wrongDevice ? 0 : 1;
}
