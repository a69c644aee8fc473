// The engine's per-frame step of its devices: Device::processFrame over 256 open devices whose
// pending status did not change (no server, an empty update), against the reference, a plain loop
// that takes a std::recursive_mutex per device and compares its pending (state, message) pair with
// its published one, copying it when they differ. Each iteration times both, in turn first, over
// the same number of frames. "ratio" is the median of the first over the median of the second
// (target: at most 3).
// The program fails when a frame step changes a status that did not change.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

bool statusChanged = false;

constexpr int numDevices = 256;

/** An open device with nothing of its own to do. */
class DeviceFrameBenchmarkDevice : public palvo::Device {};

class DeviceFrameBenchmarkDeviceClass : public zek::CppClassOf<DeviceFrameBenchmarkDevice, DeviceFrameBenchmarkDeviceClass>
{
public:
    DeviceFrameBenchmarkDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {}
};

const zek::LibraryRegistration deviceFrameBenchmarkRows[] =
{
    zek::registerClass<DeviceFrameBenchmarkDeviceClass> ("DeviceFrameBenchmarkDevice"),
};

class DeviceFrameBenchmarkLibrary : public zek::Library
{
public:
    DeviceFrameBenchmarkLibrary()                   { addRegistrations (deviceFrameBenchmarkRows); }
    ~DeviceFrameBenchmarkLibrary() override         { undeclare(); removeRegistrations (deviceFrameBenchmarkRows); }
    juce::String getLibraryName() const override    { return "DeviceFrameBenchmark"; }
};

/** The reference's device: a lock and two statuses as plain pairs. */
struct PlainDevice
{
    std::recursive_mutex lock;
    juce::int64 pendingState = 1;
    juce::String pendingMessage { "Signal present" };
    // Published by an earlier copy, as a device's is.
    juce::int64 state = pendingState;
    juce::String message = pendingMessage;
    int changes = 0;
};

void processFrameAgainstPlainLoop (benchmark::State& state)
{
    constexpr int frames = 1000;
    std::vector<std::unique_ptr<palvo::Device>> devices;
    std::vector<std::unique_ptr<PlainDevice>> plainDevices;
    palvo::FrameInformation frame;
    const zek::SuccessStatus pending (zek::SuccessState::warning, "Signal present");

    for (int i = 0; i < numDevices; ++i)
    {
        devices.emplace_back (dynamic_cast<palvo::Device*> (zek::findClass ("DeviceFrameBenchmarkDevice")->createObject()));
        devices.back()->openIfClosed();
        devices.back()->setStatus (pending);
        plainDevices.push_back (std::make_unique<PlainDevice>());
    }

    const auto statusChanges = [&]
    {
        juce::int64 total = 0;

        for (auto& device : devices)
            total += device->status.getNumChanges();

        return total;
    };

    const auto changesBefore = statusChanges();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int f = 0; f < frames; ++f)
                    for (auto& device : devices)
                        device->processFrame (frame);
            });
        };

        const auto runReference = [&]
        {
            reference = zek::benchmarks::secondsOf ([&]
            {
                for (int f = 0; f < frames; ++f)
                {
                    for (auto& device : plainDevices)
                    {
                        const std::lock_guard<std::recursive_mutex> guard (device->lock);

                        if (device->pendingState != device->state || device->pendingMessage != device->message)
                        {
                            device->state = device->pendingState;
                            device->message = device->pendingMessage;
                            ++device->changes;
                        }
                    }
                }
            });
        };

        turns.run (runOurs, runReference);

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    int plainChanges = 0;

    for (auto& device : plainDevices)
        plainChanges += device->changes;

    if (statusChanges() != changesBefore || plainChanges != 0)
    {
        statusChanged = true;
        state.SkipWithError ("a frame step changed a status that did not change");
        return;
    }

    zek::benchmarks::reportMedianRatio (state, "processFrame", oursSeconds,
                                        "recursive_mutex_and_compare", referenceSeconds, zek::benchmarks::milliseconds);
    state.counters["devices"] = numDevices;
    state.counters["frames"] = frames;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<DeviceFrameBenchmarkLibrary>());

    benchmark::RegisterBenchmark ("processFrame/256devices", processFrameAgainstPlainLoop)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (statusChanged)
        std::fprintf (stderr, "a frame step changed a status that did not change\n");

    return ran && ! statusChanged ? 0 : 1;
}
