#pragma once

#include "Zek/Core/State.h"
#include "Zek/Network/ExecutionContext.h"

#include <gtest/gtest.h>

namespace zek::test
{

/** The State read back from the text form of state; a parse error fails the calling test. */
inline StatePtr throughText (const StatePtr& state)
{
    juce::String errors;
    ToStringExecutionContext context (errors);
    auto read = State::readFromText (context, state->toText(), "round trip");
    EXPECT_TRUE (errors.isEmpty()) << errors;
    return read;
}

/** The State read back from the binary form of state; a read error fails the calling test. */
inline StatePtr throughBinary (const StatePtr& state)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (state->writeBinary (out));
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;
    auto read = State::readBinary (in, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return read;
}

} // namespace zek::test
