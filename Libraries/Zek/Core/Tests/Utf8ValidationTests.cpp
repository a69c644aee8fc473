// The UTF-8 check that the State readers and writers share: the first byte that does not start a
// well-formed sequence, wherever it falls against the blocks the check steps over.

#include "Zek/Core/Utf8Validation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zek
{
namespace
{

/** The same answer, one sequence at a time and by the rules written out (the shortest form only,
    no surrogates, nothing above U+10FFFF). */
size_t findInvalidByteSlowly (const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());

    for (size_t i = 0; i < text.size();)
    {
        const auto lead = bytes[i];
        // The lead byte's high bits give the length, and 0 marks a byte that cannot lead: a
        // continuation byte or 0xf8 and above. Leads such as 0xc1 and 0xf5 still get a length here
        // and are refused below by the value they decode to.
        size_t length = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3 : (lead & 0xf8) == 0xf0 ? 4 : 0;

        // A cut sequence is reported at its lead byte, and leaving here also keeps the loop below
        // from reading past the text.
        if (length == 0 || i + length > text.size())
            return i;

        unsigned int codePoint = length == 1 ? lead : length == 2 ? (lead & 0x1fu) : length == 3 ? (lead & 0x0fu) : (lead & 0x07u);

        for (size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return i;

            // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3fu);
        }

        // Indexed by length; entry 0 is a filler, since length 0 has already returned. The bytes
        // e0 80 af decode to 0x2f, below the 0x800 that three bytes must reach, so they are
        // overlong.
        const unsigned int smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };

        // The bytes ed a0 80 decode to 0xd800, the first surrogate, and f4 90 80 80 to 0x110000,
        // one above the largest code point.
        if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return i;

        i += length;
    }

    return text.size();
}

std::string ascii (size_t n)
{
    std::string s;

    for (size_t i = 0; i < n; ++i)
        s += (char) ('a' + (char) (i % 26));

    return s;
}

TEST (Utf8Validation, TheFirstBadByteIsFoundWhereverItFalls)
{
    struct Case { const char* name; std::string text; size_t expected; };
    // The lengths place each fault against the 32-byte block, the 8-byte word and the tail of the
    // check. In "sequence across a block's end" the sequence fills bytes 30 to 32, so the first
    // block ends inside it, and the expected result is the whole size, 30 + 3 + 40 = 73.
    const Case cases[] =
    {
        { "empty",                              "",                                           0 },
        { "ASCII over several blocks",          ascii (100),                                  100 },
        { "two-byte sequence",                  "caf\xc3\xa9",                                5 },
        { "largest code point",                 "\xf4\x8f\xbf\xbf",                           4 },
        { "above U+10FFFF",                     "ab\xf4\x90\x80\x80",                         2 },
        { "overlong two-byte form",             "\xc1\xa9",                                   0 },
        { "overlong three-byte form",           "x\xe0\x80\xaf",                              1 },
        { "encoded surrogate",                  "\xed\xa0\x80",                               0 },
        { "lone continuation byte",             ascii (9) + "\x80",                           9 },
        { "sequence cut by the end",            ascii (40) + "\xe2\x82",                      40 },
        { "bad byte among the last eight",      ascii (10) + "\xff" + ascii (2),               10 },
        { "sequence among the last eight",      ascii (9) + "\xc3\xa9" + ascii (2),           13 },
        { "bad byte at the end of a block",     ascii (31) + "\xff" + ascii (40),             31 },
        { "bad byte starting a block",          ascii (32) + "\xff" + ascii (40),             32 },
        { "bad byte after a block and a word",  ascii (40) + "\xfe" + ascii (8),              40 },
        { "sequence across a block's end",      ascii (30) + "\xe2\x82\xac" + ascii (40),     73 },
        { "bad byte after a sequence",          ascii (30) + "\xe2\x82\xac" + ascii (35) + "\xc0" + ascii (3), 68 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The slow check is held to the table first, and a mismatch ends the test, so a wrong row
        // is not mistaken for a fault in findInvalidByte.
        ASSERT_EQ (findInvalidByteSlowly (c.text), c.expected) << "the case itself";
        EXPECT_EQ (utf8::findInvalidByte (c.text.data(), c.text.size()), c.expected);
        EXPECT_EQ (utf8::isWellFormed (c.text.data(), c.text.size()), c.expected == c.text.size());
    }
}

TEST (Utf8Validation, AgreesWithTheRulesOnMixedTexts)
{
    // Runs of ASCII of every length between sequences of every length, some of them spoilt.
    const std::string pieces[] = { "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xb5", "\xc3", "\xe2\x28\xa1",
                                   "\xed\xbf\xbf", "\xf5\x80\x80\x80", "\x80" };
    // A fixed seed gives the same texts on each run, so the round named in a failure can be
    // repeated.
    std::mt19937 random (20261215);

    for (int round = 0; round < 2000; ++round)
    {
        std::string text;

        while (text.size() < 200)
        {
            text += ascii (random() % 70);
            // Even rounds draw from the three well-formed pieces, so the check has to get through
            // the whole text; odd rounds draw from all eight. Spoilt pieces can join up: "\xc3",
            // an empty run and "\x80" make a valid sequence, so the expected index comes from the
            // slow check and not from the pieces.
            text += pieces[random() % (round % 2 == 0 ? 3 : 8)];
        }

        SCOPED_TRACE (round);
        ASSERT_EQ (utf8::findInvalidByte (text.data(), text.size()), findInvalidByteSlowly (text));
    }
}

} // namespace
} // namespace zek
