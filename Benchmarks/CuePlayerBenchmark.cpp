// The frame step of cue players and the look-ahead chains that follow them.
// - "frame/1000PlayingCues": one frame of 1,000 playing cue transports, each moved by its own
//   palvo::CueTransportPlayer::update (no content applied), against the reference, a plain loop that
//   calls palvo::CuePlayParameters::computeClampedPosition 2,000 times on doubles (the two positions a
//   player computes per cue, without any object to update). Target ratio: at most 4.
// - "lookAhead/8Decorators": getPositionAt through a chain of 8 decorator look-aheads over a simple
//   look-ahead, against one direct getPositionAt of the simple look-ahead. Target ratio: at most 10.
// Each iteration times both sides over the same work, in turn first; "ratio" is the median of the
// first over the median of the second. The program fails when a side does not compute what it should
// (the players' transports at their predicted positions, the chain answering the simple prediction).

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

bool resultsWrong = false;

constexpr int playerBenchmarkCues = 1000;
constexpr double playerBenchmarkRate = 60.0;
constexpr int lookAheadBenchmarkDecorators = 8;
constexpr int lookAheadBenchmarkCalls = 1000;

void fail (benchmark::State& state, const char* what)
{
    resultsWrong = true;
    std::fprintf (stderr, "%s\n", what);
    state.SkipWithError (what);
}

/** A cue without content: a transport and the player that moves it, as a cue holds them. */
class BenchmarkPlayedCue : public zek::Object
{
public:
    BenchmarkPlayedCue()
    {
        transport.setParent (this);
        player.setOwner (*this);
        player.bind (transport);
    }

    palvo::CueTransport transport;
    palvo::CueTransportPlayer player;
};

void playingCuesAgainstPlainArithmetic (benchmark::State& state)
{
    // Players run on a rendering service's thread: this one, caller-driven, not initialised.
    palvo::RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    std::vector<std::unique_ptr<BenchmarkPlayedCue>> cues;

    for (int i = 0; i < playerBenchmarkCues; ++i)
    {
        auto cue = std::make_unique<BenchmarkPlayedCue>();
        cue->transport.length.setValue (600.0);
        cue->transport.position.setValue (0.001 * i);
        cue->player.parameters.speed.setValue (1.0 + 0.0001 * i);
        cue->transport.setState ((int) palvo::AnimationState::playing, false);
        cues.push_back (std::move (cue));
    }

    palvo::FrameInformation frame;
    frame.rate.setValue (playerBenchmarkRate);
    frame.deltaTime.setValue (1.0 / playerBenchmarkRate);

    // The same span as the cues' (the out point follows the length), on plain doubles.
    palvo::CuePlayParameters plainParameters;
    plainParameters.targetLength.setValue (600.0);
    palvo::CuePlayState plainState;
    std::vector<double> positions ((size_t) playerBenchmarkCues, 0.0), anchors ((size_t) playerBenchmarkCues, 0.0);

    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = anchors[i] = 0.001 * (double) i;
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    int frameNumber = 0;

    for (auto _ : state)
    {
        ++frameNumber;
        frame.number.setValue (frameNumber);
        frame.time.setValue (frameNumber / playerBenchmarkRate);
        const auto elapsed = frame.time.getValue() - 1.0 / playerBenchmarkRate;

        double ours = 0.0, plain = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (auto& cue : cues)
                    cue->player.update (cue->transport, frame, palvo::CueTransportPlayer::Synchronize::no);
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < positions.size(); ++i)
                {
                    bool ended = false, bounced = false;
                    positions[i] = plainParameters.computeClampedPosition (positions[i], plainState, frame.deltaTime.getValue(), ended, bounced);
                    anchors[i] = plainParameters.computeClampedPosition (anchors[i], plainState, elapsed, ended, bounced);
                }

                benchmark::DoNotOptimize (positions.data());
                benchmark::DoNotOptimize (anchors.data());
            });
        };

        turns.run (runOurs, runReference);

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    // Every transport plays on from where it started at its own speed, on the anchor of its first frame.
    for (int i = 0; i < playerBenchmarkCues && ! resultsWrong; ++i)
    {
        auto& cue = *cues[(size_t) i];
        const auto expected = cue.player.lastPosition + (1.0 + 0.0001 * i) * (frame.time.getValue() - cue.player.lastFrameTime);

        if (! cue.transport.isPlaying() || std::abs (cue.transport.position.getValue() - expected) > 1.0e-9
             || (frameNumber > 1 && ! cue.player.playState.synchronizedPlayback.getValue()))
        {
            std::fprintf (stderr, "cue %d: position %.17g, expected %.17g, state %d, synchronized %d, anchor %.17g at %.17g\n", i,
                          cue.transport.position.getValue(), expected, cue.transport.getState(),
                          (int) cue.player.playState.synchronizedPlayback.getValue(), cue.player.lastPosition, cue.player.lastFrameTime);
            fail (state, "a player left its transport off its prediction");
        }
    }

    zek::benchmarks::reportMedianRatio (state, "CueTransportPlayer_update", oursSeconds,
                                        "computeClampedPosition_2000", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["cues"] = playerBenchmarkCues;
}

void decoratorChainAgainstDirectPrediction (benchmark::State& state)
{
    palvo::SimpleCueTransportLookAhead simple;
    simple.position.setValue (12.5);
    simple.speed.setValue (1.25);
    simple.running.setValue (true);

    std::vector<std::unique_ptr<palvo::DecoratorCueTransportLookAhead>> chain;
    palvo::CueTransportLookAhead* source = &simple;

    for (int i = 0; i < lookAheadBenchmarkDecorators; ++i)
    {
        chain.push_back (std::make_unique<palvo::DecoratorCueTransportLookAhead>());
        chain.back()->sourceLookAhead.set (source, false);
        source = chain.back().get();
    }

    auto& top = *chain.back();
    // Reached through a pointer the compiler cannot see through: a virtual call, as the chain makes.
    palvo::CueTransportLookAhead* direct = &simple;
    benchmark::DoNotOptimize (direct);
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    double chained = 0.0, plain = 0.0;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < lookAheadBenchmarkCalls; ++i)
                {
                    chained = top.getPositionAt (0.001 * i);
                    benchmark::DoNotOptimize (chained);
                }
            });
        };

        const auto runReference = [&]
        {
            reference = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < lookAheadBenchmarkCalls; ++i)
                {
                    plain = direct->getPositionAt (0.001 * i);
                    benchmark::DoNotOptimize (plain);
                }
            });
        };

        turns.run (runOurs, runReference);

        if (chained != plain)
        {
            fail (state, "the decorator chain answered another position");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "decorators8_getPositionAt", oursSeconds,
                                        "simple_getPositionAt", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["calls"] = lookAheadBenchmarkCalls;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("frame/1000PlayingCues", playingCuesAgainstPlainArithmetic)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (500));
    benchmark::RegisterBenchmark ("lookAhead/8Decorators", decoratorChainAgainstDirectPrediction)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (500));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (resultsWrong)
        std::fprintf (stderr, "a benchmark computed a wrong result\n");

    return ran && ! resultsWrong ? 0 : 1;
}
