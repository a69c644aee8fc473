#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

void expectHitTestNear (const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1.0e-5f)
{
    // The components are compared one by one with EXPECT, so a single failure still reports the
    // other two axes.
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

/** An implementation that answers the volumes it is given and counts how often each is asked. */
class HitTestVolumes : public HitTestable
{
public:
    // An unset optional makes the matching has method answer false, so a test chooses the
    // available volumes just by what it assigns.
    std::optional<Box3d> box;
    std::optional<BoundingSphere> sphere;
    int boxAsks = 0, sphereAsks = 0;

    bool hasBoundingBox() const override            { return box.has_value(); }
    bool hasBoundingSphere() const override         { return sphere.has_value(); }
    // The ask is counted before the choice, so a call that ends in the inherited fallback counts
    // too. Calling the base version explicitly is what lets the tests reach the default that
    // derives one volume from the other.
    Box3d getBoundingBox() override                 { ++boxAsks; return box.has_value() ? *box : HitTestable::getBoundingBox(); }
    BoundingSphere getBoundingSphere() override     { ++sphereAsks; return sphere.has_value() ? *sphere : HitTestable::getBoundingSphere(); }
};

/** Says it has both volumes and answers neither: the defaults would ask each other. */
class HitTestClaimsBothAnswersNeither : public HitTestable
{
public:
    // Only the two has methods are overridden, so the inherited getters run while each believes
    // the other volume is available. Overriding a getter here would end that circle and empty the
    // test that uses this class.
    bool hasBoundingBox() const override            { return true; }
    bool hasBoundingSphere() const override         { return true; }
};

/** A geometry of the box (-1, -1, -1)-(1, 1, 1) with its sphere, hit on that box in local space. */
class HitTestCubeGeometry : public DummyGeometry
{
public:
    // The segment of the latest ray test, kept so that a test can see which coordinates the
    // geometry was handed.
    FloatSegment3d lastSegment;

    Box3d getBoundingBox() override                 { return { glm::vec3 (-1.0f), glm::vec3 (1.0f) }; }
    // The radius is half the diagonal of a cube with edge 2: sqrt (1 + 1 + 1), about 1.732.
    BoundingSphere getBoundingSphere() override     { return { glm::vec3 (0.0f), std::sqrt (3.0f) }; }
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override
    {
        lastSegment = segment;
        // The direction comes from normalizing the segment, so the segment needs a length; the
        // tests that reach this geometry pass segments 2 units long.
        return intersectRayWithBox (glm::vec3 (2.0f), segment.start, glm::normalize (segment.getVector()), position);
    }
};

// Hands out a geometry and its placement as the test sets them. The pointer is not owned, so the
// geometry must outlive its use here, and null stands for an object without a geometry.
class HitTestPlacedGeometry : public GeometryBasedHitTestable
{
public:
    Geometry* geometry = nullptr;
    glm::mat4 placement { 1.0f };

    Geometry* getGeometry (glm::mat4& matrix) override
    {
        EXPECT_EQ (matrix, glm::mat4 (1.0f)) << "the caller starts from the identity";
        // The placement is written even when the geometry is null, so a caller has to judge by the
        // returned pointer and not by the matrix.
        matrix = placement;
        return geometry;
    }
};

// The corners run round the square in order, which makes consecutive points its edges. The tests
// place centres well inside or outside, never on an edge.
const Quad2d hitTestUnitQuad { glm::vec2 (0.0f, 0.0f), glm::vec2 (1.0f, 0.0f), glm::vec2 (1.0f, 1.0f), glm::vec2 (0.0f, 1.0f) };

//==============================================================================
TEST (PalvoSDKHitTestable, EachVolumeFallsBackOnTheOtherAndNeitherGivesTheZeroVolumes)
{
    HitTestVolumes sphereOnly;
    sphereOnly.sphere = BoundingSphere ({ 0.0f, 0.0f, 0.0f }, 1.0f);
    const auto box = sphereOnly.getBoundingBox();
    // A sphere of radius 1 gives a box reaching sqrt (3) from the centre on each axis, not 1, so
    // the box is larger than the tightest one round the sphere.
    expectHitTestNear (box.minimum, glm::vec3 (-1.7320508f));
    expectHitTestNear (box.maximum, glm::vec3 (1.7320508f));

    HitTestVolumes boxOnly;
    boxOnly.box = Box3d ({ 1.0f, 2.0f, 3.0f }, { 3.0f, 4.0f, 5.0f });
    const auto sphere = boxOnly.getBoundingSphere();
    expectHitTestNear (sphere.centre, { 2.0f, 3.0f, 4.0f });
    // The box has edges of 2, so half its diagonal is sqrt (1 + 1 + 1).
    EXPECT_NEAR (sphere.radius, std::sqrt (3.0f), 1.0e-5f) << "half the diagonal";

    HitTestVolumes neither;
    EXPECT_EQ (neither.getBoundingBox(), Box3d (glm::vec3 (0.0f), glm::vec3 (0.0f)));
    EXPECT_EQ (neither.getBoundingSphere(), BoundingSphere());

    // Claiming both without answering either is a mistake of the implementation; the defaults still
    // end, with the zero volumes.
    HitTestClaimsBothAnswersNeither both;
    EXPECT_EQ (both.getBoundingBox(), Box3d (glm::vec3 (0.0f), glm::vec3 (0.0f)));
    EXPECT_EQ (both.getBoundingSphere(), BoundingSphere());
}

TEST (PalvoSDKHitTestable, ARayHitsTheBoxAtItsEntryPointInWorldCoordinatesAndAMissLooksAtNoSphere)
{
    HitTestVolumes boxOnly;
    boxOnly.box = Box3d ({ 1.0f, 1.0f, 1.0f }, { 3.0f, 3.0f, 3.0f });

    struct Case { const char* name; FloatSegment3d segment; std::optional<glm::vec3> hit; };
    // The box spans 1 to 3 on each axis, so the entry coordinate is 1 or 3 on the axis of travel
    // and the other two stay as in the segment. The short segment ends at y = -3.9, yet the
    // expected hit lies at y = 1, beyond its end.
    const Case cases[] =
    {
        { "along z, entering the near face",   { { 2.0f, 2.5f, -5.0f }, { 2.0f, 2.5f, 10.0f } },  glm::vec3 (2.0f, 2.5f, 1.0f) },
        { "backwards along x",                 { { 9.0f, 1.5f, 2.0f }, { 8.0f, 1.5f, 2.0f } },    glm::vec3 (3.0f, 1.5f, 2.0f) },
        { "a short segment still tests its line", { { 2.0f, -4.0f, 2.0f }, { 2.0f, -3.9f, 2.0f } }, glm::vec3 (2.0f, 1.0f, 2.0f) },
        { "beside the box",                    { { 0.0f, 0.0f, -5.0f }, { 0.0f, 0.0f, 5.0f } },   std::nullopt },
        { "a segment of no length inside",     { { 2.0f, 2.0f, 2.0f }, { 2.0f, 2.0f, 2.0f } },    std::nullopt },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set anew for each case, so a position written by an earlier hit cannot pass for the
        // result of a later one.
        glm::vec3 position (-7.0f);
        EXPECT_EQ (boxOnly.rayHitTest (c.segment, position), c.hit.has_value());

        if (c.hit.has_value())
            expectHitTestNear (position, *c.hit);
        else
            EXPECT_EQ (position, glm::vec3 (-7.0f)) << "a miss writes nothing";
    }

    // With both volumes, the box decides: a miss of the box is a miss, even through the sphere.
    HitTestVolumes both;
    both.box = Box3d ({ 1.0f, 1.0f, 1.0f }, { 3.0f, 3.0f, 3.0f });
    // The line runs along the z axis, through the middle of this sphere but outside the box, whose
    // x and y start at 1. Falling back on the sphere after the miss would turn the answer into a
    // hit.
    both.sphere = BoundingSphere ({ 0.0f, 0.0f, 0.0f }, 10.0f);
    glm::vec3 position (-7.0f);
    EXPECT_FALSE (both.rayHitTest ({ { 0.0f, 0.0f, -5.0f }, { 0.0f, 0.0f, 5.0f } }, position));
    EXPECT_EQ (both.sphereAsks, 0);

    // An empty box holds nothing to hit.
    HitTestVolumes emptyBox;
    // Assigning a default box makes hasBoundingBox true, so this checks the ray test on an empty
    // box and not the path without a box.
    emptyBox.box = Box3d();
    EXPECT_FALSE (emptyBox.rayHitTest ({ { 0.0f, 0.0f, -5.0f }, { 0.0f, 0.0f, 5.0f } }, position));
}

TEST (PalvoSDKHitTestable, WithASphereOnlyTheLineThroughTheSegmentIsTestedAndNoPositionWritten)
{
    HitTestVolumes sphereOnly;
    // The lines below run along x at y = 5.5 and y = 6.5, which is 0.5 and 1.5 from the centre:
    // one within the radius of 1, the other outside it.
    sphereOnly.sphere = BoundingSphere ({ 0.0f, 5.0f, 0.0f }, 1.0f);

    glm::vec3 position (-7.0f);
    // The segment stops before the sphere: its line still passes through it.
    EXPECT_TRUE (sphereOnly.rayHitTest ({ { -10.0f, 5.5f, 0.0f }, { -9.0f, 5.5f, 0.0f } }, position));
    // A true result does not promise a position here: with only a sphere the caller's value stays
    // as it was.
    EXPECT_EQ (position, glm::vec3 (-7.0f));
    EXPECT_FALSE (sphereOnly.rayHitTest ({ { -10.0f, 6.5f, 0.0f }, { -9.0f, 6.5f, 0.0f } }, position));

    // A segment of no length has no direction: no hit, even at the sphere's centre.
    EXPECT_FALSE (sphereOnly.rayHitTest ({ { 0.0f, 5.0f, 0.0f }, { 0.0f, 5.0f, 0.0f } }, position));

    HitTestVolumes neither;
    EXPECT_FALSE (neither.rayHitTest ({ { 0.0f, 0.0f, -1.0f }, { 0.0f, 0.0f, 1.0f } }, position));
}

TEST (PalvoSDKHitTestable, TheCentreInAQuadIsTheSmallerVolumesCentreThroughTheMatrix)
{
    // The sphere's centre lies in the unit quad, the box's beside it, so the answer tells which
    // centre was taken.
    const BoundingSphere unitSphere ({ 0.5f, 0.5f, 0.0f }, 1.0f);          // 4 pi: about 12.566
    // Its centre is (5, 0.5, 0) and the small box's is (5, 1, 0), both right of the quad. Their
    // sizes lie on either side of the sphere's 12.566: 27 leaves the choice to the sphere, 8 takes
    // it away.
    const Box3d bigBox ({ 3.5f, -1.0f, -1.5f }, { 6.5f, 2.0f, 1.5f });        // 27
    const Box3d smallBox ({ 4.0f, 0.0f, -1.0f }, { 6.0f, 2.0f, 1.0f });       // 8

    struct Case { const char* name; std::optional<BoundingSphere> sphere; std::optional<Box3d> box; bool inside; };
    const Case cases[] =
    {
        { "the sphere wins over a box of volume 27",   unitSphere,      bigBox,       true },
        { "a box of volume 8 wins over the sphere",    unitSphere,      smallBox,     false },
        { "the sphere alone",                          unitSphere,      std::nullopt, true },
        { "the box alone",                             std::nullopt,    smallBox,     false },
        { "no volume",                                 std::nullopt,    std::nullopt, false },
        { "an empty sphere is no volume",              BoundingSphere::empty(), std::nullopt, false },
        { "an empty box is no volume",                 std::nullopt,    Box3d(),      false },
        { "an empty sphere leaves the box",            BoundingSphere::empty(), Box3d ({ 0, 0, 0 }, { 1, 1, 1 }), true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh object for each case keeps volumes from one row out of the next.
        HitTestVolumes volumes;
        volumes.sphere = c.sphere;
        volumes.box = c.box;
        EXPECT_EQ (volumes.isCentreInQuad (glm::mat4 (1.0f), hitTestUnitQuad), c.inside);
    }

    // The centre goes through the matrix with the perspective divide: (5, 1, 0) divided by w = 2
    // lands at (2.5, 0.5), still outside; moved by -4.5 in x first it lands at (0.25, 0.5), inside.
    HitTestVolumes box;
    box.box = smallBox;
    glm::mat4 halving (1.0f);
    halving[3][3] = 2.0f;
    EXPECT_FALSE (box.isCentreInQuad (halving, hitTestUnitQuad));
    // The product applies the translation first. The other way round it would act on w = 2 and
    // move x by -9, giving (5 - 9) / 2 = -2, outside the quad.
    EXPECT_TRUE (box.isCentreInQuad (halving * glm::translate (glm::mat4 (1.0f), { -4.5f, 0.0f, 0.0f }), hitTestUnitQuad));
}

TEST (PalvoSDKHitTestable, BoundsAreDrawnAsTheBoundingBoxWhenThereIsOne)
{
    HitTestVolumes boxOnly;
    boxOnly.box = Box3d ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 2.0f, 4.0f });
    mediatest::RecordingRenderer renderer;
    boxOnly.drawBounds (renderer, { 1.0f, 0.0f, 0.0f, 1.0f }, false);
    // One colour, the twelve edges of a box and one end make 14 calls, so the end has index 13.
    ASSERT_EQ (renderer.calls.size(), 1 + 12 + 1) << renderer.calls.joinIntoString ("\n");
    EXPECT_EQ (renderer.calls[0], "colour 1 0 0 1");
    EXPECT_EQ (renderer.calls[1], "line 1 2 4 1 2 0");
    EXPECT_EQ (renderer.calls[13], "end");

    // Corners only: two marks an edge.
    renderer.calls.clear();
    boxOnly.drawBounds (renderer, { 1.0f, 0.0f, 0.0f, 1.0f }, true);
    // Two marks on each of the twelve edges make 24 calls between the colour and the end.
    EXPECT_EQ (renderer.calls.size(), 1 + 24 + 1);

    // A sphere alone has no box to draw, and neither volume draws nothing.
    HitTestVolumes sphereOnly, neither;
    sphereOnly.sphere = BoundingSphere ({ 0.0f, 0.0f, 0.0f }, 1.0f);
    renderer.calls.clear();
    // getBoundingBox would derive a box from this sphere, as the first test shows, but that
    // derived box must not be drawn. The journal is not cleared before the next call, so one check
    // covers both objects.
    sphereOnly.drawBounds (renderer, { 1.0f, 0.0f, 0.0f, 1.0f }, false);
    neither.drawBounds (renderer, { 1.0f, 0.0f, 0.0f, 1.0f }, false);
    EXPECT_TRUE (renderer.calls.isEmpty()) << renderer.calls.joinIntoString ("\n");
}

//==============================================================================
TEST (PalvoSDKGeometryBasedHitTestable, RaysAndBoundsGoThroughTheGeometryAndItsPlacement)
{
    HitTestCubeGeometry cube;
    HitTestPlacedGeometry placed;
    placed.geometry = &cube;
    // Twice the size, then up by 2: the cube spans (-2, 0, -2)-(2, 4, 2).
    placed.placement = glm::translate (glm::mat4 (1.0f), { 0.0f, 2.0f, 0.0f }) * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f));

    glm::vec3 position (-7.0f);
    // The inverse placement takes a world point to (x / 2, (y - 2) / 2, z / 2): the start (0.5,
    // 10, 0) becomes (0.25, 4, 0). The local hit (0.25, 1, 0) goes back through the placement to
    // (0.5, 4, 0).
    ASSERT_TRUE (placed.rayHitTest ({ { 0.5f, 10.0f, 0.0f }, { 0.5f, 8.0f, 0.0f } }, position));
    expectHitTestNear (position, { 0.5f, 4.0f, 0.0f });
    expectHitTestNear (cube.lastSegment.start, { 0.25f, 4.0f, 0.0f });
    expectHitTestNear (cube.lastSegment.end, { 0.25f, 3.0f, 0.0f });

    position = glm::vec3 (-7.0f);
    // World x = 3 is 1.5 in the cube's space, past its face at 1.
    EXPECT_FALSE (placed.rayHitTest ({ { 3.0f, 10.0f, 0.0f }, { 3.0f, 8.0f, 0.0f } }, position));
    EXPECT_EQ (position, glm::vec3 (-7.0f));

    EXPECT_TRUE (placed.hasBoundingBox());
    EXPECT_TRUE (placed.hasBoundingSphere());
    const auto box = placed.getBoundingBox();
    expectHitTestNear (box.minimum, { -2.0f, 0.0f, -2.0f });
    expectHitTestNear (box.maximum, { 2.0f, 4.0f, 2.0f });
    const auto sphere = placed.getBoundingSphere();
    expectHitTestNear (sphere.centre, { 0.0f, 2.0f, 0.0f });
    // The placement's scale of 2 multiplies the radius; its translation moves only the centre.
    EXPECT_NEAR (sphere.radius, 2.0f * std::sqrt (3.0f), 1.0e-5f);

    // The geometry's own box, drawn under the placement as a window matrix.
    mediatest::RecordingRenderer renderer;
    placed.drawBounds (renderer, { 0.0f, 1.0f, 0.0f, 1.0f }, true);
    // The window push and the colour come first, then 24 marks, the end and the pop: 28 calls, the
    // last at index 27.
    ASSERT_EQ (renderer.calls.size(), 1 + 1 + 24 + 1 + 1) << renderer.calls.joinIntoString ("\n");
    EXPECT_EQ (renderer.calls[0], "push window 2 2");
    EXPECT_EQ (renderer.calls[1], "colour 0 1 0 1");
    EXPECT_EQ (renderer.calls[27], "pop window");

    // The placed box (volume 64, against the sphere's surface of 150.8) gives the centre (0, 2, 0).
    EXPECT_TRUE (placed.isCentreInQuad (glm::translate (glm::mat4 (1.0f), { 0.5f, -1.5f, 0.0f }), hitTestUnitQuad));
}

TEST (PalvoSDKGeometryBasedHitTestable, WithoutAGeometryNothingIsHitTheVolumesAreEmptyAndNothingIsDrawn)
{
    HitTestPlacedGeometry none;
    // The placement would carry the origin to the middle of the quad and onto the ray below, so
    // using it despite the null geometry would give a hit or a centre inside.
    none.placement = glm::translate (glm::mat4 (1.0f), { 0.5f, 0.5f, 0.0f });

    glm::vec3 position (-7.0f);
    EXPECT_FALSE (none.rayHitTest ({ { 0.5f, 0.5f, -1.0f }, { 0.5f, 0.5f, 1.0f } }, position));
    EXPECT_EQ (position, glm::vec3 (-7.0f));
    EXPECT_TRUE (none.getBoundingBox().isEmpty());
    EXPECT_TRUE (none.getBoundingSphere().isEmpty());
    EXPECT_FALSE (none.isCentreInQuad (glm::mat4 (1.0f), hitTestUnitQuad)) << "no place of the object lies in the quad";

    mediatest::RecordingRenderer renderer;
    // The journal stays empty altogether: without a geometry not even the window matrix is pushed.
    none.drawBounds (renderer, { 1.0f, 1.0f, 1.0f, 1.0f }, false);
    EXPECT_TRUE (renderer.calls.isEmpty());
}

} // namespace
} // namespace palvo
