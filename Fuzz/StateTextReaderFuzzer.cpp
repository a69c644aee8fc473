// Feeds arbitrary bytes to the State text reader and to the class-expression parser that runs on it.
// Both must turn any text into a tree or a located error: no crash, no leak, no unbounded recursion.
// A tree that was read must write in both syntaxes, and each must read back to an equal tree, and no
// text that is not well-formed UTF-8 is ever read: the reader checks only the bytes it keeps.

#include "FuzzInput.h"
#include "FuzzRoundTrip.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Utf8Validation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    const auto input = zek::fuzz::inputAsText (data, size, 1u << 20);

    if (! input)
        return 0;

    const auto& text = *input;

    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, text, "Fuzz");

    // A tree that was read is complete: no null child or variable value.
    if (state != nullptr && state->getType() == zek::State::Type::variables)
        for (int i = 0; i < state->getNumVariables(); ++i)
            if (state->getVariableValuePointer (i) == nullptr)
                std::abort();

    if (state != nullptr && ! zek::utf8::isWellFormed (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        std::abort();

    if (state != nullptr)
        zek::fuzz::checkRoundTrips (*state);

    juce::String error;
    zek::ClassExpression::parse (text, error);
    return 0;
}
