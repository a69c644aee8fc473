// Re-sorting a container of 10,000 positioned keys after one key's position changed (the holder
// invalidates its sorted order and asks for it again, as an edit does), against the reference,
// std::stable_sort of the same (position, index) pairs held in a plain vector. Each iteration moves one
// key to a random place, then times both, in turn first. "ratio" is the median re-sort over the median
// stable sort (target: at most 2). The program fails when the two orders differ.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace
{

bool ordersDiffer = false;

constexpr int keySortBenchmarkKeys = 10000;

/** A time marker: a key at a time in seconds, without length. */
class KeySortBenchmarkMarker : public palvo::PositionedKey
{
public:
    KeySortBenchmarkMarker()                        { position.setParent (this); }

    zek::Seconds position;

    zek::Number* getPosition() override             { return &position; }
    zek::Number* getLength() override               { return nullptr; }
};

/** The markers' holder, as a timeline holds its markers. */
class KeySortBenchmarkHolder : public palvo::Element, public palvo::PositionedKeyContainer
{
public:
    KeySortBenchmarkHolder()                        { markers.setParent (this); }

    zek::OwnedVector<KeySortBenchmarkMarker> markers;

    zek::ObjectOwnedVector& getKeys() override      { return markers; }
};

class KeySortBenchmarkMarkerClass : public zek::CppClassOf<KeySortBenchmarkMarker, KeySortBenchmarkMarkerClass>
{
public:
    KeySortBenchmarkMarkerClass()
        : CppClassOf ({ "PositionedKey", false, {}, { ZEK_VARIABLE (KeySortBenchmarkMarker, position, "Seconds", false) } }) {}
};

class KeySortBenchmarkHolderClass : public zek::CppClassOf<KeySortBenchmarkHolder, KeySortBenchmarkHolderClass>
{
public:
    KeySortBenchmarkHolderClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (KeySortBenchmarkHolder, markers, "OwnedVector(KeySortBenchmarkMarker)", false) } }) {}
};

class KeySortBenchmarkLibrary : public zek::Library
{
public:
    KeySortBenchmarkLibrary()
    {
        addClass<KeySortBenchmarkMarkerClass> ("KeySortBenchmarkMarker");
        addClass<KeySortBenchmarkHolderClass> ("KeySortBenchmarkHolder");
    }

    juce::String getLibraryName() const override    { return "KeySortBenchmark"; }
};

void resortAfterOneMoveAgainstStableSort (benchmark::State& state)
{
    std::mt19937 random (1664);
    // Whole tenths of seconds over ten minutes: many markers share a position, so storage order counts.
    std::uniform_int_distribution<int> tenths (0, 6000);
    std::uniform_int_distribution<int> pickKey (0, keySortBenchmarkKeys - 1);

    KeySortBenchmarkHolder holder;
    std::vector<double> positions;

    for (int i = 0; i < keySortBenchmarkKeys; ++i)
    {
        auto* marker = new KeySortBenchmarkMarker();
        positions.push_back (tenths (random) * 0.1);
        marker->position.setValue (positions.back(), zek::Notify::no);
        holder.markers.append (marker, false);
    }

    holder.ensureSorted();
    std::vector<double> oursSeconds, referenceSeconds;
    std::vector<std::pair<double, std::uint64_t>> pairs;
    pairs.reserve (positions.size());
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        const auto moved = pickKey (random);
        positions[(size_t) moved] = tenths (random) * 0.1;
        holder.markers.getTypedElement (moved)->position.setValue (positions[(size_t) moved], zek::Notify::no);
        double ours = 0.0, plain = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                holder.invalidateSortedKeys();
                holder.ensureSorted();
                benchmark::DoNotOptimize (holder.getSortedIndices().data());
            });
        };

        const auto runReference = [&]
        {
            pairs.clear();

            for (size_t i = 0; i < positions.size(); ++i)
                pairs.emplace_back (positions[i], (std::uint64_t) i);

            plain = zek::benchmarks::secondsOf ([&]
            {
                std::stable_sort (pairs.begin(), pairs.end(), [] (auto& a, auto& b) { return a.first < b.first; });
                benchmark::DoNotOptimize (pairs.data());
            });
        };

        turns.run (runOurs, runReference);

        const auto& sorted = holder.getSortedIndices();

        if (sorted.size() != pairs.size()
             || ! std::equal (sorted.begin(), sorted.end(), pairs.begin(), [] (auto index, auto& pair) { return index == pair.second; }))
        {
            ordersDiffer = true;
            state.SkipWithError ("the re-sorted keys and the stable sort disagree");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "PositionedKeyContainer_resort", oursSeconds,
                                        "std_stable_sort", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["keys"] = keySortBenchmarkKeys;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<KeySortBenchmarkLibrary>());

    benchmark::RegisterBenchmark ("PositionedKeyContainer/resortAfterOneMove", resortAfterOneMoveAgainstStableSort)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (300));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (ordersDiffer)
        std::fprintf (stderr, "the re-sorted keys and the stable sort disagree\n");

    return ran && ! ordersDiffer ? 0 : 1;
}
