#pragma once

// The benchmark document in the formats of the reference libraries the State format is measured
// against in the same run: MessagePack (msgpack-cxx) for the binary syntax and JSON (RapidJSON) for
// the text syntax. Both carry what the State tree carries: a State with a class, uid or version is an
// object {"class", "uid", "version", "value"}, variables are an object of their entries (in order,
// unnamed ones under ""), a weak pointer is {"->": uid}, an owned pointer {"=>": child} and a
// class-expression value its text.
//
// Each comparison times the State operation and the peer's operation alternately in one loop and
// reports the ratio of their total times (State / peer), so that both see the same machine state.

#include "BenchmarkShowDocument.h"

#include "Zek/Core/ClassExpression.h"

#include <msgpack.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <string>

namespace zek::benchmarks
{

//==============================================================================
namespace peers
{
    template <typename Packer>
    void packValue (Packer& packer, const State& state);

    template <typename Packer>
    void packString (Packer& packer, const juce::String& text)
    {
        const auto* raw = text.toRawUTF8();
        const auto size = (uint32_t) std::strlen (raw);
        packer.pack_str (size);
        packer.pack_str_body (raw, size);
    }

    template <typename Packer>
    void packState (Packer& packer, const State& state)
    {
        const int numHeaderFields = (state.getClassExpression() != nullptr ? 1 : 0) + (state.uid != 0 ? 1 : 0)
                                      + (state.getVersion() != 0 ? 1 : 0);

        if (numHeaderFields == 0)
        {
            packValue (packer, state);
            return;
        }

        packer.pack_map ((uint32_t) numHeaderFields + 1);

        if (auto* e = state.getClassExpression())
        {
            packer.pack (std::string ("class"));
            packString (packer, e->toString());
        }

        if (state.uid != 0)
        {
            packer.pack (std::string ("uid"));
            packer.pack_uint64 (state.uid);
        }

        if (state.getVersion() != 0)
        {
            packer.pack (std::string ("version"));
            packer.pack_int64 (state.getVersion());
        }

        packer.pack (std::string ("value"));
        packValue (packer, state);
    }

    template <typename Packer>
    void packValue (Packer& packer, const State& state)
    {
        switch (state.getType())
        {
            case State::Type::boolean:      if (state.getBoolean()) packer.pack_true(); else packer.pack_false(); break;
            case State::Type::integer:      packer.pack_int64 (state.getInteger()); break;
            case State::Type::real:         packer.pack_double (state.getReal()); break;
            case State::Type::string:       packString (packer, state.getString()); break;

            case State::Type::weakPointer:
                packer.pack_map (1);
                packer.pack (std::string ("->"));
                packer.pack_uint64 (state.getWeakPointer());
                break;

            case State::Type::ownedPointer:
                packer.pack_map (1);
                packer.pack (std::string ("=>"));

                if (auto child = state.getOwnedState())
                    packState (packer, *child);
                else
                    packer.pack_nil();
                break;

            case State::Type::variables:
                packer.pack_map ((uint32_t) state.getNumVariables());

                for (int i = 0; i < state.getNumVariables(); ++i)
                {
                    packString (packer, state.getVariableName (i));

                    if (auto* value = state.getVariableValuePointer (i))
                        packState (packer, *value);
                    else
                        packer.pack_nil();
                }
                break;

            case State::Type::classExpression:
                if (auto* e = state.getClassExpressionValue())
                    packString (packer, e->toString());
                else
                    packer.pack_nil();
                break;

            case State::Type::voidType:
            case State::Type::nativePointer:
            case State::Type::buffer:
            default:
                packer.pack_nil();
                break;
        }
    }

    //==============================================================================
    /** The same as JSON text, through RapidJSON's writer. */
    template <typename Writer>
    void writeValue (Writer& writer, const State& state);

    template <typename Writer>
    void writeString (Writer& writer, const juce::String& text)
    {
        const auto* raw = text.toRawUTF8();
        writer.String (raw, (rapidjson::SizeType) std::strlen (raw));
    }

    template <typename Writer>
    void writeState (Writer& writer, const State& state)
    {
        if (state.getClassExpression() == nullptr && state.uid == 0 && state.getVersion() == 0)
        {
            writeValue (writer, state);
            return;
        }

        writer.StartObject();

        if (auto* e = state.getClassExpression())
        {
            writer.Key ("class");
            writeString (writer, e->toString());
        }

        if (state.uid != 0)
        {
            writer.Key ("uid");
            writer.Uint64 (state.uid);
        }

        if (state.getVersion() != 0)
        {
            writer.Key ("version");
            writer.Int64 (state.getVersion());
        }

        writer.Key ("value");
        writeValue (writer, state);
        writer.EndObject();
    }

    template <typename Writer>
    void writeValue (Writer& writer, const State& state)
    {
        switch (state.getType())
        {
            case State::Type::boolean:      writer.Bool (state.getBoolean()); break;
            case State::Type::integer:      writer.Int64 (state.getInteger()); break;
            case State::Type::real:         writer.Double (state.getReal()); break;
            case State::Type::string:       writeString (writer, state.getString()); break;

            case State::Type::weakPointer:
                writer.StartObject();
                writer.Key ("->");
                writer.Uint64 (state.getWeakPointer());
                writer.EndObject();
                break;

            case State::Type::ownedPointer:
                writer.StartObject();
                writer.Key ("=>");

                if (auto child = state.getOwnedState())
                    writeState (writer, *child);
                else
                    writer.Null();

                writer.EndObject();
                break;

            case State::Type::variables:
                writer.StartObject();

                for (int i = 0; i < state.getNumVariables(); ++i)
                {
                    const auto* raw = state.getVariableName (i).toRawUTF8();
                    writer.Key (raw, (rapidjson::SizeType) std::strlen (raw));

                    if (auto* value = state.getVariableValuePointer (i))
                        writeState (writer, *value);
                    else
                        writer.Null();
                }

                writer.EndObject();
                break;

            case State::Type::classExpression:
                if (auto* e = state.getClassExpressionValue())
                    writeString (writer, e->toString());
                else
                    writer.Null();
                break;

            case State::Type::voidType:
            case State::Type::nativePointer:
            case State::Type::buffer:
            default:
                writer.Null();
                break;
        }
    }
}

/** The document's tree as MessagePack bytes, made once. */
inline const msgpack::sbuffer& getMessagePackDocument (const State& tree)
{
    static const msgpack::sbuffer bytes = [&tree]
    {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer (buffer);
        peers::packState (packer, tree);
        return buffer;
    }();

    return bytes;
}

/** The document's tree as JSON text, made once. */
inline const std::string& getJsonDocument (const State& tree)
{
    static const std::string text = [&tree]
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        peers::writeState (writer, tree);
        return std::string (buffer.GetString(), buffer.GetSize());
    }();

    return text;
}

/** The number of nested objects (States with a class, owned pointers and variables) of a tree. */
inline int countObjects (const State& state)
{
    int count = (state.getClassExpression() != nullptr || state.getType() == State::Type::variables
                  || state.getType() == State::Type::ownedPointer) ? 1 : 0;

    if (auto child = state.getOwnedState())
        count += countObjects (*child);

    for (int i = 0; i < state.getNumVariables(); ++i)
        if (auto* value = state.getVariableValuePointer (i))
            count += countObjects (*value);

    return count;
}

//==============================================================================
/** The minor page faults of this process so far: pages the system made (or made again) at their
    first use. */
inline long countMinorFaults() noexcept
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/** Times two operations alternately. Each run of an operation is timed alone (and its page faults
    counted, outside the time); the State operation's time is the benchmark's iteration time and the
    counters show the ratio of the totals and the faults of each operation per run. */
class Comparison
{
public:
    template <typename Function>
    double time (Function&& function)
    {
        const auto faultsBefore = countMinorFaults();
        const auto start = std::chrono::steady_clock::now();
        function();
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        lastFaults = countMinorFaults() - faultsBefore;
        return seconds;
    }

    /** The page faults of the operation timed last. */
    long getLastFaults() const noexcept     { return lastFaults; }

    void add (double stateSeconds, double peerSeconds) noexcept
    {
        stateTotal += stateSeconds;
        peerTotal += peerSeconds;
        ++runs;
    }

    /** Counts the page faults of a pair of runs (for the operations that make memory). */
    void addFaults (long stateFaultCount, long peerFaultCount) noexcept
    {
        stateFaults += stateFaultCount;
        peerFaults += peerFaultCount;
        ++faultRuns;
    }

    void report (benchmark::State& state, const char* peerName) const
    {
        if (runs == 0 || peerTotal <= 0.0)
            return;

        state.counters["ratio"] = stateTotal / peerTotal;
        state.counters[std::string (peerName) + "_ms"] = 1000.0 * peerTotal / runs;
        state.counters["state_ms"] = 1000.0 * stateTotal / runs;

        if (faultRuns > 0)
        {
            state.counters[std::string (peerName) + "_faults"] = getPeerFaults();
            state.counters["state_faults"] = getStateFaults();
        }
    }

    double getRatio() const noexcept            { return peerTotal > 0.0 ? stateTotal / peerTotal : 0.0; }
    double getStateFaults() const noexcept      { return faultRuns > 0 ? (double) stateFaults / faultRuns : 0.0; }
    double getPeerFaults() const noexcept       { return faultRuns > 0 ? (double) peerFaults / faultRuns : 0.0; }

private:
    double stateTotal = 0.0, peerTotal = 0.0;
    long stateFaults = 0, peerFaults = 0, lastFaults = 0;
    int runs = 0, faultRuns = 0;
};

} // namespace zek::benchmarks
