// Locating the block of an element track with 1,000 blocks at a timeline time, as the track does for
// every frame it applies, against the reference, the same classification (previous, current and next
// block, then the choice between them) by a plain loop over a std::vector of (position, length)
// pairs. Each iteration times a batch of 256 random times through both, in turn first. "ratio" is the
// median locate over the median plain loop (target: at most 3). The program fails when the two choose
// different blocks or local times.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{

bool locationsDiffer = false;

constexpr int elementTrackBenchmarkBlocks = 1000;
constexpr int elementTrackBenchmarkBatch = 256;

/** The reference: the block index and local time for x, by the track's rule, over plain pairs (no
    block is disabled, none preloads or unloads). */
std::pair<int, double> locatePlain (const std::vector<std::pair<double, double>>& spans, double x)
{
    int previous = -1, current = -1, next = -1;
    auto bestNext = std::numeric_limits<double>::infinity();
    auto bestPreviousEnd = -std::numeric_limits<double>::infinity();

    for (int i = 0; i < (int) spans.size(); ++i)
    {
        const auto [position, length] = spans[(size_t) i];
        const auto end = position + length;

        if (x < position)
        {
            if (position < bestNext) { next = i; bestNext = position; }
        }
        else if (x >= end)
        {
            if (end > bestPreviousEnd) { previous = i; bestPreviousEnd = end; }
        }
        else
        {
            current = i;
        }
    }

    if (current >= 0)
        return { current, x - spans[(size_t) current].first };

    if (next >= 0)
    {
        if (previous >= 0 && x < spans[(size_t) previous].first + spans[(size_t) previous].second)
            return { previous, x - spans[(size_t) previous].first };

        return { next, 0.0 };
    }

    if (previous >= 0)
        return { previous, spans[(size_t) previous].second };

    return { -1, 0.0 };
}

void locateAgainstPlainLoop (benchmark::State& state)
{
    std::mt19937 random (1664);
    std::uniform_real_distribution<double> gap (0.0, 4.0), length (0.5, 8.0);

    auto* track = dynamic_cast<palvo::ElementTrack*> (palvo::ElementTrack::getStaticClass()->createObject());
    track->addReference();
    std::vector<std::pair<double, double>> spans;
    double position = 0.0;

    for (int i = 0; i < elementTrackBenchmarkBlocks; ++i)
    {
        auto* block = dynamic_cast<palvo::ElementTrackBlock*> (palvo::ElementTrackBlock::getStaticClass()->createObject());
        position += gap (random);
        spans.emplace_back (position, length (random));
        block->autoLength.setValue (false, zek::Notify::no);
        block->position.setValue (spans.back().first, zek::Notify::no);
        block->length.setValue (spans.back().second, zek::Notify::no);
        track->blocks.append (block, false);
    }

    std::uniform_real_distribution<double> times (-5.0, position + 15.0);
    std::vector<double> batch ((size_t) elementTrackBenchmarkBatch);
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        for (auto& x : batch)
            x = times (random);

        double ours = 0.0, plain = 0.0;
        std::vector<std::pair<const palvo::ElementTrackBlock*, double>> ourLocations;
        std::vector<std::pair<int, double>> ourResults, plainResults;
        ourLocations.reserve (batch.size());
        plainResults.reserve (batch.size());

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (auto x : batch)
                {
                    const auto location = track->locate (x, palvo::AnimationState::playing);
                    ourLocations.emplace_back (location.block, location.localTime);
                }

                benchmark::DoNotOptimize (ourLocations.data());
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (auto x : batch)
                    plainResults.push_back (locatePlain (spans, x));

                benchmark::DoNotOptimize (plainResults.data());
            });
        };

        turns.run (runOurs, runReference);

        for (const auto& [block, localTime] : ourLocations)
            ourResults.emplace_back (track->blocks.indexOf (block), localTime);

        if (ourResults != plainResults)
        {
            locationsDiffer = true;
            state.SkipWithError ("the track and the plain loop locate different blocks");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    track->releaseReference();

    zek::benchmarks::reportMedianRatio (state, "ElementTrack_locate", oursSeconds,
                                        "plain_pairs_loop", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["blocks"] = elementTrackBenchmarkBlocks;
    state.counters["batch"] = elementTrackBenchmarkBatch;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("ElementTrack/locate", locateAgainstPlainLoop)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (locationsDiffer)
        std::fprintf (stderr, "the track and the plain loop locate different blocks\n");

    return ran && ! locationsDiffer ? 0 : 1;
}
