#include "Pedid/RectanglePacker.h"

#include <gtest/gtest.h>

namespace pedid
{
namespace
{

using Rectangles = std::vector<PackedRectangle>;

TEST (PedidRectanglePacker, FirstPlacementSplitsTheBinIntoTwoMaximalAreasWhateverTheRule)
{
    for (auto rule : { PlacementRule::ShortSideFit, PlacementRule::LongSideFit, PlacementRule::AreaFit,
                       PlacementRule::BottomLeft, PlacementRule::ContactPoint, PlacementRule::Leftmost })
    {
        SCOPED_TRACE ((int) rule);
        RectanglePacker packer (100, 100);

        EXPECT_EQ (packer.insert (60, 60, rule), (PackedRectangle { 0, 0, 60, 60 }));
        EXPECT_EQ (packer.getFreeRectangles(), (Rectangles { { 0, 60, 100, 40 }, { 60, 0, 40, 100 } }));
        EXPECT_EQ (packer.getUsedRectangles(), (Rectangles { { 0, 0, 60, 60 } }));
    }
}

TEST (PedidRectanglePacker, BottomLeftAndLeftmostFillTheBinColumnByColumn)
{
    RectanglePacker bottomLeft (100, 100);
    bottomLeft.insert (60, 60, PlacementRule::BottomLeft);
    EXPECT_EQ (bottomLeft.insert (60, 40, PlacementRule::BottomLeft), (PackedRectangle { 0, 60, 60, 40 }));
    EXPECT_EQ (bottomLeft.getFreeRectangles(), (Rectangles { { 60, 0, 40, 100 } }));

    RectanglePacker leftmost (100, 100);
    leftmost.insert (60, 60, PlacementRule::Leftmost);
    EXPECT_EQ (leftmost.insert (60, 40, PlacementRule::Leftmost), (PackedRectangle { 0, 60, 60, 40 }));
    EXPECT_EQ (leftmost.insert (40, 100, PlacementRule::Leftmost), (PackedRectangle { 60, 0, 40, 100 }));
    EXPECT_TRUE (leftmost.getFreeRectangles().empty());
    EXPECT_FLOAT_EQ (leftmost.getOccupancy(), 1.0f);

    // The bin is full: nothing more goes in, and nothing changes.
    EXPECT_EQ (leftmost.insert (1, 1, PlacementRule::Leftmost).height, 0);
    EXPECT_EQ (leftmost.getUsedRectangles().size(), 3u);
}

TEST (PedidRectanglePacker, SplitsKeepOnlyTheMaximalFreeAreasWhicheverCameFirst)
{
    RectanglePacker packer (100, 100);
    packer.insert (60, 60, PlacementRule::BottomLeft);
    EXPECT_EQ (packer.insert (20, 40, PlacementRule::Leftmost), (PackedRectangle { 0, 60, 20, 40 }));
    EXPECT_EQ (packer.getFreeRectangles(), (Rectangles { { 60, 0, 40, 100 }, { 20, 60, 80, 40 } }));

    // Both areas give way around (60, 0, 40, 70): the column's remainder (60, 70, 40, 30) comes first
    // and lies inside the strip's (20, 70, 80, 30), so it goes; so does nothing else.
    EXPECT_EQ (packer.insert (40, 70, PlacementRule::BottomLeft), (PackedRectangle { 60, 0, 40, 70 }));
    EXPECT_EQ (packer.getFreeRectangles(), (Rectangles { { 20, 70, 80, 30 }, { 20, 60, 40, 40 } }));
}

TEST (PedidRectanglePacker, EachRuleChoosesTheFreeAreaItsScoresPrefer)
{
    // After (70, 20) at the top-left corner, the free areas are A = (0, 20, 100, 80) below it and
    // B = (70, 0, 30, 100) to its right.
    struct Case { PlacementRule rule; int32_t width, height; PackedRectangle expected; };
    const Case cases[] = {
        { PlacementRule::ShortSideFit, 20, 80, { 0, 20, 20, 80 } },    // A leaves a side of 0, B 10
        { PlacementRule::ShortSideFit, 30, 50, { 70, 0, 30, 50 } },    // B leaves a side of 0, A 30
        { PlacementRule::LongSideFit, 20, 80, { 70, 0, 20, 80 } },     // longer leftovers: A 80, B 20
        { PlacementRule::AreaFit, 20, 80, { 70, 0, 20, 80 } },         // leftover areas: A 6400, B 1400
        { PlacementRule::BottomLeft, 20, 80, { 70, 0, 20, 80 } },      // bottoms: A 100, B 80
        { PlacementRule::Leftmost, 30, 50, { 0, 20, 30, 50 } },        // right edges: A 30, B 100
        { PlacementRule::ContactPoint, 20, 80, { 0, 20, 20, 80 } },    // contact: A 120, B 40
        { PlacementRule::ContactPoint, 30, 50, { 70, 0, 30, 50 } },    // contact: A 80, B 100
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rule " << (int) c.rule << ", " << c.width << " x " << c.height);
        RectanglePacker packer (100, 100);
        packer.insert (70, 20, c.rule);
        ASSERT_EQ (packer.getFreeRectangles(), (Rectangles { { 0, 20, 100, 80 }, { 70, 0, 30, 100 } }));

        EXPECT_EQ (packer.insert (c.width, c.height, c.rule), c.expected);
    }

    // Equal scores: the earlier free area keeps its place (both leave the same sides and area).
    RectanglePacker tie (100, 100);
    tie.insert (60, 60, PlacementRule::AreaFit);
    EXPECT_EQ (tie.insert (30, 30, PlacementRule::AreaFit), (PackedRectangle { 0, 60, 30, 30 }));
}

TEST (PedidRectanglePacker, WhatCannotBePlacedLeavesThePackerAsItWas)
{
    RectanglePacker packer (100, 100);
    packer.insert (60, 60, PlacementRule::BottomLeft);
    const auto freeBefore = packer.getFreeRectangles();

    struct Case { int32_t width, height; PlacementRule rule; };
    const Case cases[] = {
        { 101, 10, PlacementRule::BottomLeft },     // wider than the bin
        { 50, 101, PlacementRule::Leftmost },       // higher than the bin
        { 50, 50, PlacementRule::BottomLeft },      // no free area holds it
        { 10, 10, (PlacementRule) 9 },              // an unknown rule
        { 0, 10, PlacementRule::BottomLeft },       // no area
        { -5, 10, PlacementRule::ShortSideFit },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << ", rule " << (int) c.rule);
        EXPECT_EQ (packer.insert (c.width, c.height, c.rule), PackedRectangle {});
        EXPECT_EQ (packer.getFreeRectangles(), freeBefore);
        EXPECT_EQ (packer.getUsedRectangles().size(), 1u);
    }
}

TEST (PedidRectanglePacker, InsertAllPlacesTheBestScoringSizeFirstAndKeepsWhatDoesNotFit)
{
    // Bottom-left: the flat strip scores 10 against 50, goes first, and leaves no room for the square.
    RectanglePacker strip (100, 50);
    std::vector<std::pair<int32_t, int32_t>> sizes { { 50, 50 }, { 100, 10 } };
    strip.insertAll (sizes, PlacementRule::BottomLeft);
    EXPECT_EQ (strip.getUsedRectangles(), (Rectangles { { 0, 0, 100, 10 } }));
    EXPECT_EQ (sizes, (std::vector<std::pair<int32_t, int32_t>> { { 50, 50 } }));

    // Contact: the larger contact wins, so the full-bin square goes before the small one.
    RectanglePacker contact (100, 100);
    sizes = { { 10, 10 }, { 100, 100 } };
    contact.insertAll (sizes, PlacementRule::ContactPoint);
    EXPECT_EQ (contact.getUsedRectangles(), (Rectangles { { 0, 0, 100, 100 } }));
    EXPECT_EQ (sizes.size(), 1u);

    // Everything fits: the list ends empty.
    RectanglePacker all (100, 100);
    sizes = { { 60, 60 }, { 40, 100 }, { 60, 40 } };
    all.insertAll (sizes, PlacementRule::BottomLeft);
    EXPECT_TRUE (sizes.empty());
    EXPECT_FLOAT_EQ (all.getOccupancy(), 1.0f);
}

TEST (PedidRectanglePacker, ResetEmptiesThePackerAndOccupancyMeasuresThePlacedArea)
{
    RectanglePacker packer (100, 100);
    packer.insert (60, 60, PlacementRule::BottomLeft);
    EXPECT_FLOAT_EQ (packer.getOccupancy(), 0.36f);

    packer.reset (20, 10);
    EXPECT_EQ (packer.getBinWidth(), 20);
    EXPECT_EQ (packer.getBinHeight(), 10);
    EXPECT_TRUE (packer.getUsedRectangles().empty());
    EXPECT_EQ (packer.getFreeRectangles(), (Rectangles { { 0, 0, 20, 10 } }));
    EXPECT_EQ (packer.getOccupancy(), 0.0f);

    EXPECT_EQ (RectanglePacker().getOccupancy(), 0.0f);
    EXPECT_EQ (RectanglePacker().insert (1, 1, PlacementRule::BottomLeft).height, 0);
}

} // namespace
} // namespace pedid
