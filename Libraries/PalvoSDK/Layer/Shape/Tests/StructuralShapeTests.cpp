// The structural shapes on the CPU: placement with its lazy edge length and versions, decorators
// and placed shapes forwarding to their shape, merged shapes joining two edges and boxes, empty
// shapes, and the texture sizes of rendered shapes.

#include "PalvoSDK/Layer/Shape/DecoratorShape.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/PlacedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cfloat>

namespace palvo
{
namespace
{

/** A shape of a fixed edge length in pixels (times the placement's x scale) whose edge points tell
    where they were asked, and whose outline is one point at `tag`. */
class StructuralTestShape : public Shape
{
public:
    // Tests give each shape its own tag, so a result that went through a decorator or a merged
    // shape shows which shape it came from. A tag of 3, for example, turns valueHook1 (1) into 4.
    explicit StructuralTestShape (float lengthAtUnitScale = 100.0f, float tagValue = 0.0f)
        : length (lengthAtUnitScale), tag (tagValue) {}

    // Assigning length directly does not mark the edge length stale. A test that changes it must
    // call setEdgeLengthDirty() itself, or a length computed earlier stays in use.
    float length, tag;
    int numLengthComputations = 0;
    // -1 means that no edge point was asked for. The tests ask only for positions from 0 up, so
    // the marker cannot be confused with a real request.
    float lastEdgePosition = -1.0f;

    bool isClosed() const override      { return true; }
    float valueHook1 (float value) override { return value + tag; }
    // A fixed box that ignores the placement. Its upper corner differs in x and y, so swapped axes
    // would show in the results.
    Box2d computeBoundingBox() const override   { return Box2d::fromCorners ({ 0.25f, 0.25f }, { 0.75f, 0.5f }); }
    void buildPath (Path2d& path) override      { path.addPoint ({ tag, tag }); }

    float computeEdgeLength() override
    {
        ++numLengthComputations;
        // Column 0 is where the x axis goes, so only its stretch counts: a scale of 2 turns 100
        // into 200, while a translation, a rotation or a scale of y alone leaves 100.
        return length * glm::length (glm::vec3 (placement.getMatrix()[0]));
    }

    bool computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal) override
    {
        // Records the position and answers true without a range check, so it is up to the caller
        // to keep positions within the edge.
        lastEdgePosition = edgePosition;
        position = { tag, edgePosition };
        tangent = { 1.0f, 0.0f };
        normal = { 0.0f, -1.0f };
        return true;
    }
};

class PalvoSDKStructuralShapeTest : public test::SdkObjectModelTest
{
protected:
    // Width and height differ on purpose of the checks below: dividing by the wrong side gives a
    // wrong number instead of passing unnoticed.
    const glm::vec2 resolution { 200.0f, 100.0f };
};

glm::mat4 structuralTranslation (float x, float y)   { return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, 0.0f)); }
glm::mat4 structuralScale (float x, float y)         { return glm::scale (glm::mat4 (1.0f), glm::vec3 (x, y, 1.0f)); }

//==============================================================================
TEST_F (PalvoSDKStructuralShapeTest, PlacementMarksTheEdgeLengthStaleOnlyForTurnsAndScales)
{
    // The flag depends on the part of the matrix that turns, scales or shears. A scale of y alone
    // sets it, even though this test shape's length would not change, whereas a shear of 1e-7 is
    // small enough to count as no change.
    const struct { const char* what; glm::mat4 matrix; bool dirty; } cases[] =
    {
        { "the same matrix",      glm::mat4 (1.0f), false },
        { "a translation",        structuralTranslation (40.0f, -7.0f), false },
        { "a scale",              structuralScale (2.0f, 2.0f), true },
        { "a scale of y alone",   structuralScale (1.0f, 3.0f), true },
        { "a rotation",           glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0.0f, 0.0f, 1.0f)), true },
        { "a shear of 1e-7",      [] { glm::mat4 m (1.0f); m[1][0] = 1.0e-7f; return m; }(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh shape for each case, as a flag left stale by one matrix would otherwise carry
        // over into the next.
        StructuralTestShape shape;
        // Placing with the identity first sets a known starting point. The new shape is not stale
        // after it, so a flag seen after the second placement comes from c.matrix.
        shape.placeShape (glm::mat4 (1.0f), resolution);
        EXPECT_FALSE (shape.isEdgeLengthDirty());
        shape.placeShape (c.matrix, resolution);
        EXPECT_EQ (shape.isEdgeLengthDirty(), c.dirty);
        EXPECT_EQ (shape.getLastResolution(), resolution);
    }

    // Stale, the length is computed on the next read only, once.
    StructuralTestShape shape;
    shape.placeShape (structuralScale (2.0f, 2.0f), resolution);
    EXPECT_EQ (shape.numLengthComputations, 0);
    // Reads the stored variable directly, which does not trigger the computation. getEdgeLength()
    // is the call that brings a stale length up to date.
    EXPECT_EQ (shape.edgeLength.getValue(), 0.0) << "not before it is read";
    EXPECT_FLOAT_EQ ((float) shape.getEdgeLength().getValue(), 200.0f);
    EXPECT_FLOAT_EQ ((float) shape.getEdgeLength().getValue(), 200.0f);
    // Two reads, one computation: the first stores 200 and clears the flag, and the second returns
    // the stored value.
    EXPECT_EQ (shape.numLengthComputations, 1);
    EXPECT_FALSE (shape.isEdgeLengthDirty());

    // A translation keeps it.
    shape.placeShape (structuralTranslation (5.0f, 5.0f) * structuralScale (2.0f, 2.0f), resolution);
    // The scale inside the product is still 2, so only the offset differs from the previous
    // placement and the stored 200 remains valid.
    EXPECT_FLOAT_EQ ((float) shape.getEdgeLength().getValue(), 200.0f);
    EXPECT_EQ (shape.numLengthComputations, 1);
}

TEST_F (PalvoSDKStructuralShapeTest, TheSameMatrixAndResolutionChangeNothing)
{
    StructuralTestShape shape;
    const auto matrix = structuralTranslation (3.0f, 4.0f) * structuralScale (2.0f, 1.0f);
    shape.placeShape (matrix, resolution);
    // An arbitrary number that stands out: if the repeated placement below renewed the version, 17
    // would be lost.
    shape.setVersion (17);
    const auto changes = shape.getNumChanges();
    const auto placementChanges = shape.placement.getNumChanges();
    // The length must be computed before the repeated placement. Computing it may count as a
    // change of the shape, so afterLength is taken after it and serves as the baseline for the
    // comparison.
    juce::ignoreUnused (shape.getEdgeLength());
    const auto afterLength = shape.getNumChanges();

    shape.placeShape (matrix, resolution);
    EXPECT_EQ (shape.getNumChanges(), afterLength);
    EXPECT_EQ (shape.placement.getNumChanges(), placementChanges);
    EXPECT_FALSE (shape.isEdgeLengthDirty());
    EXPECT_EQ (shape.getVersion(), 17);
    // At least, not exactly: the test leaves open whether storing the computed length raises the
    // change count.
    EXPECT_GE (afterLength, changes);

    // Another resolution alone is stored, without touching the edge length.
    shape.placeShape (matrix, { 64.0f, 64.0f });
    EXPECT_EQ (shape.getLastResolution(), glm::vec2 (64.0f, 64.0f));
    EXPECT_FALSE (shape.isEdgeLengthDirty());

    // A decorator placed twice alike keeps its version.
    PlacedShape placed;
    placed.shape.set (&shape, false);
    placed.placeShape (matrix, resolution);
    // Compared only with itself, because the absolute number is built from change counts that
    // depend on how the object was set up.
    const auto version = placed.getVersion();
    placed.placeShape (matrix, resolution);
    EXPECT_EQ (placed.getVersion(), version);
}

TEST_F (PalvoSDKStructuralShapeTest, ShapesWithoutAFigureAnswerNeutralValues)
{
    DecoratorShape* decorator = new PlacedShape();
    // Deletes the decorator through a Shape pointer when the test ends.
    std::unique_ptr<Shape> holder (decorator);
    EmptyShape empty;

    for (auto* shape : { (Shape*) decorator, (Shape*) &empty })
    {
        SCOPED_TRACE (shape->getClassName());
        EXPECT_FALSE (shape->isClosed());
        EXPECT_TRUE (shape->computeBoundingBox().isEmpty());
        // A scale marks the edge length stale, so the read on the next line really runs the
        // computation and does not just return an initial zero.
        shape->placeShape (structuralScale (50.0f, 50.0f), resolution);
        EXPECT_EQ (shape->getEdgeLength().getValue(), 0.0);
        // Starting at 9 shows that the three outputs are written as zero even though the call
        // returns false; callers do not get their old values back.
        glm::vec2 position { 9.0f }, tangent { 9.0f }, normal { 9.0f };
        EXPECT_FALSE (shape->computeEdgePoint (1.0f, position, tangent, normal));
        EXPECT_EQ (position, glm::vec2 (0.0f));
        EXPECT_EQ (tangent, glm::vec2 (0.0f));
        EXPECT_EQ (normal, glm::vec2 (0.0f));
        EXPECT_EQ (shape->valueHook1 (0.25f), 0.25f);
        EXPECT_EQ (shape->valueHook2 (0.75f), 0.75f);
        Path2d path;
        shape->buildPath (path);
        EXPECT_TRUE (path.points.isEmpty());
    }

    // The base shape's box is the unit square.
    StructuralTestShape concrete;
    // The qualified name calls the base version directly. A plain call would reach the override of
    // the test shape and its smaller box.
    EXPECT_FALSE (concrete.Shape::computeBoundingBox().isEmpty());
    EXPECT_EQ (concrete.Shape::computeBoundingBox().maximum, glm::vec2 (1.0f));
}

TEST_F (PalvoSDKStructuralShapeTest, DecoratorsForwardAndFollowTheirShapesEdgeLength)
{
    StructuralTestShape inner (100.0f, 3.0f);
    PlacedShape placed;
    placed.shape.set (&inner, false);
    placed.transform.setMatrix (structuralTranslation (0.5f, 0.0f) * structuralScale (2.0f, 2.0f));

    const auto matrix = structuralScale (10.0f, 10.0f);
    placed.placeShape (matrix, resolution);
    // The placed shape's own transform acts first and the incoming matrix second, hence the
    // transform on the right.
    EXPECT_EQ (inner.placement.getMatrix(), matrix * placed.transform.getMatrix());
    EXPECT_EQ (inner.getLastResolution(), resolution);
    EXPECT_TRUE (placed.isClosed());
    EXPECT_EQ (placed.valueHook1 (1.0f), 4.0f);
    // The scales multiply: 10 from the matrix and 2 from the transform stretch the inner length of
    // 100 to 2000.
    EXPECT_FLOAT_EQ ((float) placed.getEdgeLength().getValue(), 2000.0f);

    // Its box: the decorated box through the transform.
    const auto box = placed.computeBoundingBox();
    // Only the transform is applied, not the placement: 0.25 * 2 + 0.5 = 1 in x and 0.25 * 2 = 0.5
    // in y. The upper corner (0.75, 0.5) becomes (2, 1) in the same way.
    EXPECT_EQ (box.minimum, glm::vec2 (1.0f, 0.5f));
    EXPECT_EQ (box.maximum, glm::vec2 (2.0f, 1.0f));

    // Version: the transform's and pointer's change counts plus the decorated version.
    inner.setVersion (1000);
    // The matrix and resolution are the same as before, yet the new inner version has to come
    // through, so placing a decorator alike must still look at its shape.
    placed.placeShape (matrix, resolution);
    EXPECT_EQ (placed.getVersion(), placed.transform.getNumChanges() + placed.shape.getNumChanges() + 1000);

    Path2d path;
    placed.buildPath (path);
    ASSERT_EQ (path.points.getNumElements(), 1);
    glm::vec2 position, tangent, normal;
    EXPECT_TRUE (placed.computeEdgePoint (42.0f, position, tangent, normal));
    // x is the inner shape's tag and y the position exactly as asked: a decorator passes edge
    // positions on unshifted.
    EXPECT_EQ (position, glm::vec2 (3.0f, 42.0f));

    // A decorator sees its shape's edge change even when it is placed alike.
    class PlainDecorator : public DecoratorShape {};
    PlainDecorator decorator;
    StructuralTestShape other (100.0f);
    decorator.shape.set (&other, false);
    decorator.placeShape (matrix, resolution);
    // The plain decorator has no transform, so just the scale of 10 applies: 100 becomes 1000, and
    // 50 becomes 500 further down.
    EXPECT_FLOAT_EQ ((float) decorator.getEdgeLength().getValue(), 1000.0f);
    other.length = 50.0f;
    // Needed because the assignment above does not mark the shape. The decorator in turn notices
    // it only at its next placement, which is why placeShape follows.
    other.setEdgeLengthDirty();
    decorator.placeShape (matrix, resolution);
    EXPECT_TRUE (decorator.isEdgeLengthDirty());
    EXPECT_FLOAT_EQ ((float) decorator.getEdgeLength().getValue(), 500.0f);
    other.setVersion (5);
    decorator.placeShape (matrix, resolution);
    // A plain decorator adds its own change count to the decorated version, whereas PlacedShape
    // above adds the counts of its transform and its shape pointer.
    EXPECT_EQ (decorator.getVersion(), 5 + decorator.getNumChanges());
}

TEST_F (PalvoSDKStructuralShapeTest, AMergedShapeJoinsTheEdgesOfItsPartsInOrder)
{
    StructuralTestShape existing (100.0f, 1.0f), added (50.0f, 2.0f);
    MergedShape merged;
    merged.existingShape.set (&existing, false);
    merged.addedShape.set (&added, false);
    merged.placeShape (glm::mat4 (1.0f), resolution);
    // The identity placement above does not mark anything stale, so without these three calls the
    // lengths would never be computed and the sum would stay 0.
    existing.setEdgeLengthDirty();
    added.setEdgeLengthDirty();
    merged.setEdgeLengthDirty();
    EXPECT_FLOAT_EQ ((float) merged.getEdgeLength().getValue(), 150.0f);
    EXPECT_FALSE (merged.isClosed()) << "never closed, though both parts are";

    // An existing edge of 100: position 130 is the added shape's 30; 100 the existing shape's end.
    const struct { float asked; bool answered; float existingAsked, addedAsked; } cases[] =
    {
        { 130.0f, true,  -1.0f,  30.0f },
        { 100.0f, true,  100.0f, -1.0f },
        { 0.0f,   true,  0.0f,   -1.0f },
        { 150.0f, true,  -1.0f,  50.0f },
        { 151.0f, false, -1.0f,  -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.asked);
        // Both records have to be cleared for each case, or a position from an earlier case would
        // look like a request in this one.
        existing.lastEdgePosition = added.lastEdgePosition = -1.0f;
        glm::vec2 position, tangent, normal;
        EXPECT_EQ (merged.computeEdgePoint (c.asked, position, tangent, normal), c.answered);
        EXPECT_EQ (existing.lastEdgePosition, c.existingAsked);
        EXPECT_EQ (added.lastEdgePosition, c.addedAsked);
    }

    // Without the existing shape, the added one answers from 0.
    merged.existingShape.set (nullptr, false);
    glm::vec2 position, tangent, normal;
    EXPECT_TRUE (merged.computeEdgePoint (30.0f, position, tangent, normal));
    // The 2 is the added shape's tag. With no existing edge there is nothing to subtract, so
    // position 30 arrives as 30 instead of being measured from 100.
    EXPECT_EQ (position, glm::vec2 (2.0f, 30.0f));

    // The outline: the existing shape's, then the added one's.
    merged.existingShape.set (&existing, false);
    Path2d path;
    merged.buildPath (path);
    ASSERT_EQ (path.points.getNumElements(), 2);
    EXPECT_EQ (path.points.getTypedElement (0)->position.toVec2(), glm::vec2 (1.0f));
    EXPECT_EQ (path.points.getTypedElement (1)->position.toVec2(), glm::vec2 (2.0f));
}

TEST_F (PalvoSDKStructuralShapeTest, AMergedShapeGivesItsPartsBackTheirPixelPlacements)
{
    StructuralTestShape existing, added;
    // In fractions of the 200 by 100 canvas this is an offset of (0.1, 0.1) and a scale of (0.2,
    // 0.3), the form a part's placement needs in order to be multiplied back to pixels by the
    // merged shape's matrix.
    const auto existingPixels = structuralTranslation (20.0f, 10.0f) * structuralScale (40.0f, 30.0f);
    const auto addedPixels = structuralTranslation (100.0f, 50.0f) * structuralScale (80.0f, 20.0f);
    // Both parts must be placed before setShapes, which is given no matrices and so depends on the
    // placements the shapes already hold.
    existing.placeShape (existingPixels, resolution);
    added.placeShape (addedPixels, resolution);
    existing.setVersion (3);
    added.setVersion (40);

    MergedShape merged;
    merged.options.joinerRadius.setValue (8.0);
    merged.setShapes (&existing, &added, resolution);
    EXPECT_EQ (merged.existingShape.get(), &existing);
    EXPECT_EQ (merged.addedShape.get(), &added);

    // A merged shape that covers the whole canvas. Placing it places the parts anew, and they must
    // end up where they were before merging.
    merged.placeShape (structuralScale (resolution.x, resolution.y), resolution);
    // Going to canvas fractions and back rounds in float, so elements may differ by up to 1e-4
    // instead of having to match exactly.
    const auto near = [] (const glm::mat4& a, const glm::mat4& b)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::abs (a[c][r] - b[c][r]) > 1.0e-4f)
                    return false;

        return true;
    };
    EXPECT_TRUE (near (existing.placement.getMatrix(), existingPixels));
    EXPECT_TRUE (near (added.placement.getMatrix(), addedPixels));
    merged.updateVersion();
    // 43 is the sum of the parts' versions, 3 and 40; the merged shape's own change count comes on
    // top.
    EXPECT_EQ (merged.getVersion(), 43 + merged.getNumChanges());

    // The box: both parts' boxes in canvas fractions, grown by half the joiner radius in pixels.
    const auto box = merged.computeBoundingBox();
    // The lower corner comes from the existing shape: (20 + 10 - 4) / 200 = 0.13 and (10 + 7.5 -
    // 4) / 100 = 0.135. The 4 is half the joiner radius of 8, and as it is in pixels it weighs
    // twice as much in y as in x.
    const auto expectMinimum = glm::vec2 ((20.0f + 0.25f * 40.0f - 4.0f) / 200.0f, (10.0f + 0.25f * 30.0f - 4.0f) / 100.0f);
    // The upper corner comes from the added shape: (100 + 60 + 4) / 200 = 0.82 and (50 + 10 + 4) /
    // 100 = 0.64.
    const auto expectMaximum = glm::vec2 ((100.0f + 0.75f * 80.0f + 4.0f) / 200.0f, (50.0f + 0.5f * 20.0f + 4.0f) / 100.0f);
    EXPECT_NEAR (box.minimum.x, expectMinimum.x, 1.0e-6f);
    EXPECT_NEAR (box.minimum.y, expectMinimum.y, 1.0e-6f);
    EXPECT_NEAR (box.maximum.x, expectMaximum.x, 1.0e-6f);
    EXPECT_NEAR (box.maximum.y, expectMaximum.y, 1.0e-6f);

    // Without parts: the empty box, no edge.
    MergedShape none;
    none.placeShape (structuralScale (resolution.x, resolution.y), resolution);
    EXPECT_TRUE (none.computeBoundingBox().isEmpty());
    EXPECT_EQ (none.getEdgeLength().getValue(), 0.0);
}

TEST_F (PalvoSDKStructuralShapeTest, ACycleOfShapesAnswersInsteadOfRecursing)
{
    PlacedShape p, q;
    p.shape.set (&q, false);
    q.shape.set (&p, false);
    // Two kinds of cycle in one object: merged contains itself directly, and its other part leads
    // into the loop between p and q.
    MergedShape merged;
    merged.existingShape.set (&merged, false);
    merged.addedShape.set (&p, false);

    for (auto* shape : { (Shape*) &p, (Shape*) &merged })
    {
        // The scale marks the edge length stale, so the read below has to follow the cycle too,
        // and must come back with 0.
        shape->placeShape (structuralScale (3.0f, 3.0f), resolution);
        EXPECT_FALSE (shape->isClosed());
        EXPECT_TRUE (shape->computeBoundingBox().isEmpty());
        EXPECT_EQ (shape->getEdgeLength().getValue(), 0.0);
        glm::vec2 position, tangent, normal;
        EXPECT_FALSE (shape->computeEdgePoint (1.0f, position, tangent, normal));
        Path2d path;
        shape->buildPath (path);
        EXPECT_TRUE (path.points.isEmpty());
    }
}

TEST_F (PalvoSDKStructuralShapeTest, RenderedTexturesSpanTheBoxWithinTheirLimits)
{
    // Fractions round up, so 256.01 needs 257 pixels, and the result stays between 256 and 32768.
    // An extent of 50000 is cut to the upper limit, but 3e9, which no longer fits a 32-bit int,
    // falls back to 256, as do negative, infinite and NaN extents.
    const struct { float extent; int side; } cases[] =
    {
        { 0.5f, 256 }, { 255.2f, 256 }, { 256.0f, 256 }, { 256.01f, 257 }, { 1000.0f, 1000 }, { 32768.0f, 32768 },
        { 50000.0f, 32768 }, { 3.0e9f, 256 }, { -5.0f, 256 }, { FLT_MAX, 256 },
        { std::numeric_limits<float>::infinity(), 256 }, { std::numeric_limits<float>::quiet_NaN(), 256 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (RenderedShape::computeTextureSide (c.extent), c.side) << c.extent;
}

} // namespace
} // namespace palvo
