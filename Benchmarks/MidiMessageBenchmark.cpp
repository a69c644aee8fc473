// A MIDI control device receiving messages: 10,000 MIDI messages of every kind the device handles
// (notes, controllers, pitch wheel, program changes, pressure, real-time, machine control), each made
// from its bytes and handed to handleMidiMessage, as a MIDI input thread does, against the reference:
// making the same messages only. Each iteration times both, in turn first, then lets a frame make the
// recorded messages' events (untimed; its cost per message is reported as "frame_us_per_message").
// "ratio" is the median receiving over the median making (target: at most 5). The program fails when
// a frame does not make the events of every message received.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

bool eventsLost = false;

constexpr int midiBenchmarkMessages = 10000;

/** The bytes of one message (at most 6), and how many. */
struct MidiBenchmarkBytes
{
    std::array<juce::uint8, 6> bytes {};
    int size = 0;
};

std::vector<MidiBenchmarkBytes> makeMidiBenchmarkMessages (int& expectedPushes)
{
    std::mt19937 random (1664);
    std::uniform_int_distribution<int> dataByte (0, 127), channel (0, 15), kind (0, 9);
    std::vector<MidiBenchmarkBytes> messages;
    expectedPushes = 0;

    for (int i = 0; i < midiBenchmarkMessages; ++i)
    {
        MidiBenchmarkBytes m;
        const auto c = (juce::uint8) channel (random);
        const auto a = (juce::uint8) dataByte (random), b = (juce::uint8) dataByte (random);
        int pushes = 1;

        switch (kind (random))
        {
            case 0:  m.bytes = { (juce::uint8) (0x90 | c), a, b }; m.size = 3; pushes = 2; break;
            case 1:  m.bytes = { (juce::uint8) (0x80 | c), a, b }; m.size = 3; pushes = 2; break;
            case 2:
            case 3:  m.bytes = { (juce::uint8) (0xb0 | c), a, b }; m.size = 3; break;
            case 4:  m.bytes = { (juce::uint8) (0xe0 | c), a, b }; m.size = 3; break;
            case 5:  m.bytes = { (juce::uint8) (0xc0 | c), a }; m.size = 2; break;
            case 6:  m.bytes = { (juce::uint8) (0xd0 | c), a }; m.size = 2; break;
            case 7:  m.bytes = { (juce::uint8) (0xa0 | c), a, b }; m.size = 3; break;
            case 8:  m.bytes = { 0xf8 }; m.size = 1; break;
            default: m.bytes = { 0xf0, 0x7f, 0x7f, 0x06, (juce::uint8) (1 + a % 9), 0xf7 }; m.size = 6; break;
        }

        expectedPushes += pushes;
        messages.push_back (m);
    }

    return messages;
}

void handleMidiMessageAgainstMakingTheMessages (benchmark::State& state)
{
    int expectedPushes = 0;
    const auto messages = makeMidiBenchmarkMessages (expectedPushes);

    palvo::MidiFilesControlDevice device;
    device.openIfClosed();
    palvo::FrameInformation frame;

    std::vector<double> oursSeconds, referenceSeconds, frameSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;
        const auto countBefore = device.messageCountAndRate.count.getValue();

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (auto& m : messages)
                    device.handleMidiMessage (juce::MidiMessage (m.bytes.data(), m.size));
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (auto& m : messages)
                {
                    const juce::MidiMessage message (m.bytes.data(), m.size);
                    benchmark::DoNotOptimize (message.getRawData());
                }
            });
        };

        turns.run (runOurs, runReference);

        frame.time.setValue (frame.time.getValue() + 0.02);
        frameSeconds.push_back (zek::benchmarks::secondsOf ([&] { device.processFrame (frame); }));

        if (device.messageCountAndRate.count.getValue() - countBefore != expectedPushes)
        {
            eventsLost = true;
            state.SkipWithError ("a frame did not make the events of every message received");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "handleMidiMessage", oursSeconds,
                                        "MidiMessage_only", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["messages"] = midiBenchmarkMessages;
    state.counters["frame_us_per_message"] = zek::benchmarks::median (frameSeconds) * 1.0e6 / midiBenchmarkMessages;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("MidiControlDevice/handleMidiMessage", handleMidiMessageAgainstMakingTheMessages)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (100));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (eventsLost)
        std::fprintf (stderr, "a frame did not make the events of every message received\n");

    return ran && ! eventsLost ? 0 : 1;
}
