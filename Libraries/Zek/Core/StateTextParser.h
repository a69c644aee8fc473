#pragma once

#include "Zek/Core/ClassExpression.h"

namespace zek
{

class ExecutionContext;

//==============================================================================
/**
    Reads the State text syntax: a backtracking recursive-descent parser over the UTF-8 bytes of a
    text. The first error of a parse is reported to the context with its location ("Stream: ...",
    "Line: ...", "Column: ...", "Entire line in question: ...[*Here*] ..."); later errors are dropped.
    Nothing is thrown past its public functions. A parser is made per call and keeps no shared state,
    so any thread may parse.

    A text that does not parse is always an error, never a different value: once a variables body has
    opened with "{", a failure inside it fails the whole parse at the place where it happened. Values
    nested deeper than State::maxNestingDepth fail with "Value nested deeper than 512 levels." located
    at the value that is one level too deep; a class expression deeper than the binary reader takes at
    its place (a qualified chain A:b:c..., nested template parameters, or any class at the deepest
    level) fails with "Class expression nested deeper than 512 levels.", located at the colon of the
    step too many or at the expression. A text that is not well-formed UTF-8 (overlong forms,
    encoded surrogates) fails with "Unexpected text that is not valid UTF-8" at its first bad byte.
*/
class StateTextParser
{
public:
    /** sideStream (may be null) supplies the bytes of buffer values; it must outlive the parser. */
    StateTextParser (ExecutionContext& context, const juce::String& text, const juce::String& streamName,
                     juce::InputStream* sideStream = nullptr);
    ~StateTextParser();

    /** Reads the rest of textStream as one State text, decoded as JUCE decodes a whole stream (UTF-8,
        byte-order marks recognised, Windows-1252 for bytes that are not UTF-8), without making a text
        of it first: the bytes are parsed where they are (in the stream's own memory when it is a
        juce::MemoryInputStream, which is then left at its end). Null after the located error. */
    static std::unique_ptr<State> parseStream (ExecutionContext& context, juce::InputStream& textStream,
                                               juce::InputStream* sideStream, const juce::String& streamName);

    /** Parses one value and checks that only whitespace follows; an empty handle on failure. */
    StatePtr parseDocument();

    /** Parses one value into target (a fresh State) and checks that only whitespace follows. Returns
        false on failure, leaving target partly filled: the caller drops it. */
    bool parseDocument (State& target);

    /** Parses one class expression and succeeds only when nothing but whitespace follows it. Only
        errors of values met inside template parameters reach the context; a missing expression or
        trailing text just gives null. */
    const ClassExpression* parseWholeClassExpression();

private:
    struct Implementation;
    std::unique_ptr<Implementation> impl;

    JUCE_DECLARE_NON_COPYABLE (StateTextParser)
};

} // namespace zek
