#pragma once

#include "Zek/Core/State.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace zek::test
{

/** A stream whose writes fail once a number of bytes have reached it: a full disk or a dropped
    connection, for the writers' failure paths. */
class LimitedOutputStream : public juce::OutputStream
{
public:
    explicit LimitedOutputStream (size_t limitToUse) : limit (limitToUse) {}

    void flush() override {}
    bool setPosition (juce::int64) override     { return false; }
    juce::int64 getPosition() override          { return (juce::int64) written; }

    bool write (const void*, size_t numBytes) override
    {
        if (written + numBytes > limit)
            return false;

        written += numBytes;
        return true;
    }

private:
    size_t limit, written = 0;
};

//==============================================================================
using Bytes = std::vector<juce::uint8>;

/** The bytes of a State in the binary syntax; a failed write fails the test. */
inline Bytes encode (const State& state)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (state.writeBinary (out));
    auto* data = static_cast<const juce::uint8*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

} // namespace zek::test
