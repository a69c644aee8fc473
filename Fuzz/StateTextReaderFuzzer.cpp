// Feeds arbitrary bytes to the State text reader and to the class-expression parser that runs on it.
// Both must turn any text into a tree or a located error: no crash, no leak, no unbounded recursion.

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ZekCoreLibrary.h"
#include "Zek/Network/ExecutionContext.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The registry interns class expressions; the object model is built once and kept for the run.
    static const bool initialised = [] { zek::initializeObjectModel(); return true; }();
    juce::ignoreUnused (initialised);

    if (size > (1u << 20))
        return 0;

    // A terminated copy: JUCE's UTF-8 decoding may look at the byte after a truncated sequence.
    const std::string bytes (reinterpret_cast<const char*> (data), size);

    // Texts reach the reader as juce::String, which holds valid UTF-8 only.
    if (! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
        return 0;

    const auto text = juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size());

    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, text, "Fuzz");

    // A tree that was read is complete: no null child or variable value.
    if (state != nullptr && state->getType() == zek::State::Type::variables)
        for (int i = 0; i < state->getNumVariables(); ++i)
            if (state->getVariableValuePointer (i) == nullptr)
                __builtin_trap();

    juce::String error;
    zek::ClassExpression::parse (text, error);
    return 0;
}
