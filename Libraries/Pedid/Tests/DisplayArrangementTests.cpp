/*
 * Checks how DisplayArrangement places display outputs, given as bounds of width, height, x, y and
 * id, inside one desktop rectangle. The first four tests run the whole search through
 * searchQuietly, which hides what the search prints and can hand it back, and some compare
 * positions through positionsOf. The later tests skip the search: they fill the public fields of
 * an arrangement by hand and check order breaks, the choice between two arrangements, derived
 * values, coverage, equality and the printed report. No test leaves state for another.
 */
#include "Pedid/DisplayArrangement.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pedid
{
namespace
{

// Calls the search with the class's own target ratio and limits, so only the bounds and the sort
// flag vary between tests. The verdict and the error text come back through references, because
// the return value is the arrangement.
DisplayArrangement searchQuietly (const std::vector<OutputBound>& bounds, int32_t sortBounds, bool& found,
                                  juce::String& error, std::string* printed = nullptr)
{
    DisplayArrangement result (sortBounds);
    // googletest allows one stdout capture at a time, so this one must be ended by
    // GetCapturedStdout before the function is called again. Nothing between the two may return
    // early.
    testing::internal::CaptureStdout();
    found = DisplayArrangement::search (bounds, result, error, sortBounds, DisplayArrangement::targetRatio,
                                        DisplayArrangement::maximumWidth, DisplayArrangement::maximumHeight);
    const auto output = testing::internal::GetCapturedStdout();

    if (printed != nullptr)
        *printed = output;

    return result;
}

std::vector<std::pair<int32_t, int32_t>> positionsOf (const DisplayArrangement& arrangement)
{
    std::vector<std::pair<int32_t, int32_t>> positions;

    for (auto& bound : arrangement.bounds)
        positions.emplace_back (bound.x, bound.y);

    return positions;
}

// Both candidates are fully occupied: 3840 x 1080 and 1920 x 2160 each have 4147200 pixels,
// exactly two outputs of 2073600. Occupation therefore ties and the ratio decides, 1920 / 2160 =
// 0.89 being nearer to 1 than 3840 / 1080 = 3.56.
TEST (PedidDisplayArrangement, TwoFullHdOutputsEndStackedBecauseThatIsClosestToSquare)
{
    const std::vector<OutputBound> bounds { { 1920, 1080, 0, 0, 0 }, { 1920, 1080, 1920, 0, 1 } };

    for (int32_t sortBounds : { 0, 1 })
    {
        SCOPED_TRACE (sortBounds);
        bool found = false;
        juce::String error;
        std::string printed;
        const auto best = searchQuietly (bounds, sortBounds, found, error, &printed);

        ASSERT_TRUE (found);
        EXPECT_TRUE (error.isEmpty());
        EXPECT_EQ (best.width, 1920u);
        EXPECT_EQ (best.height, 2160u);
        EXPECT_EQ (best.sortBounds, sortBounds);
        EXPECT_EQ (positionsOf (best), (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 }, { 0, 1080 } }));
        EXPECT_EQ (best.bounds[0].id, 0);
        EXPECT_EQ (best.countOrderBreaks(), 0);

        // Each pass finds the row and the column: four arrangements written out, two of each extent.
        size_t found_ = 0, rows = 0;

        for (size_t at = printed.find ("Arrangement found:\n"); at != std::string::npos;
             at = printed.find ("Arrangement found:\n", at + 1))
            ++found_;

        for (size_t at = printed.find ("Width = 3840\nHeight = 1080\n"); at != std::string::npos;
             at = printed.find ("Width = 3840\nHeight = 1080\n", at + 1))
            ++rows;

        EXPECT_EQ (found_, 4u);
        EXPECT_EQ (rows, 2u);
    }
}

TEST (PedidDisplayArrangement, BoundsPastTheMaximumOrWithoutAreaFailTheSearch)
{
    struct Case { std::vector<OutputBound> bounds; const char* message; };
    // One bad bound is enough: in the first and third case the other bound is fine. The 9000
    // entries rely on both class limits being lower.
    const Case cases[] = {
        { { { 1920, 1080, 0, 0, 0 }, { 9000, 1080, 0, 0, 1 } }, "A bound is bigger than the max resolution." },
        { { { 1920, 9000, 0, 0, 0 } }, "A bound is higher than the max resolution." },
        { { { 1920, 1080, 0, 0, 0 }, { 0, 1080, 0, 0, 1 } }, "A bound has no width or height." },
        { { { 1, 0, 0, 0, 0 } }, "A bound has no width or height." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        bool found = true;
        juce::String error;
        searchQuietly (c.bounds, 1, found, error);
        EXPECT_FALSE (found);
        EXPECT_EQ (error, c.message);
    }

    // No bounds: false, and the error text is left alone.
    bool found = true;
    juce::String error ("before");
    searchQuietly ({}, 1, found, error);
    EXPECT_FALSE (found);
    EXPECT_EQ (error, "before");
}

// The larger output is second in the input, so with the flag at 1 it must move to the front, and
// with 0 the input order must stay. It is larger in width, height and area alike, so the test does
// not settle which of them is the sort key.
TEST (PedidDisplayArrangement, SortingPacksTheLargestOutputFirst)
{
    const std::vector<OutputBound> bounds { { 1280, 1024, 0, 0, 0 }, { 1920, 1080, 0, 0, 1 } };
    bool found = false;
    juce::String error;

    const auto sorted = searchQuietly (bounds, 1, found, error);
    ASSERT_TRUE (found);
    ASSERT_EQ (sorted.bounds.size(), 2u);
    EXPECT_EQ (sorted.bounds[0].id, 1);
    EXPECT_EQ (sorted.bounds[0].width, 1920u);

    const auto unsorted = searchQuietly (bounds, 0, found, error);
    ASSERT_TRUE (found);
    EXPECT_EQ (unsorted.bounds[0].id, 0);
}

TEST (PedidDisplayArrangement, TinyAndSingleOutputsEndAtTheOrigin)
{
    // A bound one pixel wide narrows its bin by a pixel, so the search ends.
    for (uint64_t side : { 1, 2, 1920 })
    {
        SCOPED_TRACE (side);
        bool found = false;
        juce::String error;
        // The bound enters at 50, 60, so ending at 0, 0 shows that the input position is not kept.
        const auto best = searchQuietly ({ { side, side, 50, 60, 7 } }, 1, found, error);
        ASSERT_TRUE (found);
        EXPECT_EQ (positionsOf (best), (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 } }));
        EXPECT_EQ (best.width, side);
    }
}

TEST (PedidDisplayArrangement, OrderBreaksCountIdsThatDoNotFollowReadingLeftToRightTopToBottom)
{
    struct Case { std::vector<OutputBound> bounds; int breaks; };
    // In the first case ids 0 and 1 fill the top row and 2 starts the next, so going back to x = 0
    // on a lower row is no break. In the fourth, the step from 0 to 10 costs one, while 10 to 11
    // costs nothing.
    const Case cases[] = {
        { { { 10, 10, 0, 0, 0 }, { 10, 10, 10, 0, 1 }, { 10, 10, 0, 10, 2 } }, 0 },
        { { { 10, 10, 10, 0, 0 }, { 10, 10, 0, 0, 1 } }, 1 },                         // 1 is left of 0
        { { { 10, 10, 0, 10, 0 }, { 10, 10, 0, 0, 1 } }, 1 },                         // 1 is above 0
        { { { 10, 10, 0, 0, 0 }, { 10, 10, 10, 0, 10 }, { 10, 10, 20, 0, 11 } }, 1 },  // next card
        { { { 10, 10, 0, 0, 23 } }, 0 },
        { {}, 0 },
    };

    for (auto& c : cases)
    {
        DisplayArrangement arrangement;
        arrangement.bounds = c.bounds;
        EXPECT_EQ (arrangement.countOrderBreaks(), c.breaks) << c.bounds.size() << " bounds";
    }

    EXPECT_EQ (OutputBound::makeId (2, 3), 23);
    // A negative id is stored as -1, the same id that failed lookups report below.
    EXPECT_EQ (OutputBound (1, 1, 0, 0, -5).id, -1);
}

TEST (PedidDisplayArrangement, BetterPrefersOccupationThenRatioThenReadingOrder)
{
    const auto make = [] (uint64_t width, uint64_t height, std::vector<OutputBound> bounds)
    {
        DisplayArrangement arrangement;
        arrangement.width = width;
        arrangement.height = height;
        arrangement.bounds = std::move (bounds);
        return arrangement;
    };

    const auto row = make (3840, 1080, { { 1920, 1080, 0, 0, 0 }, { 1920, 1080, 1920, 0, 1 } });
    const auto column = make (1920, 2160, { { 1920, 1080, 0, 0, 0 }, { 1920, 1080, 0, 1080, 1 } });
    const auto columnReversed = make (1920, 2160, { { 1920, 1080, 0, 1080, 0 }, { 1920, 1080, 0, 0, 1 } });
    const auto sparse = make (2000, 2000, { { 1000, 1000, 0, 0, 0 } });   // square, a quarter occupied
    const DisplayArrangement empty;

    // better returns a reference to one of its arguments, so comparing addresses tells which
    // object won, whatever the two contain.
    EXPECT_EQ (&DisplayArrangement::better (empty, row, 1.0f), &row);
    EXPECT_EQ (&DisplayArrangement::better (row, empty, 1.0f), &row);
    EXPECT_EQ (&DisplayArrangement::better (row, column, 1.0f), &column);       // 0.125 against 2.56
    EXPECT_EQ (&DisplayArrangement::better (column, row, 1.0f), &column);
    // The sparse one fills 1000000 of 4000000 pixels, 0.25 against 1 for the row, and loses
    // although its ratio is exactly 1.
    EXPECT_EQ (&DisplayArrangement::better (sparse, row, 1.0f), &row);          // occupation first
    EXPECT_EQ (&DisplayArrangement::better (columnReversed, column, 1.0f), &column);  // fewer breaks
    EXPECT_EQ (&DisplayArrangement::better (column, columnReversed, 1.0f), &column);
    EXPECT_EQ (&DisplayArrangement::better (column, column, 1.0f), &column);

    // Differences within the margins do not count: a ratio distance of 0.5 against 0.52 (under 5%
    // apart) leaves the choice to the reading order.
    const auto closerReversed = make (1500, 1000, { { 750, 1000, 750, 0, 0 }, { 750, 1000, 0, 0, 1 } });
    // Both are fully occupied, so occupation ties here as well; the ids of the first run right to
    // left, which is one break against none.
    const auto fartherInOrder = make (1520, 1000, { { 760, 1000, 0, 0, 0 }, { 760, 1000, 760, 0, 1 } });
    EXPECT_EQ (&DisplayArrangement::better (closerReversed, fartherInOrder, 1.0f), &fartherInOrder);
    EXPECT_EQ (&DisplayArrangement::better (fartherInOrder, closerReversed, 1.0f), &fartherInOrder);
}

TEST (PedidDisplayArrangement, DerivedValuesLookupsAndCoverage)
{
    DisplayArrangement arrangement;
    EXPECT_EQ (arrangement.getRatio(), 0.0f);
    EXPECT_EQ (arrangement.getOccupation(), 0.0f);
    EXPECT_EQ (arrangement.getRightmostBound().id, -1);

    arrangement.width = 3000;
    arrangement.height = 1000;
    arrangement.bounds = { { 1000, 1000, 0, 0, 0 }, { 1000, 500, 2000, 0, 1 }, { 1000, 500, 2000, 500, 2 } };
    EXPECT_FLOAT_EQ (arrangement.getRatio(), 3.0f);
    // The bounds cover 1000000 + 500000 + 500000 = 2000000 of the 3000000 pixels.
    EXPECT_FLOAT_EQ (arrangement.getOccupation(), 2.0f / 3.0f);
    EXPECT_EQ (arrangement.getRightmostBound().id, 1);      // the first of the two rightmost
    EXPECT_EQ (arrangement.rightmostBound.id, 1);           // and kept

    OutputBound bound;
    EXPECT_TRUE (arrangement.getBound (2, bound));
    EXPECT_EQ (bound.y, 500);
    // A failed lookup also resets the output argument, so the bound found for id 2 does not linger
    // in it.
    EXPECT_FALSE (arrangement.getBound (3, bound));
    EXPECT_EQ (bound.id, -1);
    EXPECT_EQ (bound.width, 0u);

    DisplayArrangement other;
    other.bounds = { { 1000, 500, 7, 7, 9 }, { 1000, 1000, 0, 0, 8 } };
    // Each bound of other needs its own partner of equal size in arrangement; ids, positions and
    // order do not matter. One 1000 x 500 stays unpaired in arrangement, which is allowed.
    EXPECT_TRUE (arrangement.isCoveredBy (other));
    other.bounds.push_back ({ 1000, 1000, 0, 0, 0 });       // only one 1000 x 1000 to pair with
    EXPECT_FALSE (arrangement.isCoveredBy (other));

    // Equality of arrangements ignores positions, not sizes, ids, order or the sort flag.
    auto moved = arrangement;
    moved.bounds[0].x = 55;
    EXPECT_TRUE (moved == arrangement);
    moved.sortBounds = 0;
    EXPECT_FALSE (moved == arrangement);
    auto swapped = arrangement;
    // These two have the same size, so only their ids and places in the list can tell the
    // arrangements apart.
    std::swap (swapped.bounds[1], swapped.bounds[2]);
    EXPECT_FALSE (swapped == arrangement);
}

TEST (PedidDisplayArrangement, ReportsListTheExtentAndEveryBound)
{
    DisplayArrangement arrangement;
    arrangement.width = 1920;
    arrangement.height = 2160;
    arrangement.bounds = { { 1920, 1080, 0, 0, 0 }, { 1920, 1080, 0, 1080, 12 } };

    std::ostringstream report;
    report << arrangement;
    // The stream's default six significant digits turn 1920 / 2160 into 0.888889 and a full
    // occupation into a bare 1.
    EXPECT_EQ (report.str(), "Arrangement:\nWidth = 1920\nHeight = 2160\nRatio = 0.888889\nOccupation = 1\n"
                             "Bound:\n\tId: 0\n\tWidth: 1920\n\tHeight: 1080\n\tX: 0\n\tY: 0\n"
                             "Bound:\n\tId: 12\n\tWidth: 1920\n\tHeight: 1080\n\tX: 0\n\tY: 1080\n");
}

} // namespace
} // namespace pedid
