// The small pieces the State readers and writers share: the texts they make from bytes.

#include "Zek/Core/StateCodecSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zek
{
namespace
{

TEST (CoreStateCodecSupport, MadeTextsHoldExactlyTheirBytes)
{
    // Every length around the sizes JUCE rounds its blocks to, and characters of every width.
    std::string bytes;
    const char* pieces[] = { "a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xac", "Z" };

    for (int i = 0; i < 80; ++i)
    {
        bytes += pieces[(size_t) i % 5];
        const auto text = codec::makeText (bytes.data(), bytes.size());

        SCOPED_TRACE ("size " + std::to_string (bytes.size()));
        EXPECT_EQ (text.getNumBytesAsUTF8(), bytes.size());
        EXPECT_EQ (std::string (text.toRawUTF8()), bytes);
        EXPECT_EQ (text, juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
        EXPECT_EQ (text.length(), juce::String::fromUTF8 (bytes.data(), (int) bytes.size()).length());
    }

    EXPECT_TRUE (codec::makeText ("", 0).isEmpty());
    EXPECT_EQ (codec::makeText ("abc", 2), "ab");       // a run inside longer bytes
}

TEST (CoreStateCodecSupport, MadeTextsOwnTheirBytes)
{
    char source[] = "shared name";
    const auto text = codec::makeText (source, sizeof (source) - 1);
    auto copy = text;

    source[0] = 'X';
    copy += " changed";

    EXPECT_EQ (text, "shared name");
    EXPECT_EQ (copy, "shared name changed");
    EXPECT_EQ (text.getReferenceCount(), 1);
}

} // namespace
} // namespace zek
