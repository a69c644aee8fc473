// The snapshot a device configuration keeps of its device's settings: a device with 40 settings (20
// reals, 10 integers, 10 texts, none at its default) saved into its configuration
// (DeviceConfiguration::saveDeviceVariables) and loaded back into a second device of its class
// (loadDeviceVariables), against the reference, a plain export of the device's State
// (zek::Object::exportState, defaults omitted) and zek::loadObjectFromState of it into the second
// device. Each iteration times both, in turn first, over the same number of rounds. "ratio" is the
// median of the first over the median of the second (target: at most 1.5).
// The program fails when either side does not give the second device every setting of the first.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace
{

// The benchmark body returns nothing, so this flag carries a failed comparison out to main, which
// turns it into the exit code.
bool settingsLost = false;

constexpr int numReals = 20, numIntegers = 10, numTexts = 10;

/** A control device with 40 settings. */
class DeviceSnapshotBenchmarkDevice : public palvo::ControlDevice
{
public:
    // The settings are plain members, so each must be given the device as its parent by hand; an
    // array added later needs its own loop here.
    DeviceSnapshotBenchmarkDevice()
    {
        for (auto& v : reals)       v.setParent (this);
        for (auto& v : integers)    v.setParent (this);
        for (auto& v : texts)       v.setParent (this);
    }

    std::array<zek::Real, numReals> reals;
    std::array<zek::Integer, numIntegers> integers;
    std::array<zek::StringObject, numTexts> texts;

    /** Every setting away from its default, differently for each seed. */
    void fill (int seed)
    {
        // With seed 1 the reals run from 0.5 to 5.25, the integers from 14 to 77 and the texts
        // from "Output 1" to "Output 10". For seeds from 0 up the factor is at least 1, so no
        // number is zero. The next seed changes every value.
        for (int i = 0; i < numReals; ++i)      reals[(size_t) i].setValue (0.25 * (i + seed + 1), zek::Notify::no);
        for (int i = 0; i < numIntegers; ++i)   integers[(size_t) i].setValue (7 * (i + seed + 1), zek::Notify::no);
        for (int i = 0; i < numTexts; ++i)      texts[(size_t) i].set ("Output " + juce::String (i + seed), zek::Notify::no);
    }

    bool sameSettingsAs (const DeviceSnapshotBenchmarkDevice& other) const
    {
        // Exact comparison of the reals is sound here, because small multiples of 0.25 have an
        // exact binary form.
        for (int i = 0; i < numReals; ++i)      if (reals[(size_t) i].getValue() != other.reals[(size_t) i].getValue()) return false;
        for (int i = 0; i < numIntegers; ++i)   if (integers[(size_t) i].getValue() != other.integers[(size_t) i].getValue()) return false;
        for (int i = 0; i < numTexts; ++i)      if (texts[(size_t) i].get() != other.texts[(size_t) i].get()) return false;
        return true;
    }
};

// The index is a template argument, so each setting gets its own plain function whose address can
// stand in a VariableSpec. The cast is unchecked: owner must really be this device class.
template <class Member, size_t I>
zek::Object* accessSetting (zek::Object& owner)
{
    auto& device = static_cast<DeviceSnapshotBenchmarkDevice&> (owner);

    if constexpr (std::is_same_v<Member, zek::Real>)            return &device.reals[I];
    else if constexpr (std::is_same_v<Member, zek::Integer>)    return &device.integers[I];
    else                                                        return &device.texts[I];
}

// The fold over the comma operator pushes one spec per index in ascending order, so the prefix
// "level" with 20 indices gives level0 to level19.
template <class Member, size_t... I>
void addSettings (std::vector<zek::VariableSpec>& specs, const char* type, const char* prefix, std::index_sequence<I...>)
{
    (specs.push_back (zek::VariableSpec { type, prefix + juce::String (I), &accessSetting<Member, I>, false }), ...);
}

std::vector<zek::VariableSpec> benchmarkSettings()
{
    std::vector<zek::VariableSpec> specs;
    // Nothing ties the type text to the template argument, so the two must be kept in step by
    // hand, as must the count and the array's size.
    addSettings<zek::Real> (specs, "Real", "level", std::make_index_sequence<numReals>());
    addSettings<zek::Integer> (specs, "Integer", "channel", std::make_index_sequence<numIntegers>());
    addSettings<zek::StringObject> (specs, "String", "label", std::make_index_sequence<numTexts>());
    return specs;
}

class DeviceSnapshotBenchmarkDeviceClass : public zek::CppClassOf<DeviceSnapshotBenchmarkDevice, DeviceSnapshotBenchmarkDeviceClass>
{
public:
    DeviceSnapshotBenchmarkDeviceClass() : CppClassOf ({ "ControlDevice", false, {}, benchmarkSettings() }) {}
};

const zek::LibraryRegistration deviceSnapshotBenchmarkRows[] =
{
    zek::registerClass<DeviceSnapshotBenchmarkDeviceClass> ("DeviceSnapshotBenchmarkDevice"),
};

class DeviceSnapshotBenchmarkLibrary : public zek::Library
{
public:
    DeviceSnapshotBenchmarkLibrary()                { addRegistrations (deviceSnapshotBenchmarkRows); }
    // The rows withdrawn are the ones the constructor added; the array has static storage, so it
    // is still there when main's object model goes.
    ~DeviceSnapshotBenchmarkLibrary() override      { undeclare(); removeRegistrations (deviceSnapshotBenchmarkRows); }
    juce::String getLibraryName() const override    { return "DeviceSnapshotBenchmark"; }
};

// Finds the class by its registered name, so the library must be registered before this is called.
// The caller owns the device.
std::unique_ptr<DeviceSnapshotBenchmarkDevice> makeDevice()
{
    auto* made = zek::findClass ("DeviceSnapshotBenchmarkDevice")->createObject();
    return std::unique_ptr<DeviceSnapshotBenchmarkDevice> (dynamic_cast<DeviceSnapshotBenchmarkDevice*> (made));
}

// Source, target and configuration are reused by all iterations; only the values change, through
// the seed.
void snapshotAgainstExportAndLoad (benchmark::State& state)
{
    constexpr int rounds = 200;
    auto source = makeDevice();
    auto target = makeDevice();
    palvo::ControlDeviceConfiguration configuration;
    zek::ToStringExecutionContext context;
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    int seed = 0;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;
        bool oursWhole = true, referenceWhole = true;

        const auto runOurs = [&]
        {
            // Filling is untimed. A fresh seed for each side means the target still holds the
            // other side's values from its previous turn, so the comparison cannot succeed on
            // leftovers.
            source->fill (++seed);
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    configuration.saveDeviceVariables (*source, false);
                    // The load stands left of && so that it runs in every round; the other way
                    // round, one failure would skip the remaining loads and shorten the measured
                    // time.
                    oursWhole = configuration.loadDeviceVariables (*target) && oursWhole;
                }
            });
            // One comparison after the last round, outside the timing; the source does not change
            // between rounds.
            oursWhole = oursWhole && target->sameSettingsAs (*source);
        };

        const auto runReference = [&]
        {
            source->fill (++seed);
            reference = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    const auto exported = zek::Object::exportState (*source, true, false);
                    referenceWhole = zek::loadObjectFromState (*target, context, exported, false) && referenceWhole;
                }
            });
            referenceWhole = referenceWhole && target->sameSettingsAs (*source);
        };

        turns.run (runOurs, runReference);

        // Checked before the times are stored, and the return also skips the report, so a failed
        // run yields no ratio. If both sides fail, the snapshot's message is the one shown.
        if (! oursWhole || ! referenceWhole)
        {
            settingsLost = true;
            state.SkipWithError (! oursWhole ? "the snapshot did not restore every setting" : "the reference did not load every setting");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        // This is the time of all 200 rounds: a reported 4 ms means 20 microseconds for one save
        // and load.
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "saveDeviceVariables_loadDeviceVariables", oursSeconds,
                                        "exportState_loadObjectFromState", referenceSeconds, zek::benchmarks::milliseconds);
    state.counters["settings"] = numReals + numIntegers + numTexts;
    state.counters["rounds"] = rounds;
}

} // namespace

int main (int argc, char** argv)
{
    // Must be constructed before the benchmarks run and outlive them, since makeDevice looks up
    // the class its library registers.
    const BenchmarkSdkObjectModel objectModel (std::make_unique<DeviceSnapshotBenchmarkLibrary>());

    benchmark::RegisterBenchmark ("snapshot/40settings", snapshotAgainstExportAndLoad)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (settingsLost)
        std::fprintf (stderr, "a device did not get every setting back\n");

    // Success needs both a completed run and no lost settings; && binds tighter than the
    // conditional.
    return ran && ! settingsLost ? 0 : 1;
}
