#pragma once

#include <juce_core/juce_core.h>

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

} // namespace zek::test
