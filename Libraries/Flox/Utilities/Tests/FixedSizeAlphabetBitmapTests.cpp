/*
 * Checks text drawn from a strip of 95 equal glyph cells, one for each character from space (32)
 * to tilde (126). The fixture writes a strip in which each cell has a colour of its own, the tests
 * draw text with drawText, and readBack turns the colours found on the canvas into characters
 * again. Expected results can therefore be written as plain strings. glyphColour and readBack are
 * inverses and have to be changed together.
 */
#include "Flox/Utilities/FixedSizeAlphabetBitmap.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{

constexpr int cellWidth = 8, cellHeight = 6;

// The colour of glyph cell i: every cell differs, so a drawn cell tells which glyph it is.
juce::Colour glyphColour (int index)
{
    // Red carries the index and stays within a byte: the last cell, 94, gets 10 + 188 = 198. Steps
    // of 2 are undone by the division in readBack.
    return juce::Colour ((juce::uint8) (10 + 2 * index), (juce::uint8) (250 - index), (juce::uint8) 100);
}

class FixedSizeAlphabetBitmapTest : public SkinFolderTest
{
protected:
    FixedSizeAlphabetBitmapTest()
    {
        // The strip is 95 * 8 = 760 pixels wide. It is written in the constructor, so it exists
        // before a test body creates its bitmap.
        juce::Image strip (juce::Image::ARGB, 95 * cellWidth, cellHeight, true);

        for (int i = 0; i < 95; ++i)
            strip.clear ({ i * cellWidth, 0, cellWidth, cellHeight }, glyphColour (i));

        writeImage ("Digits/alphabet95.png", strip);
    }

    // The characters whose glyphs are drawn from (x, y) on, read back from the cells' colours.
    static juce::String readBack (const juce::Image& canvas, int x, int y)
    {
        juce::String text;

        // Only the top-left pixel of each cell is sampled, and only cells that fit whole on the
        // canvas. Reading ends at the first pixel in canvasColour, so nothing drawn at (x, y)
        // gives an empty string. A drawn space does not end it, as cell 0 has a colour too.
        for (; x + cellWidth <= canvas.getWidth(); x += cellWidth)
        {
            const auto colour = canvas.getPixelAt (x, y);

            if (colour == canvasColour)
                break;

            // For 'A', cell 33, red is 76 and 32 + (76 - 10) / 2 = 65.
            text += juce::String::charToString ((juce::juce_wchar) (32 + (colour.getRed() - 10) / 2));
        }

        return text;
    }
};

TEST_F (FixedSizeAlphabetBitmapTest, DrawsTheGlyphsThatFitPlacedByTheJustification)
{
    struct Case
    {
        const char* text; int width, height; int flags;
        const char* drawn; int dx, dy;
    };

    using J = juce::Justification;

    // The number of glyphs is width / 8 rounded down, at most the text length, and the
    // justification places what is left: two glyphs in 30 pixels leave 30 - 16 = 14, all on the
    // left for topRight and 7 when centred. A negative width counts as no room.
    const Case cases[] = {
        { "12345", 30, 6,  J::topLeft,           "123",   0,  0 },    // whole cells only
        { "12",    30, 6,  J::topRight,          "12",   14,  0 },    // x + (w - n cw)
        { "12",    30, 6,  J::horizontallyCentred, "12",  7,  0 },
        { "Az~ ",  40, 20, J::bottomLeft,        "Az~ ",  0, 14 },
        { "Az",    40, 20, J::centred,           "Az",   12,  7 },
        { "ab",    16, 6,  J::topLeft,           "ab",    0,  0 },    // exactly two cells
        { "abc",    7, 6,  J::topLeft,           "",      0,  0 },    // not one cell
        { "abc",   -8, 6,  J::topRight,          "",      0,  0 },
    };

    FixedSizeAlphabetBitmap alphabet ("Digits/alphabet95.png");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " in " + juce::String (c.width) + " x " + juce::String (c.height));

        auto canvas = makeCanvas (80, 40);
        {
            juce::Graphics g (canvas);
            alphabet.drawText (c.text, g, 4, 5, c.width, c.height, c.flags);
        }

        // An empty expected string makes the rectangle below empty as well, so those cases require
        // an untouched canvas.
        const auto length = (int) std::strlen (c.drawn);
        EXPECT_EQ (readBack (canvas, 4 + c.dx, 5 + c.dy), juce::String (c.drawn));
        EXPECT_TRUE (untouchedOutside (canvas, { 4 + c.dx, 5 + c.dy, length * cellWidth, cellHeight }));
    }
}

TEST_F (FixedSizeAlphabetBitmapTest, CharactersOutsideTheAlphabetUseTheDot)
{
    FixedSizeAlphabetBitmap alphabet ("Digits/alphabet95.png");
    auto canvas = makeCanvas (80, 10);
    {
        juce::Graphics g (canvas);
        // The literal is split because 'a' is a hex digit and would otherwise be read as part of
        // the escape before it. Decoded as UTF-8 it holds four characters, so four cells are
        // drawn, not one for each byte.
        alphabet.drawText (juce::String::fromUTF8 ("\xc3\xa9" "a\t\xe2\x82\xac"), g, 0, 0, 80, 10, juce::Justification::topLeft);
    }

    EXPECT_EQ (readBack (canvas, 0, 0), ".a..");

    struct Case { juce::juce_wchar character; int frame; };

    // 31 and 127 are the neighbours just outside the range. The dot is 46 - 32 = 14.
    for (auto c : { Case { ' ', 0 }, Case { '~', 94 }, Case { '.', 14 }, Case { 31, 14 }, Case { 127, 14 }, Case { 0xe9, 14 } })
        EXPECT_EQ (FixedSizeAlphabetBitmap::getGlyphFrame (c.character), c.frame) << (int) c.character;
}

TEST_F (FixedSizeAlphabetBitmapTest, WithoutAnImageNothingIsDrawn)
{
    // Cells of 0 x 0: no division by the cell width.
    FixedSizeAlphabetBitmap missing ("Digits/missing95.png");
    FixedSizeAlphabetBitmap empty;
    auto canvas = makeCanvas (40, 10);
    {
        juce::Graphics g (canvas);
        // Centred and right need the width of the text to place it, so they run the placement
        // arithmetic with empty cells too.
        missing.drawText ("123", g, 0, 0, 40, 10, juce::Justification::centred);
        empty.drawText ("123", g, 0, 0, 40, 10, juce::Justification::right);
    }

    EXPECT_TRUE (untouchedOutside (canvas, {}));
}

TEST_F (FixedSizeAlphabetBitmapTest, ACopyTakesThePathAndDrawsTheSame)
{
    FixedSizeAlphabetBitmap alphabet ("Digits/alphabet95.png");
    const FixedSizeAlphabetBitmap copy (alphabet);
    EXPECT_EQ (copy.bitmapPath.getValue(), "Digits/alphabet95.png");

    // A copy of the copy: the glyphs read back below show that the image arrives along with the
    // path.
    auto copied = copy;
    auto canvas = makeCanvas (40, 10);
    {
        juce::Graphics g (canvas);
        copied.drawText ("Hi", g, 0, 0, 40, 10, juce::Justification::topLeft);
    }

    EXPECT_EQ (readBack (canvas, 0, 0), "Hi");
}

} // namespace
} // namespace flox::test
