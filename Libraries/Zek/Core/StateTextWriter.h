#pragma once

#include "Zek/Core/State.h"

#include <memory>

namespace zek
{

//==============================================================================
/**
    Writes the pretty State text: a State that fits in the 140-column line goes on one line, others
    are laid out one entry per line, indented by two spaces per level. Buffer bytes go to a side
    stream and are written in the text as "[offset size]". Used by one thread per writer.

    Every value is written so that the reader gives it back: a null owned child and a null variable
    value are written "void", reals through their short form (which falls back to an exact form when
    twelve decimals would lose digits). Native pointers ("0x...") and empty variable lists ("void")
    read back as void.
*/
class StateTextWriter
{
public:
    /** Both streams must outlive the writer. */
    StateTextWriter (juce::OutputStream& textStream, juce::OutputStream& sideStream);

    /** Hands what is still gathered to the text stream. */
    ~StateTextWriter();

    /** Writes one State (recursively). */
    void writeState (const State& state);
    /** Emits a pending line break and indentation, then the text. */
    void write (const juce::String& text);
    /** The width, in characters, of the State written on one line, counted until limit is reached
        (the result is then limit or more). Buffers are measured at the side stream's current position. */
    juce::uint64 measure (const State& state, juce::uint64 limit) const;

    /** True once a write to either stream has failed (the writer goes on, so the text stays whole
        where the other stream still works). */
    bool hasFailed() const noexcept;

    /** The width of the line within which a State is put on one line. */
    static constexpr juce::uint64 lineWidth = 140;

private:
    struct Implementation;
    std::unique_ptr<Implementation> impl;

    JUCE_DECLARE_NON_COPYABLE (StateTextWriter)
};

} // namespace zek
