#pragma once

// The round trips the fuzzers check on every State a reader accepts: whatever is accepted, each
// writer can write, and what it writes reads back equal (State::equals). A writer that fails or a
// tree that comes back different aborts the run, with a line on stderr saying which leg failed.

#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zek::fuzz
{

[[noreturn]] inline void failRoundTrip (const char* leg, const juce::String& detail)
{
    std::fprintf (stderr, "round trip failed: %s%s%s\n", leg, detail.isEmpty() ? "" : ": ", detail.toRawUTF8());
    std::abort();
}

/** What a syntax keeps of state. Both keep the version's low bits only: the binary syntax 16, the text
    syntax 32. The text syntax also writes a native pointer as "0x..." that reads back void (an address
    means nothing outside its process), an empty list and a class-expression value that names no class
    as "void", and a NaN or an infinity as "0.0". Everything else is kept exactly. */
inline StatePtr keptBy (const State& state, bool text)
{
    auto kept = makeState (state);     // a shallow copy: header and value, children shared
    kept->setVersion (text ? (juce::int64) (juce::int32) state.getVersion() : (juce::int64) (juce::int16) state.getVersion());

    switch (state.getType())
    {
        case State::Type::nativePointer:
            if (text)
                kept->setVoid();
            break;

        case State::Type::classExpression:
            if (text && state.getClassExpressionValue() == nullptr)
                kept->setVoid();
            break;

        case State::Type::real:
            if (text && ! std::isfinite (state.getReal()))
                kept->setReal (0.0);
            break;

        case State::Type::ownedPointer:
            if (auto child = state.getOwnedState())
                kept->setOwnedState (keptBy (*child, text));
            break;

        case State::Type::variables:
            if (text && state.getNumVariables() == 0)
                kept->setVoid();

            for (int i = 0; i < state.getNumVariables(); ++i)
                if (auto* value = state.getVariableValuePointer (i))
                    kept->setVariableValue (i, keptBy (*value, text));
            break;

        default:
            break;
    }

    return kept;
}

/** Writes state in the binary syntax and reads it back. */
inline void checkBinaryRoundTrip (const State& state)
{
    juce::MemoryOutputStream out;

    if (! state.writeBinary (out))
        failRoundTrip ("binary writer refused an accepted State", state.toString().substring (0, 200));

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;
    const auto back = State::readBinary (in, error);

    if (back == nullptr)
        failRoundTrip ("binary reader refused what the binary writer wrote", error);

    if (! back->equals (*keptBy (state, false)))
        failRoundTrip ("binary copy differs", state.toText().substring (0, 400) + " became " + back->toText().substring (0, 400));
}

/** Writes state in the text syntax (buffer bytes to the side stream) and reads it back. */
inline void checkTextRoundTrip (const State& state)
{
    juce::MemoryOutputStream text, side;

    if (! state.writeToTextStreams (text, side))
        failRoundTrip ("text writer refused an accepted State", state.toString().substring (0, 200));

    juce::MemoryInputStream textIn (text.getData(), text.getDataSize(), false);
    juce::MemoryInputStream sideIn (side.getData(), side.getDataSize(), false);
    ToStringExecutionContext context;
    const auto back = State::readFromTextStreams (context, textIn, &sideIn, "Fuzz");

    if (back == nullptr)
        failRoundTrip ("text reader refused what the text writer wrote", context.getText() + " in " + text.toString().substring (0, 400));

    if (! back->equals (*keptBy (state, true)))
        failRoundTrip ("text copy differs", text.toString().substring (0, 400) + " became " + back->toText().substring (0, 400));
}

/** Both round trips. */
inline void checkRoundTrips (const State& state)
{
    checkBinaryRoundTrip (state);
    checkTextRoundTrip (state);
}

} // namespace zek::fuzz
