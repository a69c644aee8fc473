// Shape lists: how each kind counts and hands out its shapes, where it places them, the merges of
// a merged list (its slots, the unions, the pass-through existing list, the empty sides), the
// contexts of a parallel-modified list, the overall length and the rendered list's rasterising.

#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"
#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace palvo
{
namespace
{

/** A shape whose edge is `length` pixels at a placement of scale 1 (its length grows with the x
    scale of its placement), and whose box is the unit box or empty. */
class ShapeListTestShape : public EmptyShape
{
public:
    // The edge is given for scale 1, so the lengths the tests expect are larger by the canvas
    // scaling.
    explicit ShapeListTestShape (double edge = 10.0) : length (edge) {}

    double length;
    // Set by the rasterising test to get a shape that has an edge but no area to rasterise.
    bool emptyBox = false;

    Box2d computeBoundingBox() const override   { return emptyBox ? Box2d() : Box2d (Box2d::Initial::unit); }

    float computeEdgeLength() override
    {
        // The length of the matrix's first column is its x scale, and a translation does not touch
        // it. On the 100 pixel wide canvas an edge of 10 comes to 1000, and under a further scale
        // of 2 to 2000.
        return (float) (length * glm::length (glm::vec3 (placement.getMatrix()[0])));
    }
};

/** Replaces each shape by one it owns (or by none), and records the context of each. */
class ShapeListTestModifier : public ParallelShapeModifier
{
public:
    // Plain copies of the context's values, since the context moves on from shape to shape. The
    // shape pointer is not owned and serves for comparing identity.
    struct Seen { int index, count; double edgePosition, length, overall; int distanceType; double maxAbsDistance; Shape* shape; };
    std::vector<Seen> seen;
    // When set, modifyShape answers null for each shape but still records the context it was
    // given.
    bool dropAll = false;
    // Owns the replacements, because the lists hand out bare pointers to them. Holding them by
    // unique_ptr keeps their addresses valid when the vector grows.
    std::vector<std::unique_ptr<ShapeListTestShape>> made;

    Shape* modifyShape (const ShapeContext& c, Shape& shape) override
    {
        // Recorded before the decision to drop, so that seen also covers shapes for which nothing
        // is handed out.
        seen.push_back ({ (int) c.shapeIndex.getValue(), (int) c.numShapes.getValue(), c.shapeEdgePosition.getValue(),
                          c.shapeLength.getValue(), c.overallLength.getValue(), (int) c.distanceType.getValue(),
                          c.maxAbsDistance.getValue(), &shape });

        if (dropAll)
            return nullptr;

        made.push_back (std::make_unique<ShapeListTestShape> (1.0));
        return made.back().get();
    }
};

/** Hands out whether it needs rendering as asked, and records what it gets. */
class ShapeListTestRecorder : public ShapeList::Callback
{
public:
    explicit ShapeListTestRecorder (bool rendering = true) : rendering (rendering) {}
    bool needsRendering() override              { return rendering; }
    // Returning true asks the list for its next shape; false would end the hand-out early.
    bool process (Shape& shape) override        { shapes.push_back (&shape); placements.push_back (shape.placement.getMatrix()); return true; }

    bool rendering;
    // Not owned: the pointers are valid only as long as the lists and shapes of the test that
    // collected them.
    std::vector<Shape*> shapes;
    std::vector<glm::mat4> placements;
};

// The distances are fractions of the canvas, so 0.5 in x becomes 50 pixels once the resolution
// scaling is applied.
glm::mat4 shapeListTestMove (float x, float y)     { return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, 0.0f)); }
glm::mat4 shapeListTestScale (float s)             { return glm::scale (glm::mat4 (1.0f), glm::vec3 (s, s, 1.0f)); }

/** Whether two matrices agree within rounding (relative to their size). */
::testing::AssertionResult shapeListTestNear (const glm::mat4& actual, const glm::mat4& expected)
{
    // Entries up to size 1 may differ by 0.0001 and larger ones in proportion, so an entry of 100
    // may be off by 0.01. glm indexes by column first, which is why the translation is found in
    // column 3.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs (actual[c][r] - expected[c][r]) > 1.0e-4f * std::max (1.0f, std::abs (expected[c][r])))
                return ::testing::AssertionFailure() << "column " << c << " row " << r << ": " << actual[c][r] << " instead of "
                                                     << expected[c][r];

    return ::testing::AssertionSuccess();
}

class PalvoSDKShapeListTest : public test::SdkObjectModelTest
{
protected:
    // Width and height differ, so a swap of the two axes would show up in the results.
    const glm::vec2 resolution { 100.0f, 50.0f };
    // Takes normalised canvas positions to pixels: (0.5, 0.25) becomes (50, 12.5). It is
    // initialised from resolution and so has to stay declared after it.
    const glm::mat4 pixels = ShapeList::getResolutionScaling (resolution);

    /** The shapes list hands out under matrix to a consumer that needs rendering. */
    std::vector<Shape*> handOut (ShapeList& list, const glm::mat4& matrix = glm::mat4 (1.0f))
    {
        // A new recorder for each call keeps one hand-out from mixing with the next, even when a
        // test walks the same list several times.
        ShapeListTestRecorder recorder;
        list.forEachShape (resolution, matrix, recorder);
        return recorder.shapes;
    }
};

//==============================================================================
TEST_F (PalvoSDKShapeListTest, SingleAndPlacedListsPlaceTheirShapesInCanvasPixels)
{
    ShapeListTestShape a;
    SingleShapeList single;
    // A list that was never given a shape counts none and hands out none, instead of passing on a
    // null pointer.
    EXPECT_EQ (single.getNumShapes(), 0);
    EXPECT_TRUE (handOut (single).empty());

    single.set (shapeListTestMove (0.5f, 0.25f), &a);
    EXPECT_EQ (single.getNumShapes(), 1);
    EXPECT_EQ (single.shape.get(), &a);

    PlacedShapeList placed;
    EXPECT_EQ (placed.getNumShapes(), 0) << "no sub-list";
    EXPECT_TRUE (handOut (placed).empty());
    placed.set (shapeListTestScale (0.5f), &single);
    EXPECT_EQ (placed.getNumShapes(), 1);

    // Pixels × the matrix × each list's placement, in that order.
    const auto outer = shapeListTestMove (0.1f, 0.0f);
    EXPECT_EQ (handOut (placed, outer), std::vector<Shape*> { &a });
    EXPECT_EQ (a.placement.getMatrix(), pixels * outer * shapeListTestScale (0.5f) * shapeListTestMove (0.5f, 0.25f));
    // The inner move is halved before the outer one is added: 0.5 * 0.5 + 0.1 = 0.35 of the width,
    // 35 pixels. In y it is 0.5 * 0.25 = 0.125 of the height, 6.25 pixels.
    EXPECT_FLOAT_EQ (a.placement.getMatrix()[3].x, 100.0f * (0.1f + 0.25f));
    EXPECT_FLOAT_EQ (a.placement.getMatrix()[3].y, 50.0f * 0.125f);

    // A consumer that stops: false.
    EXPECT_FALSE (placed.forEachShape (resolution, outer, [] (Shape&) { return false; }));
    EXPECT_TRUE (placed.forEachShape (resolution, outer, [] (Shape&) { return true; }));
}

TEST_F (PalvoSDKShapeListTest, TheOverallLengthSumsTheEdgesOfAllShapesInPixels)
{
    ShapeListTestShape a (10.0), b (3.0);
    SingleShapeList first, second;
    first.set (glm::mat4 (1.0f), &a);
    second.set (shapeListTestScale (2.0f), &b);
    MergedShapeList both;
    // Pass-through keeps both shapes separate, so the length is measured over two edges and not
    // over one merged shape.
    both.configure (&first, &second, SdfMerger::passThrough, 1.0, nullptr, false);

    // Edges at the canvas scale (100 pixels along x): 10 × 100 + 3 × 200.
    EXPECT_FLOAT_EQ (both.computeOverallLength (resolution), 1000.0f + 600.0f);
    EXPECT_EQ (SingleShapeList().computeOverallLength (resolution), 0.0f);
}

TEST_F (PalvoSDKShapeListTest, AMergedListHandsOutByItsMergerAndOpacity)
{
    ShapeListTestShape a, b, c;
    SingleShapeList first, second, third;
    first.set (shapeListTestMove (0.1f, 0.0f), &a);
    second.set (shapeListTestMove (0.2f, 0.0f), &b);
    third.set (shapeListTestMove (0.3f, 0.0f), &c);
    MergedShapeList existing;
    // The existing side is itself a pass-through list of a and b, which shows how a merge deals
    // with a side that holds more than one shape.
    existing.configure (&first, &second, SdfMerger::passThrough, 1.0, nullptr, false);

    MergedShapeList list;
    // The slot's shape belongs to the list and keeps its address through each configure, so a
    // single reference serves for the whole table.
    auto& merged = list.getMergedShape (MergedShapeList::Slot::b);
    // Pass-through keeps the three shapes apart whatever the opacity, and replace at exactly 1
    // leaves c alone. The other rows give a followed by one merged shape, and add does so even at
    // full opacity.
    const struct { juce::int64 merger; double opacity; std::vector<Shape*> expected; } rows[] =
    {
        { SdfMerger::passThrough, 1.0, { &a, &b, &c } },
        { SdfMerger::passThrough, 0.0, { &a, &b, &c } },
        { SdfMerger::replace, 1.0, { &c } },
        { SdfMerger::replace, 0.99, { &a, &merged } },    // the pass-through existing list's own shape first
        { SdfMerger::add, 1.0, { &a, &merged } },
        { SdfMerger::intersect, 0.5, { &a, &merged } },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.merger) + " at " + juce::String (row.opacity));
        // The same list is configured again for each row, so a row would also fail if something of
        // the previous one remained.
        list.configure (&existing, &third, row.merger, row.opacity, nullptr, false);
        EXPECT_EQ (handOut (list), row.expected);
        // The count has to predict how many shapes are handed out, for the merged cases as well,
        // where 3 source shapes become 2.
        EXPECT_EQ (list.getNumShapes(), (int) row.expected.size());
    }

    // The merged shape: the existing union (b alone) and the added one, each where it lay on the
    // normalised canvas, merged by the list's merger and opacity, placed on the canvas by the matrix.
    list.configure (&second, &third, SdfMerger::subtract, 0.75, nullptr, false);
    const auto outer = shapeListTestMove (0.5f, 0.5f);
    EXPECT_EQ (handOut (list, outer), std::vector<Shape*> { &merged });
    // Each side holds one shape here, so the merge takes b and c themselves as its parts.
    EXPECT_EQ (merged.existingShape.get(), &b);
    EXPECT_EQ (merged.addedShape.get(), &c);
    EXPECT_EQ (merged.options.merger.getValue(), SdfMerger::subtract);
    EXPECT_DOUBLE_EQ (merged.options.mergeOpacity.getValue(), 0.75);
    // The merged shape carries the canvas scaling and the outer matrix, so the parts' own
    // placements inside it must not contain them a second time.
    EXPECT_EQ (merged.placement.getMatrix(), pixels * outer);
    EXPECT_TRUE (shapeListTestNear (b.placement.getMatrix(), pixels * outer * shapeListTestMove (0.2f, 0.0f))) << "placed again through the merge";
    // The edge of a merge is the plain sum of its parts' edges, even though the merger is
    // subtract.
    EXPECT_EQ (merged.getEdgeLength().getValue(), b.getEdgeLength().getValue() + c.getEdgeLength().getValue());

    // The opacity is limited to [0, 1]: above it, replace hands out the added shapes alone.
    list.configure (&second, &third, SdfMerger::replace, 7.0, nullptr, false);
    EXPECT_EQ (list.getMergeOpacity(), 1.0);
    EXPECT_EQ (handOut (list), std::vector<Shape*> { &c });
}

TEST_F (PalvoSDKShapeListTest, AnEmptyOrMissingSideHandsOutTheOtherUnmerged)
{
    ShapeListTestShape a, b;
    SingleShapeList first, second, empty;
    first.set (glm::mat4 (1.0f), &a);
    second.set (glm::mat4 (1.0f), &b);
    MergedShapeList two;
    two.configure (&first, &second, SdfMerger::passThrough, 1.0, nullptr, false);

    MergedShapeList list;
    // A side may be null or a list without shapes, and both must act alike. The merger is add,
    // which would produce a merged shape if both sides had something, so getting a and b
    // separately shows that no merge took place.
    const struct { ShapeList* existing; ShapeList* added; std::vector<Shape*> expected; } rows[] =
    {
        { &empty, &two, { &a, &b } },
        { &two, &empty, { &a, &b } },
        { nullptr, &two, { &a, &b } },
        { &two, nullptr, { &a, &b } },
        { &empty, &empty, {} },
        { nullptr, nullptr, {} },
    };

    for (auto& row : rows)
    {
        list.configure (row.existing, row.added, SdfMerger::add, 1.0, nullptr, false);
        EXPECT_EQ (handOut (list), row.expected);
        EXPECT_EQ (list.getNumShapes(), (int) row.expected.size());
    }

    // A pass-through existing list whose added side is empty: its own shapes once each.
    MergedShapeList passing;
    passing.configure (&first, &empty, SdfMerger::passThrough, 1.0, nullptr, false);
    // Both sides hold a shape and the merger is subtract, yet a and b come out unmerged: the added
    // side of the pass-through list is empty, which leaves b nothing to merge with.
    list.configure (&passing, &second, SdfMerger::subtract, 1.0, nullptr, false);
    EXPECT_EQ (handOut (list), (std::vector<Shape*> { &a, &b }));
    passing.configure (&first, &second, SdfMerger::passThrough, 1.0, nullptr, false);
    list.configure (&passing, &empty, SdfMerger::subtract, 1.0, nullptr, false);
    EXPECT_EQ (handOut (list), (std::vector<Shape*> { &a, &b }));
    EXPECT_EQ (list.getNumShapes(), 2);
}

TEST_F (PalvoSDKShapeListTest, MergesTakeTheJoinerOnlyWhileItIsEnabledAndSlotAAddsAtFullOpacity)
{
    ShapeListTestShape a, b;
    // mergeShapes is called directly below, without forEachShape to place the shapes, so they are
    // put on the pixel canvas by hand.
    a.placeShape (pixels * shapeListTestMove (0.5f, 0.0f), resolution);
    b.placeShape (pixels, resolution);
    // The exponent, count and radius set here differ from the values a merge uses without a
    // joiner, so the checks can tell which of the two were taken.
    ShapeJoinerOptions joiner;
    joiner.shape.setValue (SdfJoiner::chamfer);
    joiner.exponent.setValue (3.0);
    joiner.count.setValue (4);
    joiner.radius.setValue (8.0);

    MergedShapeList list;
    // The sides can stay null because the test passes its shapes straight to mergeShapes; only the
    // merger, the opacity and the joiner of this call are used.
    list.configure (nullptr, nullptr, SdfMerger::intersect, 0.25, &joiner, false);
    auto& options = list.getMergedShape (MergedShapeList::Slot::b).options;

    EXPECT_EQ (list.mergeShapes (&a, &b, resolution, MergedShapeList::Slot::b, true), &list.getMergedShape (MergedShapeList::Slot::b))
        << "the list does not rasterise";
    EXPECT_EQ (options.joinerRadius.getValue(), 0.0) << "a disabled joiner";
    // While the joiner is disabled its settings are ignored: the exponent is 2 and not 3, and the
    // count is 5 and not 4.
    EXPECT_EQ (options.joinerExponent.getValue(), 2.0);
    EXPECT_EQ (options.joinerCount.getValue(), 5);

    // The list keeps a pointer to the joiner, so the change reaches the next merge without another
    // configure. The joiner therefore has to outlive its use by the list.
    joiner.enabled.setValue (true);
    list.mergeShapes (&a, &b, resolution, MergedShapeList::Slot::b, false);
    EXPECT_EQ (options.merger.getValue(), SdfMerger::intersect);
    EXPECT_DOUBLE_EQ (options.mergeOpacity.getValue(), 0.25);
    EXPECT_EQ (options.joiner.getValue(), SdfJoiner::chamfer);
    EXPECT_EQ (options.joinerRadius.getValue(), 8.0);
    EXPECT_EQ (options.joinerExponent.getValue(), 3.0);
    EXPECT_EQ (options.joinerCount.getValue(), 4);

    // Each part where it lies on the normalised canvas.
    auto& merged = list.getMergedShape (MergedShapeList::Slot::b);
    // Dividing the pixel scaling out again gives the position on the normalised canvas: a lies 50
    // pixels to the right, which is 0.5 of the width.
    EXPECT_TRUE (shapeListTestNear (merged.existingShapePlacement.getMatrix(), glm::inverse (pixels) * a.placement.getMatrix()));
    EXPECT_FLOAT_EQ (merged.existingShapePlacement.getMatrix()[3].x, 0.5f);

    auto& unionSlot = list.getMergedShape (MergedShapeList::Slot::a);
    list.mergeShapes (&a, &b, resolution, MergedShapeList::Slot::a, false);
    // Slot a builds unions, so the configured intersect at 0.25 does not apply to it; it adds at
    // opacity 1.
    EXPECT_EQ (unionSlot.options.merger.getValue(), SdfMerger::add);
    EXPECT_EQ (unionSlot.options.mergeOpacity.getValue(), 1.0);
    EXPECT_EQ (unionSlot.existingShape.get(), &a);

    // The version of a merge that is not rasterised: both parts' and its own changes.
    a.setVersion (5);
    b.setVersion (7);
    list.mergeShapes (&a, &b, resolution, MergedShapeList::Slot::a, false);
    // The parts' versions add up, 5 + 7 = 12, and the slot's own changes come on top, so a step in
    // either part or in the merge options changes the result.
    EXPECT_EQ (unionSlot.getVersion(), 12 + unionSlot.getNumChanges());
}

TEST_F (PalvoSDKShapeListTest, AUnionMergesEachShapeBySlotAOfItsGeneratorsList)
{
    GroupShapeGenerator g1, g2;
    auto* a = new ShapeListTestShape();
    auto* b = new ShapeListTestShape();
    auto* c = new ShapeListTestShape();
    // Declared after the generators and so destroyed before them, which means that no shape
    // outlives the parent it points to.
    std::unique_ptr<Shape> own[] = { std::unique_ptr<Shape> (a), std::unique_ptr<Shape> (b), std::unique_ptr<Shape> (c) };
    // The parent link is what findShapeGenerator follows. The shape c is given none on purpose,
    // for the cases without a generator.
    a->setParent (&g1);
    b->setParent (&g2);
    EXPECT_EQ (findShapeGenerator (*a), &g1);
    EXPECT_EQ (findShapeGenerator (*c), nullptr);

    SingleShapeList first, second, third;
    first.set (glm::mat4 (1.0f), a);
    second.set (shapeListTestMove (0.5f, 0.0f), b);
    third.set (glm::mat4 (1.0f), c);
    MergedShapeList two;
    two.configure (&first, &second, SdfMerger::passThrough, 1.0, nullptr, false);

    EXPECT_EQ (SingleShapeList().getUnionShape (resolution, glm::mat4 (1.0f)), nullptr);
    EXPECT_EQ (first.getUnionShape (resolution, glm::mat4 (1.0f)), a) << "one shape is its own union";

    // The slot comes from the generator of the shape being added: joining b to a uses the merged
    // list of g2, not that of g1 and not one of the list being walked.
    auto& slot = g2.getMergedList().getMergedShape (MergedShapeList::Slot::a);
    EXPECT_EQ (two.getUnionShape (resolution, glm::mat4 (1.0f)), &slot);
    EXPECT_EQ (slot.existingShape.get(), a);
    EXPECT_EQ (slot.addedShape.get(), b);
    EXPECT_EQ (slot.options.merger.getValue(), SdfMerger::add);
    // The union is placed by the canvas scaling alone, as the matrix passed in is the identity;
    // the offset of b stays in its own placement.
    EXPECT_EQ (slot.placement.getMatrix(), pixels);
    EXPECT_TRUE (shapeListTestNear (b->placement.getMatrix(), pixels * shapeListTestMove (0.5f, 0.0f))) << "its part back at its own pixels";

    // A shape without generator replaces the union.
    MergedShapeList three;
    three.configure (&two, &third, SdfMerger::passThrough, 1.0, nullptr, false);
    EXPECT_EQ (three.getUnionShape (resolution, glm::mat4 (1.0f)), c);

    // A rendered shape belongs to the generator of its source.
    RenderedShape rendered;
    EXPECT_EQ (findShapeGenerator (rendered), nullptr);
    rendered.sourceShape.set (b, false);
    EXPECT_EQ (findShapeGenerator (rendered), &g2);
    // Following the source would loop for ever here, so the search has to notice that it is back
    // at the same shape and give null.
    rendered.sourceShape.set (&rendered, false);
    EXPECT_EQ (findShapeGenerator (rendered), nullptr) << "a rendered shape of itself ends";
}

TEST_F (PalvoSDKShapeListTest, AParallelModifierReplacesEachShapeInContextAndMayDropThemAll)
{
    // With edges of 1, 2 and 3 the lengths in pixels are 100, 200 and 300, all different, so a
    // context given to the wrong shape would show.
    ShapeListTestShape a (1.0), b (2.0), c (3.0);
    SingleShapeList lists[3];
    ShapeListTestShape* shapes[] = { &a, &b, &c };
    MergedShapeList ab, abc;

    // Moving the shapes apart gives each its own placement to compare without changing its length,
    // because only the scale counts for that.
    for (int i = 0; i < 3; ++i)
        lists[i].set (shapeListTestMove (0.1f * (float) i, 0.0f), shapes[i]);

    // Two nested pass-through lists, so the index and the edge position have to run on across the
    // levels and not start again in the inner list.
    ab.configure (&lists[0], &lists[1], SdfMerger::passThrough, 1.0, nullptr, false);
    abc.configure (&ab, &lists[2], SdfMerger::passThrough, 1.0, nullptr, false);

    ShapeListTestModifier modifier;
    auto* list = modifier.apply (&abc);
    ASSERT_NE (list, nullptr);
    // The count is that of the source list and is known before the modifier has been asked about
    // any shape.
    EXPECT_EQ (list->getNumShapes(), 3);

    const auto handed = handOut (*list);
    ASSERT_EQ (handed.size(), 3u);
    // Exactly one call for each shape. The overall length of 600 is already known at the first of
    // them, so measuring the source does not go through modifyShape.
    ASSERT_EQ (modifier.seen.size(), 3u);
    const double lengths[] = { 100.0, 200.0, 300.0 };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto& s = modifier.seen[(size_t) i];
        EXPECT_EQ (s.shape, shapes[i]);
        EXPECT_EQ (s.index, i);
        EXPECT_EQ (s.count, 3);
        // The position is the sum of the lengths before the shape: 0 for a, 100 for b and 100 +
        // 200 = 300 for c.
        EXPECT_DOUBLE_EQ (s.edgePosition, i == 0 ? 0.0 : (i == 1 ? 100.0 : 300.0));
        EXPECT_DOUBLE_EQ (s.length, lengths[i]);
        EXPECT_DOUBLE_EQ (s.overall, 600.0);
        EXPECT_EQ (s.distanceType, 2);
        EXPECT_EQ (s.maxAbsDistance, 100.0);
        EXPECT_EQ (handed[(size_t) i], modifier.made[(size_t) i].get());
        EXPECT_EQ (handed[(size_t) i]->placement.getMatrix(), shapes[i]->placement.getMatrix()) << "placed like the shape it replaces";
    }

    // Dropping every shape: nothing handed out, while the context still moves on for each one.
    modifier.dropAll = true;
    modifier.seen.clear();
    EXPECT_TRUE (handOut (*list).empty());
    ASSERT_EQ (modifier.seen.size(), 3u);
    EXPECT_EQ (modifier.seen[2].index, 2);
    EXPECT_DOUBLE_EQ (modifier.seen[2].edgePosition, 300.0);
    // The length covers what the modified list yields and not its source, so with each shape
    // dropped it is 0 and no longer 600.
    EXPECT_EQ (list->computeOverallLength (resolution), 0.0f);

    // Modifiers apply in order, inactive ones passed over.
    zek::OwnedVector<ShapeModifier> modifiers;
    auto* inactive = new ShapeListTestModifier();
    inactive->activation.setValue (zek::ActivationState::inactive);
    modifiers.append (inactive, false);
    // With no active modifier the source list itself comes back, without a list around it.
    EXPECT_EQ (applyShapeModifiers (&abc, modifiers), &abc);
    auto* active = new ShapeListTestModifier();
    modifiers.append (active, false);
    // One active modifier is enough for the result to be a different list, here the modifier's own
    // around abc.
    EXPECT_NE (applyShapeModifiers (&abc, modifiers), &abc);
    EXPECT_TRUE (inactive->seen.empty());
}

TEST_F (PalvoSDKShapeListTest, ARenderedListRasterisesOnlyForConsumersThatDraw)
{
    ShapeListTestShape a (4.0), unbounded (2.0);
    // An empty box gives no area to rasterise, which sets this shape apart from a; its edge of 2
    // still counts in the length.
    unbounded.emptyBox = true;
    SingleShapeList first, second;
    first.set (glm::mat4 (1.0f), &a);
    second.set (glm::mat4 (1.0f), &unbounded);
    MergedShapeList both;
    both.configure (&first, &second, SdfMerger::passThrough, 1.0, nullptr, false);

    RenderedShapeList list;
    EXPECT_EQ (list.getNumShapes(), 0);
    EXPECT_TRUE (handOut (list).empty());

    FrameBufferRenderer renderer;     // never initialised: every rasterisation fails
    list.set (&both, &renderer);
    // The count comes from the source, so it is an upper limit: a drawing consumer gets only one
    // of these two shapes below.
    EXPECT_EQ (list.getNumShapes(), 2);

    // The overall length and a consumer that needs no drawing see the source shapes; nothing is
    // rasterised for them.
    EXPECT_FLOAT_EQ (list.computeOverallLength (resolution), 600.0f);
    // This recorder answers false to needsRendering, which makes the list pass on the source
    // shapes themselves.
    ShapeListTestRecorder measuring (false);
    list.forEachShape (resolution, glm::mat4 (1.0f), measuring);
    EXPECT_EQ (measuring.shapes, (std::vector<Shape*> { &a, &unbounded }));
    EXPECT_EQ (list.getRenderedShape().sourceShape.get(), nullptr) << "nothing was rasterised";

    // A drawing consumer: each shape goes through the rendered shape, and one that cannot be
    // rasterised (its box is empty) is left out, the others go on. A pass that cannot begin still
    // counts as a rasterisation.
    EXPECT_EQ (handOut (list), std::vector<Shape*> { &list.getRenderedShape() });
    EXPECT_EQ (list.getRenderedShape().sourceShape.get(), &a) << "the empty box is refused before it is taken";

    // A rendered shape in the sub-list is handed on as it is.
    RenderedShape rendered;
    SingleShapeList holding;
    holding.set (glm::mat4 (1.0f), &rendered);
    list.set (&holding, &renderer);
    // The holder's own shape comes back and not the list's rendered shape, so it is not rasterised
    // a second time.
    EXPECT_EQ (handOut (list), std::vector<Shape*> { &rendered });
}

TEST_F (PalvoSDKShapeListTest, AModifierWorksForTheShapeLayerAboveIt)
{
    auto layer = test::makeTestObject<ShapeLayer> ("ShapeLayer");
    ASSERT_NE (layer, nullptr);
    auto* group = new GroupShapeGenerator();
    // The chain upwards is shape, modifier, group and layer, and the search below climbs it until
    // it meets the layer.
    layer->generator.set (group, false);
    auto* modifier = new ShapeListTestModifier();
    group->modifiers.append (modifier, false);
    auto* shape = new ShapeListTestShape();
    // The modifier is only the parent; the test itself owns and deletes the shape.
    std::unique_ptr<Shape> owned (shape);
    shape->setParent (modifier);

    EXPECT_EQ (findTextureMaskOrShapeLayer (*modifier), layer.get());
    EXPECT_EQ (findTextureMaskOrShapeLayer (*shape), layer.get()) << "from the nearest element above an object";
    EXPECT_EQ (findTextureMaskOrShapeLayer (*layer), layer.get()) << "the layer itself";
    // The list of modifiers can be a starting point too, not only the elements in it.
    EXPECT_EQ (findTextureMaskOrShapeLayer (group->modifiers), layer.get());

    GroupShapeGenerator alone;
    EXPECT_EQ (findTextureMaskOrShapeLayer (alone), nullptr) << "none at the root";
    // Takes the shape out of the tree before owned deletes it, so the modifier is no longer its
    // parent at that point.
    shape->setParent (nullptr);
}

TEST_F (PalvoSDKShapeListTest, ACycleOfListsCountsNothingAndHandsOutNothing)
{
    PlacedShapeList a;
    MergedShapeList b;
    a.set (glm::mat4 (1.0f), &b);
    // Now a holds b, and b has a on both of its sides, so a walk without a guard would go round
    // without end.
    b.configure (&a, &a, SdfMerger::add, 1.0, nullptr, false);
    // Counting, handing out and measuring each walk the lists in their own way, so the cycle is
    // tried on all three; each call has to return with nothing.
    EXPECT_EQ (a.getNumShapes(), 0);
    EXPECT_TRUE (handOut (a).empty());
    EXPECT_EQ (a.computeOverallLength (resolution), 0.0f);
}

} // namespace
} // namespace palvo
