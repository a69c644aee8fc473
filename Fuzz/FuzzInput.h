#pragma once

// What the fuzzers share: the object model, built once and kept for the whole run (the registry
// interns class expressions and resolves classes), and the decoding of an input as text.

#include "Zek/Application/ZekLibrary.h"

#include <juce_core/juce_core.h>

#include <cstdint>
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

} // namespace zek::fuzz
