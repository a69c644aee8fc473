// How many object changes per second in a mirrored space one mirror keeps up with, for spaces of
// 1,000 and 10,000 objects: each iteration changes every object of the source, lets the source's
// mirrorer send its difference, and applies that difference to the copy (both sides in this
// process and on this thread, so the time is the whole way of a change, without a network). The
// counters give the median latency of one round (change to applied) and its ratio to a reference
// measured in the same run: the same objects exported to plain States and imported into the copy's
// objects directly, without collecting, addressing or messages, alternating with the measured rounds.
// A second benchmark runs the source as a service paced like the launcher and counts the
// differences that reach one mirror a second (the space is configured for 20).

#include "BenchmarkStatistics.h"

#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace
{
using zek::benchmarks::median;
using namespace zek;

class BenchItem : public Object
{
public:
    Integer value;
    Integer other;
};

class BenchRoot : public Object
{
public:
    OwnedVector<BenchItem> items;
};

class BenchItemClass : public CppClassOf<BenchItem, BenchItemClass>
{
public:
    BenchItemClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (BenchItem, value, "Integer", false),
                                                             ZEK_VARIABLE (BenchItem, other, "Integer", false) } }) {}
};

class BenchRootClass : public CppClassOf<BenchRoot, BenchRootClass>
{
public:
    BenchRootClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (BenchRoot, items, "OwnedVector(BenchItem)", false) } }) {}
};

/** A service owning one space "data". */
class BenchService : public Service
{
public:
    explicit BenchService (const juce::String& serviceName) : Service (serviceName)
    {
        space.setParent (this);
        space.setOwnerService (this);
        space.name.setValue ("data", Notify::no);
    }

    ObjectSpace space;
};

class BenchServiceClass : public CppClassOf<BenchService, BenchServiceClass>
{
public:
    BenchServiceClass() : CppClassOf ({ "Service", true, {}, { ZEK_VARIABLE (BenchService, space, "ObjectSpace", false) } }) {}
};

class BenchLibrary : public Library
{
public:
    BenchLibrary()
    {
        addClass<BenchItemClass> ("BenchItem");
        addClass<BenchRootClass> ("BenchRoot");
        addClass<BenchServiceClass> ("BenchService");
    }

    juce::String getLibraryName() const override    { return "MirroringBenchmark"; }
};

void startObjectModelOnce()
{
    static const bool started = []
    {
        initializeObjectModel();
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<BenchLibrary>());
        return true;
    }();
    benchmark::DoNotOptimize (started);
}

double nowMs()
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks()) * 1000.0;
}

/** A source space of n items mirrored (through a store) into a copy. */
struct MirroredPair
{
    explicit MirroredPair (int n)
    {
        const Service::ScopedCurrent current (&source);
        auto* root = new BenchRoot();
        root->setClass (BenchRootClass::getInstance());

        for (int i = 0; i < n; ++i)
        {
            auto* item = new BenchItem();
            item->value.setValue (i, Notify::no);
            root->items.append (item, false);
        }

        source.space.setRootObject (root, true);
        source.space.enableMirroring (true, 20);
        source.space.addMirror (store);

        const auto tree = StateObjectExporter::objectToState (source.space.getRootPointer(), ObjectExporter::exportReadOnlyVariables, true);
        const Service::ScopedCurrent copyCurrent (&copy);
        auto* answer = createObjectFromState (copy.getExecutionContext(), tree, false, nullptr);
        copy.space.setMirroredRoot (answer);
        answer->destroy();
    }

    ~MirroredPair()
    {
        source.space.disableMirroring();
    }

    BenchRoot& sourceRoot()     { return *dynamic_cast<BenchRoot*> (source.space.getRoot()); }
    BenchRoot& copyRoot()       { return *dynamic_cast<BenchRoot*> (copy.space.getRoot()); }

    /** Changes every item of the source, sends the difference, applies it to the copy. */
    void mirrorRound (juce::int64 round)
    {
        {
            const Service::ScopedCurrent current (&source);

            for (auto* item : sourceRoot().items.getElements())
                dynamic_cast<BenchItem*> (item)->value.setValue (round);

            source.space.updateMirroring (-1);
        }

        const Service::ScopedCurrent current (&copy);

        for (auto& state : store.takeStates())
            if (auto* created = createObjectFromState (copy.getExecutionContext(), state, false, &copy))
            {
                if (auto* message = dynamic_cast<Message*> (created))
                    message->execute (copy.getExecutionContext());

                created->destroy();
            }
    }

    /** The reference: the same items exported to plain States and imported into the copy's items. */
    void plainRound (juce::int64 round)
    {
        std::vector<StatePtr> states;

        {
            const Service::ScopedCurrent current (&source);

            for (auto* item : sourceRoot().items.getElements())
            {
                dynamic_cast<BenchItem*> (item)->value.setValue (round);
                states.push_back (StateObjectExporter::objectToState (*item, 0, true));
            }
        }

        const Service::ScopedCurrent current (&copy);
        auto& items = copyRoot().items.getElements();

        for (size_t i = 0; i < states.size() && i < items.size(); ++i)
            loadObjectFromState (*items[i], copy.getExecutionContext(), states[i], false);
    }

    BenchService source { "source" }, copy { "copy" };
    StoreMessageProcessor store;
};

void mirrorChanges (benchmark::State& state)
{
    startObjectModelOnce();
    const auto n = (int) state.range (0);
    MirroredPair pair (n);
    juce::int64 round = 1;

    // The reference alternates with the measured rounds, so that both meet the same machine.
    std::vector<double> reference, latencies;

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto plainStart = nowMs();
        pair.plainRound (round++);
        reference.push_back (nowMs() - plainStart);
        state.ResumeTiming();

        const auto start = nowMs();
        pair.mirrorRound (round++);
        latencies.push_back (nowMs() - start);
    }

    // The copy kept up: its last item holds the last round's value.
    auto* last = dynamic_cast<BenchItem*> (pair.copyRoot().items.getElements().back());

    if (last->value.getValue() != round - 1)
        state.SkipWithError ("the copy did not follow the source");

    const auto medianMs = median (latencies);
    const auto referenceMs = median (reference);
    state.SetItemsProcessed (state.iterations() * n);
    state.counters["median_latency_ms"] = medianMs;
    state.counters["plain_state_ms"] = referenceMs;
    state.counters["ratio_to_plain_state"] = referenceMs > 0.0 ? medianMs / referenceMs : 0.0;
    state.counters["changes_per_s"] = medianMs > 0.0 ? n * 1000.0 / medianMs : 0.0;
}

BENCHMARK (mirrorChanges)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);

//==============================================================================
/** A running service that paces its loop as the launcher does (at most 100 ms between updates) and
    changes rate objects of its space a second, spread over its updates; the benchmark wakes it every
    10 ms, as arriving messages would. */
class PacedSource : public BenchService
{
public:
    PacedSource (int numItems, double changesPerSecond)
        : BenchService ("paced"), n (numItems), rate (changesPerSecond)
    {
        setClass (BenchServiceClass::getInstance());     // its space is the declared variable
    }

    ~PacedSource() override     { stop (4000); }

    StoreMessageProcessor store;

protected:
    bool initialize() override
    {
        if (! BenchService::initialize())
            return false;

        auto* root = new BenchRoot();
        root->setClass (BenchRootClass::getInstance());

        for (int i = 0; i < n; ++i)
            root->items.append (new BenchItem(), false);

        space.setRootObject (root, true);
        space.enableMirroring (true, 20);
        space.addMirror (store);
        return true;
    }

    bool update (bool fromServiceLoop) override
    {
        const auto now = nowMs() / 1000.0;

        if (lastTime >= 0.0)
            owed += (now - lastTime) * rate;

        lastTime = now;
        auto& items = dynamic_cast<BenchRoot*> (space.getRoot())->items.getElements();

        for (; owed >= 1.0; owed -= 1.0)
        {
            const auto value = next++;
            dynamic_cast<BenchItem*> (items[(size_t) (value % (juce::int64) items.size())])->value.setValue (value + 1);
        }

        return BenchService::update (fromServiceLoop);
    }

    void idle() override        { waitForWork (100); }

    void shutdown() override
    {
        space.removeMirror (store);
        space.disableMirroring();
        BenchService::shutdown();
    }

private:
    const int n;
    const double rate;
    double lastTime = -1.0, owed = 0.0;
    juce::int64 next = 0;
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1.0e6
         + (double) usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1.0e6;
}

/** Differences per second that reach one mirror of a service paced like the launcher, configured
    for 20 a second, while 10,000 objects a second change; and the processor time that costs.
    "ratio" = differences per second / 20 (goal: 1); "cpu_percent" of one core (goal: under 100). */
void differencesReachingOneMirror (benchmark::State& state)
{
    startObjectModelOnce();
    Program program ("mirroring benchmark");
    PacedSource source (10000, (double) state.range (0));
    program.addService (source);
    source.start();
    juce::Thread::sleep (300);

    std::vector<double> rates, loads;

    for (auto _ : state)
    {
        source.store.takeStates();
        const auto cpuBefore = processCpuSeconds();
        const auto start = nowMs();

        // Work arrives every 10 ms (as a console's messages would) and ends the pause each time.
        while (nowMs() - start < 2000.0)
        {
            juce::Thread::sleep (10);
            source.wakeUp();
        }

        const auto seconds = (nowMs() - start) / 1000.0;
        rates.push_back ((double) source.store.takeStates().size() / seconds);
        loads.push_back ((processCpuSeconds() - cpuBefore) / seconds);
        state.SetIterationTime (seconds);
    }

    source.stop (4000);
    program.removeService (source);

    const auto rate = median (rates);
    state.counters["differences_per_s"] = rate;
    state.counters["cpu_percent"] = 100.0 * median (loads);
    state.counters["ratio"] = rate / 20.0;
}

BENCHMARK (differencesReachingOneMirror)->Arg (10000)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (3));

} // namespace
