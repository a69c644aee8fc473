// Feeds arbitrary bytes to the State text reader and to the class-expression parser that runs on it.
// Both must turn any text into a tree or a located error: no crash, no leak, no unbounded recursion.
// A tree that was read must write in both syntaxes, and each must read back to an equal tree, and no
// text that is not well-formed UTF-8 is ever read: the reader checks only the bytes it keeps.
// The same bytes also go to the reader through a stream, which parses them where they are (exactly
// the input, nothing after it) and must give the tree and the error of the text that JUCE decodes
// from them.

#include "FuzzInput.h"
#include "FuzzRoundTrip.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/State.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Utf8Validation.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    /** Reads the input through a stream, and the text that JUCE decodes from it as a text: the same
        tree (or none) and the same error. UTF-16 (a byte-order mark first) is decoded by the stream
        reader in its own way (surrogate pairs), and left out. */
    void checkStreamReadsAsDecodedText (const uint8_t* data, size_t size)
    {
        if (size >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff)))
            return;

        zek::ToStringExecutionContext streamContext;
        juce::MemoryInputStream stream (data, size, false);
        const auto fromStream = zek::State::readFromTextStream (streamContext, stream, "Fuzz");

        // A terminated copy: JUCE looks at the byte after a text that is only a byte-order mark.
        const std::string terminated (reinterpret_cast<const char*> (data), size);
        const auto text = juce::String::createStringFromData (terminated.c_str(), (int) size);
        zek::ToStringExecutionContext textContext;
        auto fromText = std::make_unique<zek::State>();

        if (! zek::StateTextParser (textContext, text, "Fuzz").parseDocument (*fromText))
            fromText.reset();

        if ((fromStream == nullptr) != (fromText == nullptr) || streamContext.getText() != textContext.getText())
            std::abort();

        if (fromStream != nullptr && ! fromStream->equals (*fromText))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    if (size <= (1u << 20))
        checkStreamReadsAsDecodedText (data, size);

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
