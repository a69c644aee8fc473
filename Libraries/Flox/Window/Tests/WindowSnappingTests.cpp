/*
 * Checks the arithmetic that moves a proposed window rectangle onto nearby edges of displays and
 * other windows. It calls WindowSnapping::snap on plain rectangles, so no window is opened. Tables
 * of cases cover the distance limit, the choice between equally near edges, and coordinates at the
 * ends of the int range. The two axes snap independently, and the size has to stay as proposed.
 */
#include "Flox/Window/WindowSnapping.h"

#include <gtest/gtest.h>

#include <climits>

namespace flox::test
{
namespace
{

using Rects = std::vector<juce::Rectangle<int>>;

TEST (FloxWindowSnapping, EdgesWithinFivePixelsAlignAndFartherOnesDoNot)
{
    const Rects display { { 0, 0, 1920, 1080 } };
    const Rects window { { 1000, 200, 300, 300 } };     // right edge 1300, bottom edge 500

    // The window touches the display's right edge at x = 1920 - 400 = 1520 and its bottom edge at
    // y = 1080 - 300 = 780. Rows at y 800 lie below the other window, which ends at y 500, so an
    // edge attracts even where the two rectangles do not face each other. In the row with two
    // edges, 1302 is 2 from 1300 and 3 from 1305, so 1300 wins.
    struct Case { const char* what; juce::Point<int> proposed; Rects displays, windows; juce::Point<int> expected; };

    // A window of 400 by 300 pixels.
    const Case cases[] = {
        { "left edge 5 px right of the display's",      { 5, 100 },     display, {},     { 0, 100 } },
        { "left edge 6 px right of the display's",      { 6, 100 },     display, {},     { 6, 100 } },
        { "left edge 5 px left of the display's",       { -5, 100 },    display, {},     { 0, 100 } },
        { "right edge 4 px past the display's",         { 1524, 100 },  display, {},     { 1520, 100 } },
        { "right edge 6 px short of the display's",     { 1514, 100 },  display, {},     { 1514, 100 } },
        { "top edge 3 px below the display's",          { 100, 3 },     display, {},     { 100, 0 } },
        { "bottom edge 5 px above the display's",       { 100, 775 },   display, {},     { 100, 780 } },
        { "bottom edge 6 px below the display's",       { 100, 786 },   display, {},     { 100, 786 } },
        { "a corner snaps on both axes",                { 1517, 782 },  display, {},     { 1520, 780 } },
        { "left edge to a window's right edge",         { 1303, 800 },  {}, window,      { 1300, 800 } },
        { "right edge to a window's left edge",         { 598, 800 },   {}, window,      { 600, 800 } },
        { "top edge to a window's bottom edge",         { 0, 504 },     {}, window,      { 0, 500 } },
        { "left edges of window and display nearby",    { 997, 800 },   display, window, { 1000, 800 } },
        { "the nearer of two edges",                    { 1302, 800 },  { { 1305, 0, 100, 100 } }, window, { 1300, 800 } },
        { "nothing to snap to",                         { 3, 3 },       {}, {},          { 3, 3 } },
    };

    for (auto& c : cases)
    {
        const auto snapped = WindowSnapping::snap ({ c.proposed.x, c.proposed.y, 400, 300 }, c.displays, c.windows);
        EXPECT_EQ (snapped.getPosition(), c.expected) << c.what;
        // Snapping moves the window and must not stretch it to reach an edge.
        EXPECT_EQ (snapped.getWidth(), 400) << c.what;
        EXPECT_EQ (snapped.getHeight(), 300) << c.what;
    }
}

TEST (FloxWindowSnapping, TiesGoToTheFarEdgeAndToTheEdgeTestedFirst)
{
    struct Case { const char* what; juce::Rectangle<int> proposed; Rects displays, windows; juce::Point<int> expected; };

    // In the first row the window spans x 95 to 105 around an edge at 100; aligning its right side
    // gives 100 - 10 = 90, aligning its left would give 100. The unused axis is kept far from any
    // edge, so that only the tie decides.
    const Case cases[] = {
        // A window 10 px wide with an edge 5 px from both its sides: its right edge is aligned.
        { "horizontal tie between the window's edges",  { 95, 500, 10, 10 },  { { 100, -1000, 500, 300 } }, {},  { 90, 500 } },
        { "vertical tie between the window's edges",    { 500, 95, 10, 10 },  { { -1000, 100, 300, 500 } }, {},  { 500, 90 } },
        // Equally near: the display's left edge (0) and another window's right edge (10).
        { "a display before a window",                  { 5, 500, 400, 300 }, { { 0, 0, 1920, 1080 } }, { { -290, 500, 300, 100 } }, { 0, 500 } },
        // Equally near edges of two windows: the first one in the list.
        { "windows in their order",                     { 5, 500, 400, 300 }, {}, { { 10, 0, 10, 10 }, { -100, 0, 100, 10 } }, { 10, 500 } },
        { "windows in their order, swapped",            { 5, 500, 400, 300 }, {}, { { -100, 0, 100, 10 }, { 10, 0, 10, 10 } }, { 0, 500 } },
        // Of one rectangle's edges, the left one is tested first.
        { "a rectangle's left edge before its right",   { 5, 500, 400, 300 }, { { 0, 0, 10, 10 } }, {}, { 0, 500 } },
    };

    for (auto& c : cases)
        EXPECT_EQ (WindowSnapping::snap (c.proposed, c.displays, c.windows).getPosition(), c.expected) << c.what;
}

TEST (FloxWindowSnapping, RectanglesAtTheEndsOfTheIntegerRangeDoNotOverflow)
{
    // The first rectangle's right and bottom edges exceed INT_MAX, and distances to the second, at
    // INT_MIN, do not fit an int either.
    const Rects huge { { INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX }, { INT_MIN, INT_MIN, 10, 10 } };

    // Far from every edge, so a changed position would come from a wrapped sum or difference.
    EXPECT_EQ (WindowSnapping::snap ({ 100, 100, 400, 300 }, huge, {}).getPosition(), juce::Point<int> (100, 100));
    // The left edge is 4 short of INT_MAX - 10 and snaps; the right edge, at INT_MAX - 4, is 6
    // past it and out of reach.
    EXPECT_EQ (WindowSnapping::snap ({ INT_MAX - 14, 0, 10, 10 }, huge, {}).getX(), INT_MAX - 10);
}

} // namespace
} // namespace flox::test
