#pragma once

// What the fuzzers share: the object model, built once and kept for the whole run (the registry
// interns class expressions and resolves classes), and the decoding of an input as text.

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace zek::fuzz
{

inline void initialiseObjectModelOnce()
{
    static const bool initialised = [] { zek::initializeObjectModel(); return true; }();
    juce::ignoreUnused (initialised);
}

/** The input as text, or nothing when it is longer than maxSize or not valid UTF-8 (texts reach the
    readers as juce::String, which holds valid UTF-8 only). */
inline std::optional<juce::String> inputAsText (const uint8_t* data, size_t size, size_t maxSize)
{
    if (size > maxSize)
        return std::nullopt;

    // A terminated copy: JUCE's UTF-8 decoding may look at the byte after a truncated sequence.
    const std::string bytes (reinterpret_cast<const char*> (data), size);

    if (! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
        return std::nullopt;

    return juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size());
}

/** A State to load into one of a fuzzer's classes: the input's first byte picks the class among
    classNames, the rest is the State text (at most maxTextSize bytes). */
struct PickedState
{
    Class* cls = nullptr;
    StatePtr state;
};

/** The class and the parsed State of an input; nothing when the input is empty, its text is not
    valid UTF-8 or too long, or does not parse (reported to context). A name that names no registered
    class aborts: the fuzzer's list is wrong. */
template <size_t N>
std::optional<PickedState> pickClassAndState (const uint8_t* data, size_t size, const char* const (&classNames)[N],
                                              ExecutionContext& context, size_t maxTextSize = 1u << 14)
{
    if (size < 1)
        return std::nullopt;

    const auto text = inputAsText (data + 1, size - 1, maxTextSize);

    if (! text.has_value())
        return std::nullopt;

    auto* cls = findClass (classNames[data[0] % N]);

    if (cls == nullptr)
        std::abort();

    auto state = State::readFromText (context, *text, "fuzz");

    if (state == nullptr)
        return std::nullopt;

    return PickedState { cls, state };
}

/** The input read as a binary State, or null when it is longer than maxSize or does not read. */
inline StatePtr inputAsBinaryState (const uint8_t* data, size_t size, size_t maxSize = 1u << 16)
{
    if (size > maxSize)
        return nullptr;

    juce::MemoryInputStream in (data, size, false);
    juce::String error;
    return State::readBinary (in, error);
}

/** Writes object's binary State as the seed file name in folder; a seed that cannot be written ends
    the program with an error, since a fuzzer run with half its seeds would pass unnoticed. */
inline void writeBinaryStateSeed (const juce::File& folder, const char* name, const Object& object)
{
    auto state = Object::exportState (object, false, true);
    juce::MemoryOutputStream out;

    if (state == nullptr || ! state->writeBinary (out)
         || ! folder.getChildFile (name).replaceWithData (out.getData(), out.getDataSize()))
    {
        std::fprintf (stderr, "could not write %s\n", name);
        std::exit (1);
    }
}

} // namespace zek::fuzz
