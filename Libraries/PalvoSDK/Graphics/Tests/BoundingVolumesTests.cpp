/*
 * Pins the arithmetic of 2D and 3D boxes, bounding spheres and segments on small values that can
 * be checked by hand. The tests share no mutable state: each builds its own volumes, changes them
 * in place and compares the result with literals. Exact equality is used where the floats come out
 * exact, and a tolerance where a rotation, a root or a divide rounds. Empty volumes recur
 * throughout, because they have to stay empty through conversions and matrices and add nothing to
 * what they are merged into.
 */
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Type/Box2d.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Type/Quadrilateral.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace palvo
{
namespace
{

// Compares each component by absolute difference, so a failure names the axis that is off. The
// slack is needed after the quarter turn: the cosine of a float half pi is about -4e-8, not 0, so
// exact comparison would fail.
void expectBoundingVolumesNear (const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

// Turns a quarter about z, taking (x, y) to (-y, x) and leaving z alone; (2, 1) becomes (-1, 2).
const glm::mat4 boundingVolumesQuarterTurn = glm::rotate (glm::mat4 (1.0f), glm::half_pi<float>(), { 0.0f, 0.0f, 1.0f });

//==============================================================================
TEST (PalvoSDKBoundingVolumesBox2d, GrowsFromEmptyAndIntersects)
{
    // The empty state is inverted, minimum above maximum, so the first point wins both the minimum
    // and the maximum comparison without a special case.
    Box2d box;
    EXPECT_TRUE (box.isEmpty());
    EXPECT_EQ (box.minimum, glm::vec2 (FLT_MAX));
    EXPECT_EQ (box.maximum, glm::vec2 (-FLT_MAX));

    box.addPoint ({ 1.0f, 2.0f });
    EXPECT_EQ (box, Box2d::fromCorners ({ 1.0f, 2.0f }, { 1.0f, 2.0f })) << "the first point becomes the box";
    box.addPoint ({ -1.0f, 5.0f });
    EXPECT_EQ (box, Box2d::fromCorners ({ -1.0f, 2.0f }, { 1.0f, 5.0f }));

    // An intersection takes the larger minimum and the smaller maximum on each axis: x from
    // max(-1, 0) = 0 to min(1, 4) = 1, y from max(2, 0) = 2 to min(5, 3) = 3.
    box.intersect (Box2d::fromCorners ({ 0.0f, 0.0f }, { 4.0f, 3.0f }));
    EXPECT_EQ (box, Box2d::fromCorners ({ 0.0f, 2.0f }, { 1.0f, 3.0f }));

    // The x range would run from max(0, 2) = 2 to min(1, 4) = 1; a minimum above its maximum is
    // what reads as empty.
    box.intersect (Box2d::fromCorners ({ 2.0f, 0.0f }, { 4.0f, 3.0f }));
    EXPECT_TRUE (box.isEmpty()) << "disjoint boxes leave an empty one";

    EXPECT_EQ (Box2d (Box2d::Initial::unit), Box2d::fromCorners ({ 0.0f, 0.0f }, { 1.0f, 1.0f }));
    EXPECT_EQ (Box2d::fromBox3d (Box3d ({ 1, 2, 3 }, { 4, 5, 6 })), Box2d::fromCorners ({ 1, 2 }, { 4, 5 }));

    Box2d grown = Box2d::fromCorners ({ 0, 0 }, { 1, 1 });
    // The union is one box, so it also takes in the gap between x = 1 and x = 2 that neither box
    // covers.
    grown.addBox (Box2d::fromCorners ({ 2, -1 }, { 3, 0 }));
    EXPECT_EQ (grown, Box2d::fromCorners ({ 0, -1 }, { 3, 1 }));
    // An empty box's corners are the float limits: added as points, they would make the whole plane.
    grown.addBox (Box2d());
    grown.addTransformedBox (glm::mat4 (1.0f), Box2d());
    grown.addProjectedBox (glm::mat4 (1.0f), Box3d());
    EXPECT_EQ (grown, Box2d::fromCorners ({ 0, -1 }, { 3, 1 }));
}

// A box is cut on one axis just where the other box covers its whole range on the other axis.
// Cutting in the remaining cases would drop area the other box does not account for, since the
// result has to stay a single rectangle.
TEST (PalvoSDKBoundingVolumesBox2d, ClipsBySpanningBoxesAxisByAxis)
{
    struct Case { const char* name; Box2d other, expected; };
    const auto box = Box2d::fromCorners ({ 0, 0 }, { 4, 4 });

    const Case cases[] = {
        { "spans x: y clipped", Box2d::fromCorners ({ -1, 1 }, { 5, 3 }), Box2d::fromCorners ({ 0, 1 }, { 4, 3 }) },
        { "spans y: x clipped", Box2d::fromCorners ({ 1, -1 }, { 3, 5 }), Box2d::fromCorners ({ 1, 0 }, { 3, 4 }) },
        { "spans neither: unchanged", Box2d::fromCorners ({ 1, 1 }, { 3, 3 }), box },
        { "reaches past one side only: unchanged", Box2d::fromCorners ({ 1, 1 }, { 5, 3 }), box },
        // After y is clipped to [1, 3] the other covers the new y range, so x is clipped too (to itself).
        { "spans x, then the new y", Box2d::fromCorners ({ 0, 1 }, { 4, 3 }), Box2d::fromCorners ({ 0, 1 }, { 4, 3 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto clipped = box;
        // Y is handled before x, and the x step sees the y range already cut. Shared edges count
        // as covering: in the last case the other's x range [0, 4] equals the box's own, and y is
        // still cut to [1, 3].
        clipped.clipBySpanningBox (c.other);
        EXPECT_EQ (clipped, c.expected);
    }
}

TEST (PalvoSDKBoundingVolumesBox2d, MapsTheUnitSquareAndTakesTransformedAndProjectedCorners)
{
    // The matrix scales by the box's size (4, 1) and then moves by its minimum (2, 3), so (1, 1)
    // lands on (2 + 4, 3 + 1) = (6, 4).
    const auto m = Box2d::fromCorners ({ 2, 3 }, { 6, 4 }).toMatrix();
    EXPECT_EQ (transformPoint2d ({ 0, 0 }, m), glm::vec2 (2, 3));
    EXPECT_EQ (transformPoint2d ({ 1, 1 }, m), glm::vec2 (6, 4));

    // A quarter turn maps (1, 0)-(2, 1) onto (-1, 1)-(0, 2): every corner counts, not only the two.
    Box2d turned;
    // The four corners go to (0, 1), (0, 2), (-1, 1) and (-1, 2); the new bounds are taken over
    // these, since a turned minimum is no longer the minimum.
    turned.addTransformedBox (boundingVolumesQuarterTurn, Box2d::fromCorners ({ 1, 0 }, { 2, 1 }));
    EXPECT_NEAR (turned.minimum.x, -1.0f, 1e-6f);
    EXPECT_NEAR (turned.minimum.y, 1.0f, 1e-6f);
    EXPECT_NEAR (turned.maximum.x, 0.0f, 1e-6f);
    EXPECT_NEAR (turned.maximum.y, 2.0f, 1e-6f);

    // Projection divides by w = z: the near face of the box is the larger one.
    glm::mat4 perspective (1.0f);
    // glm indexes the column first, so this puts z into w, and clearing [3][3] removes the
    // constant 1. At z = 1 the face keeps its corners at 1, at z = 2 they shrink to 0.5.
    perspective[2][3] = 1.0f;
    perspective[3][3] = 0.0f;
    Box2d projected;
    projected.addProjectedBox (perspective, Box3d ({ -1, -1, 1 }, { 1, 1, 2 }));
    EXPECT_EQ (projected, Box2d::fromCorners ({ -1, -1 }, { 1, 1 }));
    // Here w is 2, so x = 4 projects to 4 / 2 = 2 and moves the right edge out from 1.
    projected.addProjectedPoint (perspective, { 4, 0, 2 });
    EXPECT_EQ (projected.maximum.x, 2.0f);
}

TEST (PalvoSDKBoundingVolumesBox2d, SetsTheCornersOfAQuadrilateral)
{
    Quadrilateral quadrilateral;
    Box2d::fromCorners ({ 0.1f, 0.2f }, { 0.7f, 0.9f }).toQuadrilateral (quadrilateral);
    // Corner order matters to whoever maps a picture onto the quadrilateral: it starts at the
    // minimum, goes along x first, then round through the maximum.
    const auto corners = quadrilateral.getCorners();
    EXPECT_EQ (corners[0], glm::vec2 (0.1f, 0.2f));
    EXPECT_EQ (corners[1], glm::vec2 (0.7f, 0.2f));
    EXPECT_EQ (corners[2], glm::vec2 (0.7f, 0.9f));
    EXPECT_EQ (corners[3], glm::vec2 (0.1f, 0.9f));
}

//==============================================================================
TEST (PalvoSDKBoundingVolumesBox3d, GrowsTransformsAndMeasures)
{
    Box3d box;
    EXPECT_TRUE (box.isEmpty());
    box.addPoint ({ 1, 2, 3 });
    EXPECT_EQ (box, Box3d ({ 1, 2, 3 }, { 1, 2, 3 }));
    box.addPoints ({ 0, 0, 0 }, { 1, 2, 3 });
    EXPECT_EQ (box, Box3d ({ 0, 0, 0 }, { 1, 2, 3 }));

    // For extents (1, 2, 3) the volume is 1 * 2 * 3 = 6 and the diagonal is the root of 1 + 4 + 9
    // = 14.
    EXPECT_FLOAT_EQ (box.getVolume(), 6.0f);
    EXPECT_FLOAT_EQ (box.getDiagonalLength(), std::sqrt (14.0f));
    EXPECT_FLOAT_EQ (box.getLargestExtent(), 3.0f);
    EXPECT_EQ (box.getCentre(), glm::vec3 (0.5f, 1.0f, 1.5f));

    // With (x, y) going to (-y, x), the y range [0, 2] becomes x in [-2, 0] and the x range [0, 1]
    // becomes y; z keeps [0, 3].
    auto turned = box;
    turned.transform (boundingVolumesQuarterTurn);
    expectBoundingVolumesNear (turned.minimum, { -2, 0, 0 });
    expectBoundingVolumesNear (turned.maximum, { 0, 1, 3 });

    Box3d sum ({ 5, 5, 5 }, { 6, 6, 6 });
    // The moved box spans (10, 0, 0) to (11, 2, 3); joined with (5, 5, 5) to (6, 6, 6) that gives
    // the bounds below. The box passed in is not changed.
    sum.addTransformedBox (glm::translate (glm::mat4 (1.0f), { 10, 0, 0 }), box);
    EXPECT_EQ (sum, Box3d ({ 5, 0, 0 }, { 11, 6, 6 }));

    // An empty box stays empty through a matrix and adds nothing.
    Box3d empty;
    empty.transform (glm::scale (glm::mat4 (1.0f), { 2, 2, 2 }));
    EXPECT_EQ (empty, Box3d());
    sum.addTransformedBox (glm::scale (glm::mat4 (1.0f), { 2, 2, 2 }), Box3d());
    sum.addBox (Box3d());
    EXPECT_EQ (sum, Box3d ({ 5, 0, 0 }, { 11, 6, 6 }));

    EXPECT_EQ (Box3d (Box2d::fromCorners ({ 1, 2 }, { 3, 4 })), Box3d ({ 1, 2, 0 }, { 3, 4, 0 }));
}

TEST (PalvoSDKBoundingVolumesBox3d, ConvertsToAndFromSpheres)
{
    // The sphere passes through the corners, so its radius is half the diagonal: the root of 1 + 1
    // + 1, about 1.732.
    const auto sphere = BoundingSphere::fromBox (Box3d ({ -1, -1, -1 }, { 1, 1, 1 }));
    EXPECT_EQ (sphere.centre, glm::vec3 (0.0f));
    EXPECT_FLOAT_EQ (sphere.radius, 1.7320508f);

    const auto root3 = std::sqrt (3.0f);
    // The way back is not the tight box of half-size 1: each face lies root 3 times the radius
    // from the centre.
    const auto box = Box3d::fromBoundingSphere (BoundingSphere ({ 0, 0, 0 }, 1.0f));
    expectBoundingVolumesNear (box.minimum, glm::vec3 (-root3));
    expectBoundingVolumesNear (box.maximum, glm::vec3 (root3));

    EXPECT_TRUE (BoundingSphere::fromBox (Box3d()).isEmpty());
    EXPECT_TRUE (Box3d::fromBoundingSphere (BoundingSphere::empty()).isEmpty());
}

TEST (PalvoSDKBoundingVolumesBox3d, DrawsTwelveEdgesOrCornerMarks)
{
    const Box3d box ({ 0, 0, 0 }, { 1, 2, 4 });
    mediatest::RecordingRenderer renderer;
    ASSERT_TRUE (box.draw (renderer, { 1.0f, 0.5f, 0.25f, 1.0f }, false));

    // The order is fixed: three edges from the maximum corner, three from the minimum, then two
    // from each of three further corners, 3 + 3 + 2 + 2 + 2 = 12, so no edge is drawn twice.
    const juce::StringArray whole { "colour 1 0.5 0.25 1",
                                    "line 1 2 4 1 2 0", "line 1 2 4 1 0 4", "line 1 2 4 0 2 4",
                                    "line 0 0 0 0 0 4", "line 0 0 0 0 2 0", "line 0 0 0 1 0 0",
                                    "line 1 2 0 0 2 0", "line 1 2 0 1 0 0",
                                    "line 1 0 4 0 0 4", "line 1 0 4 1 0 0",
                                    "line 0 2 4 0 0 4", "line 0 2 4 0 2 0",
                                    "end" };
    EXPECT_EQ (renderer.calls, whole);

    renderer.calls.clear();
    ASSERT_TRUE (box.draw (renderer, { 1.0f, 1.0f, 1.0f, 1.0f }, true));
    // One colour call, two marks for each of the twelve edges, and one end.
    ASSERT_EQ (renderer.calls.size(), 1 + 24 + 1);
    // The first edge, max to (x1, y1, z0): 15 % of it from each end.
    EXPECT_EQ (renderer.calls[1], "line 1 2 4 1 2 3.4");
    EXPECT_EQ (renderer.calls[2], "line 1 2 0 1 2 0.6");
    EXPECT_EQ (renderer.calls[25], "end");

    renderer.calls.clear();
    renderer.accept = false;
    EXPECT_FALSE (box.draw (renderer, { 1.0f, 1.0f, 1.0f, 1.0f }, false));
    EXPECT_EQ (renderer.calls, juce::StringArray { "colour 1 1 1 1" }) << "a refused draw draws and ends nothing";
}

//==============================================================================
TEST (PalvoSDKBoundingVolumesSphere, MergesByTheFarPoints)
{
    struct Case { const char* name; BoundingSphere a, b, expected; float result; };
    const auto empty = BoundingSphere::empty();

    // The merged sphere spans the two far points on the line through the centres. Apart: from -1
    // to 4, so centre 1.5 and radius 2.5. The return value is the resulting radius, except that
    // merging an empty sphere returns FLT_MAX and changes nothing.
    const Case cases[] = {
        { "apart", { { 0, 0, 0 }, 1 }, { { 3, 0, 0 }, 1 }, { { 1.5f, 0, 0 }, 2.5f }, 2.5f },
        { "the other inside", { { 0, 0, 0 }, 5 }, { { 1, 0, 0 }, 1 }, { { 0, 0, 0 }, 5 }, 5.0f },
        { "this inside the other", { { 1, 0, 0 }, 1 }, { { 0, 0, 0 }, 5 }, { { 0, 0, 0 }, 5 }, 5.0f },
        { "same centre", { { 2, 2, 2 }, 1 }, { { 2, 2, 2 }, 3 }, { { 2, 2, 2 }, 3 }, 3.0f },
        { "overlapping off-axis", { { 0, 0, 0 }, 1 }, { { 0, 2, 0 }, 2 }, { { 0, 1.5f, 0 }, 2.5f }, 2.5f },
        { "into an empty sphere", empty, { { 1, 2, 3 }, 4 }, { { 1, 2, 3 }, 4 }, 4.0f },
        { "an empty sphere into one", { { 1, 2, 3 }, 4 }, empty, { { 1, 2, 3 }, 4 }, FLT_MAX },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto merged = c.a;
        EXPECT_FLOAT_EQ (merged.merge (c.b), c.result);
        expectBoundingVolumesNear (merged.centre, c.expected.centre);
        EXPECT_FLOAT_EQ (merged.radius, c.expected.radius);
    }

    BoundingSphere sphere ({ 0, 0, 0 }, 1);
    EXPECT_FLOAT_EQ (sphere.mergeTransformed (glm::translate (glm::mat4 (1.0f), { 3, 0, 0 }), BoundingSphere ({ 0, 0, 0 }, 1)), 2.5f);
    expectBoundingVolumesNear (sphere.centre, { 1.5f, 0, 0 });
}

TEST (PalvoSDKBoundingVolumesSphere, GrowsAroundPointsAndTransforms)
{
    BoundingSphere sphere ({ 1, 0, 0 }, 1);
    // The return value is the distance from the centre to the point, here the root of 9 + 16 = 5,
    // and the radius rises to it if it was smaller.
    EXPECT_FLOAT_EQ (sphere.addPoint ({ 1, 3, 4 }), 5.0f);
    EXPECT_FLOAT_EQ (sphere.radius, 5.0f);
    EXPECT_FLOAT_EQ (sphere.addPoint ({ 1, 1, 0 }), 1.0f) << "a nearer point leaves the radius";
    EXPECT_FLOAT_EQ (sphere.radius, 5.0f);
    EXPECT_EQ (sphere.centre, glm::vec3 (1, 0, 0)) << "the centre never moves";

    // The farthest corners of the box are the root of 1 + 4 + 4 = 3 from the default sphere's
    // centre at the origin.
    BoundingSphere corners;
    corners.addBoxCorners (Box3d ({ -1, -2, -2 }, { 1, 2, 2 }));
    EXPECT_FLOAT_EQ (corners.radius, 3.0f);
    corners.addBoxCorners (Box3d());
    EXPECT_FLOAT_EQ (corners.radius, 3.0f) << "an empty box has no corners";

    BoundingSphere scaled ({ 1, 1, 1 }, 2);
    // A sphere cannot stretch unevenly, so the radius takes the largest of the axis scales: 2 * 3
    // = 6. The centre goes through the matrix as a point.
    scaled.transform (glm::scale (glm::mat4 (1.0f), { 2, 3, 1 }));
    EXPECT_FLOAT_EQ (scaled.radius, 6.0f);
    expectBoundingVolumesNear (scaled.centre, { 2, 3, 1 });

    auto empty = BoundingSphere::empty();
    empty.transform (glm::scale (glm::mat4 (1.0f), { 2, 3, 1 }));
    EXPECT_EQ (empty, BoundingSphere::empty());
}

TEST (PalvoSDKBoundingVolumesSphere, MeetsLinesWithinItsRadius)
{
    const BoundingSphere sphere ({ 0, 0, 0 }, 1);
    EXPECT_TRUE (sphere.intersectsLine ({ { -5, 0.9f, 0 }, { -4, 0.9f, 0 } })) << "the line, not the segment";
    EXPECT_TRUE (sphere.intersectsLine ({ { -5, 1.0f, 0 }, { 5, 1.0f, 0 } })) << "a tangent";
    EXPECT_FALSE (sphere.intersectsLine ({ { -5, 1.1f, 0 }, { 5, 1.1f, 0 } }));
    // Equal ends give no direction, so the distance of the point itself decides: the root of 0.5
    // is about 0.71, inside radius 1.
    EXPECT_TRUE (sphere.intersectsLine ({ { 0.5f, 0.5f, 0 }, { 0.5f, 0.5f, 0 } })) << "a point inside";
    EXPECT_FALSE (sphere.intersectsLine ({ { 2, 0, 0 }, { 2, 0, 0 } })) << "a point outside";
}

//==============================================================================
TEST (PalvoSDKBoundingVolumesSegment, BuildsAndTransforms)
{
    const FloatSegment3d unit;
    EXPECT_EQ (unit.start, glm::vec3 (0, 0, 0));
    EXPECT_EQ (unit.end, glm::vec3 (0, 0, 1));

    // The second argument is an offset from the start, not an end: z runs from 3 to 3 - 2 = 1.
    const auto segment = FloatSegment3d::fromPointAndVector ({ 1, 2, 3 }, { 0, 0, -2 });
    EXPECT_EQ (segment, FloatSegment3d ({ 1, 2, 3 }, { 1, 2, 1 }));

    glm::mat4 perspective = glm::translate (glm::mat4 (1.0f), { 1, 0, 0 });
    // The constant 1 in [3][3] stays, so w = z + 1. Each end is divided by its own w: 4 for the
    // start at z = 3, 2 for the end at z = 1.
    perspective[2][3] = 1.0f;
    const auto moved = transformSegment3d (segment, perspective);
    expectBoundingVolumesNear (moved.start, glm::vec3 (2, 2, 3) / 4.0f);
    expectBoundingVolumesNear (moved.end, glm::vec3 (2, 2, 1) / 2.0f);

    // glm::translate multiplies on the right, so the model moves first and turns after: (1, 2, 3)
    // goes to (6, 2, 3), then to (-2, 6, 3). The inverse has to undo both in reverse.
    const auto model = glm::translate (boundingVolumesQuarterTurn, { 5, 0, 0 });
    const auto local = inverseTransformSegment3d (transformSegment3d (segment, model), model);
    expectBoundingVolumesNear (local.start, segment.start);
    expectBoundingVolumesNear (local.end, segment.end);
}

} // namespace
} // namespace palvo
