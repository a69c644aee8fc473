#pragma once

// The timing loops of the State syntaxes against their peers: each iteration runs the State operation
// and then the peer's on the same document, alternately, through a Comparison, so that both see the
// same machine state. The State operation's time is the iteration time; each loop reports the ratio
// under the peer's name, and the benchmark adds its own byte counts and counters afterwards.

#include "BenchmarkPeers.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

namespace zek::benchmarks
{

/** Reads the binary form once, untimed, and releases the tree: the read whose memory is measured. */
inline void readBinaryOnce (const juce::MemoryBlock& encoding)
{
    juce::String error;
    juce::MemoryInputStream in (encoding, false);
    State::readBinary (in, error);
}

/** Writes the tree in the binary syntax into memory that is already large enough (binarySize is about
    its size), against packing the MessagePack tree into a buffer that keeps its memory. */
inline void writeBinaryAgainstMessagePack (benchmark::State& state, const State& tree, size_t binarySize,
                                           const msgpack::object& peerTree, size_t peerSize)
{
    juce::MemoryOutputStream out;
    out.preallocate (binarySize + 4096);
    msgpack::sbuffer peerOut (peerSize + 4096);
    Comparison comparison;

    for (auto _ : state)
    {
        bool written = false;
        const auto stateSeconds = comparison.time ([&]
        {
            out.reset();
            written = tree.writeBinary (out);
            benchmark::DoNotOptimize (out.getData());
        });

        if (! written)
        {
            state.SkipWithError ("the tree could not be written");
            break;
        }

        const auto peerSeconds = comparison.time ([&]
        {
            peerOut.clear();
            msgpack::pack (peerOut, peerTree);
            benchmark::DoNotOptimize (peerOut.data());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
    }

    comparison.report (state, "msgpack");
}

/** Reads the binary form, against unpacking the MessagePack bytes of the same document; both trees are
    released outside the timed part. Returns the comparison (its ratio and the page faults of each read). */
inline Comparison readBinaryAgainstMessagePack (benchmark::State& state, const juce::MemoryBlock& encoding,
                                          const char* packed, size_t packedSize)
{
    Comparison comparison;

    for (auto _ : state)
    {
        StatePtr back;
        juce::String error;
        const auto stateSeconds = comparison.time ([&]
        {
            juce::MemoryInputStream in (encoding, false);
            back = State::readBinary (in, error);
        });
        const auto stateFaults = comparison.getLastFaults();

        if (back == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }

        msgpack::object_handle peerTree;
        const auto peerSeconds = comparison.time ([&]
        {
            peerTree = msgpack::unpack (packed, packedSize);
            benchmark::DoNotOptimize (peerTree.get());
        });

        comparison.add (stateSeconds, peerSeconds);
        comparison.addFaults (stateFaults, comparison.getLastFaults());
        state.SetIterationTime (stateSeconds);
        back.reset();
        peerTree = {};
    }

    comparison.report (state, "msgpack");
    return comparison;
}

/** Which way the State text reaches the reader: a juce::String in memory (State::readFromText), or
    the same bytes through a stream (State::readFromTextStream on a juce::MemoryInputStream). */
enum class TextDoor { memory, stream };

/** Reads the text, against RapidJSON parsing the JSON form of the same document; both trees are
    released outside the timed part. Returns the comparison (its ratio and the page faults of each read). */
inline Comparison readTextAgainstJson (benchmark::State& state, const juce::String& text, const juce::String& documentName,
                                       const std::string& json, TextDoor door = TextDoor::memory)
{
    Comparison comparison;
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    for (auto _ : state)
    {
        ToStringExecutionContext context;
        StatePtr back;
        const auto stateSeconds = comparison.time ([&]
        {
            if (door == TextDoor::memory)
            {
                back = State::readFromText (context, text, documentName);
            }
            else
            {
                juce::MemoryInputStream in (bytes, numBytes, false);
                back = StatePtr (State::readFromTextStream (context, in, documentName).release());
            }
        });
        const auto stateFaults = comparison.getLastFaults();

        if (back == nullptr)
        {
            state.SkipWithError (context.getText().substring (0, 400).toRawUTF8());
            break;
        }

        rapidjson::Document peerTree;
        const auto peerSeconds = comparison.time ([&] { peerTree.Parse (json.data(), json.size()); });

        if (peerTree.HasParseError())
        {
            state.SkipWithError ("the JSON document did not parse");
            break;
        }

        comparison.add (stateSeconds, peerSeconds);
        comparison.addFaults (stateFaults, comparison.getLastFaults());
        state.SetIterationTime (stateSeconds);
        back.reset();
        peerTree.SetNull();
        peerTree.GetAllocator().Clear();
    }

    comparison.report (state, "rapidjson");
    return comparison;
}

/** Writes the pretty text of the tree into memory that is already large enough, against RapidJSON
    writing the parsed JSON form into a buffer that keeps its memory; returns the size of the text. */
inline juce::int64 writeTextAgainstJson (benchmark::State& state, const State& tree, const std::string& json)
{
    juce::MemoryOutputStream text, side;
    tree.writeToTextStreams (text, side);
    const auto numBytes = (juce::int64) text.getDataSize();
    text.preallocate ((size_t) numBytes + 4096);
    rapidjson::Document peerTree;
    peerTree.Parse (json.data(), json.size());
    rapidjson::StringBuffer peerOut (nullptr, json.size() + 4096);
    Comparison comparison;

    for (auto _ : state)
    {
        bool written = false;
        const auto stateSeconds = comparison.time ([&]
        {
            text.reset();
            side.reset();
            written = tree.writeToTextStreams (text, side);
            benchmark::DoNotOptimize (text.getData());
        });

        if (! written)
        {
            state.SkipWithError ("the text could not be written");
            break;
        }

        const auto peerSeconds = comparison.time ([&]
        {
            peerOut.Clear();
            rapidjson::Writer<rapidjson::StringBuffer> writer (peerOut);
            peerTree.Accept (writer);
            benchmark::DoNotOptimize (peerOut.GetString());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
    }

    comparison.report (state, "rapidjson");
    return numBytes;
}

} // namespace zek::benchmarks
