/*
 * Tests a border painted from a strip of eight frames, using strips written by the fixture and the
 * one in the standard skin. The painting tests draw on a canvas larger than the border and compare
 * pixels both in the cells and around them, so a wrong cell and a stray one both fail. The others
 * check that the border's state is just its skin path, that a new path loads the new strip, and
 * that the standard strip's eight frames all differ.
 */
#include "Flox/Utilities/SkinnedBorder.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

using SkinnedBorderTest = SkinFolderTest;

// Frame width and height in pixels. The case sizes below are chosen against it: 12 x 12 is exactly
// 3 x 3 cells.
constexpr int cell = 4;

TEST_F (SkinnedBorderTest, DrawsCornersAndWholeEdgeCellsAndLeavesTheInside)
{
    // Cell i in frameColour (i): 0 top-left, 1 top, 2 top-right, 3 left, 4 right, 5 bottom-left,
    // 6 bottom, 7 bottom-right.
    writeStrip ("groupborder8.png", 8, cell, cell, false);

    struct Case { int width, height; int columns, rows; };

    // The expected counts are the sizes divided by 4 and rounded down, so 19 x 14 gives 4 x 3
    // cells. Below two columns or two rows the opposite corners have no room, so 7 x 20 (7 / 4 =
    // 1) expects no cells at all.
    const Case cases[] = {
        { 12, 12, 3, 3 },   // each of the eight cells once
        { 8,  8,  2, 2 },   // corners only
        { 19, 14, 4, 3 },   // whole cells only: the remainder stays empty
        { 7,  20, 0, 0 },   // one column: nothing
        { 20, 4,  0, 0 },   // one row: nothing
    };

    SkinnedBorder border ("groupborder8.png");
    // An offset that differs in x and y exposes a border painted at the origin or with its axes
    // swapped.
    const int x = 3, y = 2;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

        auto canvas = makeCanvas (40, 40);
        {
            juce::Graphics g (canvas);
            border.paint (g, { x, y, c.width, c.height });
        }

        // The colour every cell position should have: -1 for untouched.
        auto expectedCell = [&] (int column, int row)
        {
            // The top and bottom rows are settled first and include their corners, so the left and
            // right tests further down decide just the rows between. With 4 x 3 cells, column 3 of
            // row 1 gives 4 and column 1 of row 1 gives -1.
            const bool top = row == 0, bottom = row == c.rows - 1, left = column == 0, right = column == c.columns - 1;

            if (top)    return left ? 0 : right ? 2 : 1;
            if (bottom) return left ? 5 : right ? 7 : 6;
            if (left)   return 3;
            if (right)  return 4;
            return -1;
        };

        for (int row = 0; row < c.rows; ++row)
        {
            for (int column = 0; column < c.columns; ++column)
            {
                const auto expected = expectedCell (column, row);
                const auto colour = expected < 0 ? canvasColour : frameColour (expected);

                // Opposite corner pixels of the cell, (0, 0) and (3, 3), so a shifted or too small
                // frame is noticed.
                for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (cell - 1, cell - 1) })
                    EXPECT_EQ (canvas.getPixelAt (x + column * cell + corner.x, y + row * cell + corner.y), colour)
                        << column << ", " << row;
            }
        }

        // At 19 x 14 the cells cover 16 x 12, so the remaining 3 columns and 2 rows must keep the
        // canvas colour. With 0 x 0 cells the loops above do nothing and this check carries the
        // whole case.
        EXPECT_TRUE (untouchedOutside (canvas, { x, y, c.columns * cell, c.rows * cell }));
    }
}

TEST_F (SkinnedBorderTest, WithoutAnImageNothingIsDrawn)
{
    SkinnedBorder empty, missing ("missing8.png");
    auto canvas = makeCanvas (40, 40);
    {
        juce::Graphics g (canvas);
        empty.paint (g, 0, 0, 40, 40);
        missing.paint (g, 0, 0, 40, 40);
    }

    // The empty rectangle exempts no area, so the whole canvas is checked.
    EXPECT_TRUE (untouchedOutside (canvas, {}));
}

TEST_F (SkinnedBorderTest, IsStoredAsItsSkinPathAndSetSkinPathLoadsTheNewStrip)
{
    writeStrip ("groupborder8.png", 8, cell, cell, false);
    // 6 x 5 frames differ from the 4 x 4 ones in both directions, so the frame sizes below tell
    // which strip is loaded.
    writeStrip ("wideborder8.png", 8, 6, 5, false);

    SkinnedBorder border ("groupborder8.png");
    const auto state = zek::Object::exportState (border, false, false);
    ASSERT_EQ (state->getType(), zek::State::Type::string);
    EXPECT_EQ (state->getString(), "groupborder8.png");

    SkinnedBorder loaded;
    zek::ToStringExecutionContext context;
    ASSERT_TRUE (zek::loadObjectFromState (loaded, context, zek::makeState ("wideborder8.png"), false));
    EXPECT_EQ (loaded.skin.bitmapPath.getValue(), "wideborder8.png");
    EXPECT_EQ (loaded.skin.getFrameWidth(), 6);

    border.setSkinPath ("wideborder8.png");
    EXPECT_EQ (border.skin.getNumFrames(), 8);
    EXPECT_EQ (border.skin.getFrameHeight(), 5);
}

TEST_F (SkinnedBorderTest, TheDefaultSkinsGroupBorderHasEightDifferentCells)
{
    setStandardSkinsFolder (juce::File (FLOX_TEST_RESOURCES_FOLDER).getChildFile ("Skins/standard"));
    SkinnedBorder border ("groupborder8.png");
    // Nothing has painted the border yet, so the load is requested before the frames are read.
    border.skin.ensureLoaded();
    ASSERT_EQ (border.skin.getNumFrames(), 8);
    ASSERT_EQ ((int) border.skin.getFrames().size(), 8);

    auto sameCells = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    };

    const auto& cells = border.skin.getFrames();

    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE (sameCells (cells[i], cells[j])) << i << " and " << j;
}

} // namespace
} // namespace flox::test
