// A control device's input side: 10,000 pushEvent calls spread over 512 controllers (as one lighting
// universe's channels arrive) on a device that merges the events of a controller, so that at most
// one event per controller waits for the frame; against the reference, a plain std::mutex and a
// std::vector to which each call appends its (controller, value) pair. The device's queue is taken
// by a frame before each timed run, as the engine does. Each iteration times both, in turn first.
// "ratio" is the median of the first over the median of the second (target: at most 3).
// The program fails when the frame after a run does not publish exactly one event per controller
// with the latest value.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

bool wrongEvents = false;

constexpr int numControllers = 512;
constexpr int numPushes = 10000;

/** One channel of a universe: its number is its merge key. */
class ControlEventPushBenchmarkChannel : public palvo::ControllerIdentifier
{
public:
    ControlEventPushBenchmarkChannel()              { channel.setParent (this); }
    zek::Integer channel;

    zek::Class* getValueClass() const override      { return zek::findClass ("Real"); }
    juce::String toString() const override          { return juce::String (channel.getValue()); }

    bool getMergeKey (juce::uint64& key) const override
    {
        key = (juce::uint64) channel.getValue();
        return true;
    }
};

/** A device that merges every controller's events, as a universe device does. */
class ControlEventPushBenchmarkDevice : public palvo::ControlDevice
{
public:
    bool canMergeEvents (const palvo::ControllerIdentifier&, const zek::Object&, double) const override   { return true; }
};

class ControlEventPushBenchmarkChannelClass : public zek::CppClassOf<ControlEventPushBenchmarkChannel, ControlEventPushBenchmarkChannelClass>
{
public:
    ControlEventPushBenchmarkChannelClass()
        : CppClassOf ({ "ControllerIdentifier", false, {}, { ZEK_VARIABLE (ControlEventPushBenchmarkChannel, channel, "Integer", false) } }) {}
};

class ControlEventPushBenchmarkDeviceClass : public zek::CppClassOf<ControlEventPushBenchmarkDevice, ControlEventPushBenchmarkDeviceClass>
{
public:
    ControlEventPushBenchmarkDeviceClass()
        : CppClassOf ({ "ControlDevice", false, { { "controllerIdentifier", "ControlEventPushBenchmarkChannel" } }, {} }) {}
};

const zek::LibraryRegistration controlEventPushBenchmarkRows[] =
{
    zek::registerClass<ControlEventPushBenchmarkChannelClass> ("ControlEventPushBenchmarkChannel"),
    zek::registerClass<ControlEventPushBenchmarkDeviceClass> ("ControlEventPushBenchmarkDevice"),
};

class ControlEventPushBenchmarkLibrary : public zek::Library
{
public:
    ControlEventPushBenchmarkLibrary()              { addRegistrations (controlEventPushBenchmarkRows); }
    ~ControlEventPushBenchmarkLibrary() override    { undeclare(); removeRegistrations (controlEventPushBenchmarkRows); }
    juce::String getLibraryName() const override    { return "ControlEventPushBenchmark"; }
};

/** What the reference appends. */
struct PlainEvent
{
    int controller;
    double value;
};

void pushEventAgainstPlainAppend (benchmark::State& state)
{
    std::unique_ptr<ControlEventPushBenchmarkDevice> device (
        dynamic_cast<ControlEventPushBenchmarkDevice*> (zek::findClass ("ControlEventPushBenchmarkDevice")->createObject()));
    device->mute.setValue (true);   // the frame takes the events without sending them anywhere
    device->openIfClosed();
    palvo::FrameInformation frame;

    // The input thread's objects, reused from call to call as a real input thread does.
    std::vector<std::unique_ptr<ControlEventPushBenchmarkChannel>> channels;

    for (int i = 0; i < numControllers; ++i)
    {
        channels.push_back (std::make_unique<ControlEventPushBenchmarkChannel>());
        channels.back()->channel.setValue (i);
    }

    zek::Real value;
    std::mutex plainLock;
    std::vector<PlainEvent> plainEvents;
    plainEvents.reserve (numPushes);

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;
        device->processFrame (frame);
        plainEvents.clear();

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < numPushes; ++i)
                {
                    value.setValue ((double) i, zek::Notify::no);
                    device->pushEvent (*channels[(size_t) (i % numControllers)], value);
                }
            });
        };

        const auto runReference = [&]
        {
            reference = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < numPushes; ++i)
                {
                    const std::lock_guard<std::mutex> guard (plainLock);
                    plainEvents.push_back ({ i % numControllers, (double) i });
                }
            });
        };

        turns.run (runOurs, runReference);

        if (device->getNumPendingEvents() != numControllers || plainEvents.size() != (size_t) numPushes)
        {
            std::fprintf (stderr, "%d events wait for the frame, %d appended\n", device->getNumPendingEvents(), (int) plainEvents.size());
            wrongEvents = true;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    // The last frame's events, unmuted and with no service to send them to, leave the text of the
    // last one: merged events keep the place of their controller's first event, so the last is the
    // last controller, with the latest value pushed for it.
    device->mute.setValue (false);
    device->processFrame (frame);
    const auto lastController = numControllers - 1;
    value.setValue ((double) (((numPushes - 1 - lastController) / numControllers) * numControllers + lastController), zek::Notify::no);
    const auto expected = juce::String (lastController) + " = " + value.toString();

    if (device->lastReceivedMessage.get() != expected)
    {
        std::fprintf (stderr, "the last event published is \"%s\", not \"%s\"\n",
                      device->lastReceivedMessage.get().toRawUTF8(), expected.toRawUTF8());
        wrongEvents = true;
    }

    if (wrongEvents)
    {
        state.SkipWithError ("a merging device did not keep one event per controller");
        return;
    }

    zek::benchmarks::reportMedianRatio (state, "pushEvent", oursSeconds, "mutex_and_vector_append", referenceSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["controllers"] = numControllers;
    state.counters["pushes"] = numPushes;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<ControlEventPushBenchmarkLibrary>());

    benchmark::RegisterBenchmark ("pushEvent/512controllers", pushEventAgainstPlainAppend)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (50));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (wrongEvents)
        std::fprintf (stderr, "a merging device did not keep one event per controller\n");

    return ran && ! wrongEvents ? 0 : 1;
}
