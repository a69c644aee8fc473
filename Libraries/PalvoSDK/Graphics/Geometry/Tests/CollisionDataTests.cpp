// Ray tests of buffer-array geometries through their Bullet collision world: the log section of the
// build (once per change), the line through the segment reaching hits short of and behind it, the
// rebuild after a change, meshes that build nothing (silently, and again at every test), and the
// triangles left out because an index or a corner is unusable, and the sphere every hit lies in.

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/CollisionData.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Core/ExecutionContext.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <random>

namespace palvo
{
namespace
{

/** A mesh named Quad. */
class CollisionQuadGeometry : public OwnedBufferArrayGeometry
{
public:
    juce::String getName() const override   { return "Quad"; }
};

/** Records every section and message the current execution context is told. */
class CollisionSectionSpy : public zek::ExecutionContextView
{
public:
    explicit CollisionSectionSpy (juce::StringArray& l) : log (l) {}
    void enterSection (const juce::String& name) override   { log.add ("enter " + name); }
    void leaveSection() override                            { log.add ("leave"); }
    void warning (const juce::String& text) override        { log.add ("warning " + text); }
    void error (const juce::String& text) override          { log.add ("error " + text); }
    void information (const juce::String& text) override    { log.add ("information " + text); }
    juce::StringArray& log;
};

/** The square (-0.5, -0.5, z) to (0.5, 0.5, z) as vertices 4k to 4k + 3 and two triangles. */
void addCollisionSquare (BufferArrayGeometry& g, float z)
{
    const auto first = g.getNumVertices();
    const glm::vec3 normal (0, 0, 1);
    g.addVertex ({ -0.5f, -0.5f, z }, normal, { 0, 0 });
    g.addVertex ({ 0.5f, -0.5f, z }, normal, { 1, 0 });
    g.addVertex ({ 0.5f, 0.5f, z }, normal, { 1, 1 });
    g.addVertex ({ -0.5f, 0.5f, z }, normal, { 0, 1 });
    g.addPrimitive ("Square", graphics::PrimitiveType::triangles, 6);

    for (auto i : { 0u, 1u, 2u, 0u, 2u, 3u })
        g.addIndex (first + i);
}

class CollisionDataTest : public test::SdkObjectModelTest
{
protected:
    CollisionDataTest()
    {
        auto spy = std::make_unique<CollisionSectionSpy> (log);
        view = spy.get();
        zek::getCurrentExecutionContext().addView (std::move (spy));
    }

    ~CollisionDataTest() override
    {
        zek::getCurrentExecutionContext().removeView (view);
    }

    juce::StringArray log;
    CollisionSectionSpy* view = nullptr;
};

void expectCollisionPoint (const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR (actual.x, expected.x, 1e-3f);
    EXPECT_NEAR (actual.y, expected.y, 1e-3f);
    EXPECT_NEAR (actual.z, expected.z, 1e-3f);
}

} // namespace

//==============================================================================
TEST_F (CollisionDataTest, QuadOpensItsBuildSectionOnItsFirstTestOnly)
{
    CollisionQuadGeometry quad;
    addCollisionSquare (quad, 0.0f);
    glm::vec3 position (9.0f);

    EXPECT_TRUE (quad.rayHitTest ({ { 0.1f, 0.2f, 1.0f }, { 0.1f, 0.2f, -1.0f } }, position));
    expectCollisionPoint (position, { 0.1f, 0.2f, 0.0f });
    EXPECT_TRUE (quad.rayHitTest ({ { -0.3f, 0.4f, 1.0f }, { -0.3f, 0.4f, -1.0f } }, position));
    expectCollisionPoint (position, { -0.3f, 0.4f, 0.0f });

    EXPECT_EQ (log, juce::StringArray ({ "enter Making collision shape for Quad (2 triangles)", "leave" }));
    ASSERT_TRUE (quad.collisionData != nullptr);
    EXPECT_TRUE (quad.collisionData->isBuilt());
    EXPECT_TRUE (quad.collisionData->usesQuantizedHierarchy());
}

TEST_F (CollisionDataTest, TheLineThroughTheSegmentIsTestedBothWays)
{
    // Two squares, at z = 0 and z = 2: the ray comes from far behind the segment's start, so the
    // first square it meets from there is the one reported, wherever the segment itself ends.
    OwnedBufferArrayGeometry geometry;
    addCollisionSquare (geometry, 0.0f);
    addCollisionSquare (geometry, 2.0f);

    const struct
    {
        const char* name;
        FloatSegment3d segment;
        bool hit;
        glm::vec3 position;
    } cases[] = {
        { "crossing both, downwards", { { 0.1f, 0.2f, 5.0f }, { 0.1f, 0.2f, -5.0f } }, true, { 0.1f, 0.2f, 2.0f } },
        { "stopping short of both", { { 0.1f, 0.2f, 5.0f }, { 0.1f, 0.2f, 4.0f } }, true, { 0.1f, 0.2f, 2.0f } },
        { "upwards, stopping short of both", { { 0.1f, 0.2f, -5.0f }, { 0.1f, 0.2f, -4.0f } }, true, { 0.1f, 0.2f, 0.0f } },
        { "starting behind the lower square, pointing away", { { 0.1f, 0.2f, -1.0f }, { 0.1f, 0.2f, -2.0f } }, true, { 0.1f, 0.2f, 2.0f } },
        { "between them, pointing down", { { 0.1f, 0.2f, 1.0f }, { 0.1f, 0.2f, 0.5f } }, true, { 0.1f, 0.2f, 2.0f } },
        { "slanted", { { 0.0f, 0.0f, 3.0f }, { 0.1f, 0.1f, 2.0f } }, true, { 0.1f, 0.1f, 2.0f } },
        { "beside the squares", { { 0.7f, 0.0f, 5.0f }, { 0.7f, 0.0f, 4.0f } }, false, {} },
        { "parallel to them", { { -2.0f, 0.0f, 1.0f }, { 2.0f, 0.0f, 1.0f } }, false, {} },
        { "of no length", { { 0.1f, 0.2f, 1.0f }, { 0.1f, 0.2f, 1.0f } }, false, {} },
        { "with an undefined end", { { 0.1f, 0.2f, 1.0f }, { 0.1f, 0.2f, std::numeric_limits<float>::quiet_NaN() } }, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const glm::vec3 untouched (9.0f, 9.0f, 9.0f);
        auto position = untouched;
        EXPECT_EQ (geometry.rayHitTest (c.segment, position), c.hit);
        expectCollisionPoint (position, c.hit ? c.position : untouched);
    }
}

TEST_F (CollisionDataTest, ANewVertexRebuildsTheWorldAtTheNextTest)
{
    CollisionQuadGeometry quad;
    addCollisionSquare (quad, 0.0f);
    glm::vec3 position;
    const FloatSegment3d throughSecond ({ 3.0f, 0.0f, 1.0f }, { 3.0f, 0.0f, -1.0f });

    EXPECT_FALSE (quad.rayHitTest (throughSecond, position));
    EXPECT_EQ (log.size(), 2);

    // A third triangle around (3, 0, 0), added after the world was built.
    const glm::vec3 normal (0, 0, 1);
    const auto a = quad.addVertex ({ 2.5f, -0.5f, 0.0f }, normal, {});
    EXPECT_TRUE (quad.collisionData == nullptr);
    const auto b = quad.addVertex ({ 3.5f, -0.5f, 0.0f }, normal, {});
    const auto c = quad.addVertex ({ 3.0f, 0.5f, 0.0f }, normal, {});
    quad.addPrimitive ("Third", graphics::PrimitiveType::triangles, 3);
    quad.addIndex (a);
    quad.addIndex (b);
    quad.addIndex (c);

    EXPECT_TRUE (quad.rayHitTest (throughSecond, position));
    expectCollisionPoint (position, { 3.0f, 0.0f, 0.0f });
    EXPECT_EQ (log, juce::StringArray ({ "enter Making collision shape for Quad (2 triangles)", "leave",
                                         "enter Making collision shape for Quad (3 triangles)", "leave" }));
}

TEST_F (CollisionDataTest, MeshesWithoutWholeTrianglesBuildNothingAndSayNothing)
{
    const struct
    {
        const char* name;
        int type;
        std::vector<juce::uint32> indices;
    } cases[] = {
        { "a triangle list of four indices", graphics::PrimitiveType::triangles, { 0, 1, 2, 3 } },
        { "a triangle list of seven indices", graphics::PrimitiveType::triangles, { 0, 1, 2, 0, 2, 3, 1 } },
        { "lines only", graphics::PrimitiveType::lines, { 0, 1, 1, 2, 2, 3 } },
        { "a strip of two indices", graphics::PrimitiveType::triangleStrip, { 0, 1 } },
        { "no index", graphics::PrimitiveType::triangles, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CollisionQuadGeometry geometry;
        addCollisionSquare (geometry, 0.0f);
        geometry.primitives.clear (false);
        geometry.addPrimitive ("Broken", c.type, 0);
        for (auto i : c.indices)
            geometry.addIndex (i);

        glm::vec3 position (9.0f);

        for (int attempt = 0; attempt < 2; ++attempt)
        {
            EXPECT_FALSE (geometry.rayHitTest ({ { 0.1f, 0.2f, 1.0f }, { 0.1f, 0.2f, -1.0f } }, position));
            ASSERT_TRUE (geometry.collisionData != nullptr);
            EXPECT_FALSE (geometry.collisionData->isBuilt());
        }

        expectCollisionPoint (position, glm::vec3 (9.0f));
        EXPECT_TRUE (log.isEmpty()) << log.joinIntoString ("\n");
    }

    CollisionQuadGeometry noPositions;
    noPositions.addPrimitive ("Alone", graphics::PrimitiveType::triangles, 3);
    for (auto i : { 0u, 1u, 2u })
        noPositions.addIndex (i);
    glm::vec3 position;
    EXPECT_FALSE (noPositions.rayHitTest ({}, position));
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (CollisionDataTest, TrianglesWithUnusableCornersAreLeftOut)
{
    // The square plus a fifth vertex; a third triangle (0 2 x) covers the square's lower-right half
    // again (x = 1) or is spoilt by x. A spoilt triangle must leave the count at 2 and must not be
    // what the ray meets; when every triangle is spoilt, nothing is built.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    const struct
    {
        const char* name;
        juce::uint32 third;
        glm::vec3 fifthVertex;
        const char* section;
    } cases[] = {
        { "a usable third triangle", 1, { 0, 0, 0 }, "enter Making collision shape for Quad (3 triangles)" },
        { "an index past the vertices", 99, { 0, 0, 0 }, "enter Making collision shape for Quad (2 triangles)" },
        { "a restart marker", 0xffffffffu, { 0, 0, 0 }, "enter Making collision shape for Quad (2 triangles)" },
        { "an undefined corner", 4, { nan, 0, 0 }, "enter Making collision shape for Quad (2 triangles)" },
        { "an infinite corner", 4, { 0, -infinity, 0 }, "enter Making collision shape for Quad (2 triangles)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.clear();
        CollisionQuadGeometry geometry;
        addCollisionSquare (geometry, 0.0f);
        geometry.addVertex (c.fifthVertex, { 0, 0, 1 }, {});
        geometry.addIndex (0);
        geometry.addIndex (2);
        geometry.addIndex (c.third);

        glm::vec3 position;
        EXPECT_TRUE (geometry.rayHitTest ({ { 0.2f, -0.3f, 1.0f }, { 0.2f, -0.3f, -1.0f } }, position));
        expectCollisionPoint (position, { 0.2f, -0.3f, 0.0f });
        EXPECT_EQ (log, juce::StringArray ({ c.section, "leave" }));

        // A spoilt corner does not reach the sphere the hits lie in either.
        BoundingSphere sphere;
        ASSERT_TRUE (geometry.getRayHitSphere (sphere));
        EXPECT_EQ (sphere.centre, glm::vec3 (0.0f));
        EXPECT_NEAR (sphere.radius, std::sqrt (0.5f) + 0.0101f, 1.0e-5f);
    }

    log.clear();
    CollisionQuadGeometry allSpoilt;
    addCollisionSquare (allSpoilt, 0.0f);
    allSpoilt.primitives.clear (false);
    allSpoilt.addPrimitive ("Outside", graphics::PrimitiveType::triangles, 6);
    for (auto i : { 0u, 1u, 7u, 4u, 5u, 6u })
        allSpoilt.addIndex (i);
    glm::vec3 position;
    EXPECT_FALSE (allSpoilt.rayHitTest ({ { 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, -1.0f } }, position));
    EXPECT_FALSE (allSpoilt.collisionData->isBuilt());
    BoundingSphere sphere;
    EXPECT_FALSE (allSpoilt.getRayHitSphere (sphere));
    EXPECT_TRUE (log.isEmpty()) << log.joinIntoString ("\n");
}

TEST_F (CollisionDataTest, TheHitSphereHoldsEveryPointACastReportsAndFollowsTheMesh)
{
    // Squares at z = 0 and z = 2: the sphere around (0, 0, 1) through their corners, widened by the
    // cast's margin (1 % of the largest extent, plus 1e-4).
    CollisionQuadGeometry geometry;
    addCollisionSquare (geometry, 0.0f);
    addCollisionSquare (geometry, 2.0f);

    BoundingSphere sphere;
    ASSERT_TRUE (geometry.getRayHitSphere (sphere));
    EXPECT_EQ (sphere.centre, glm::vec3 (0.0f, 0.0f, 1.0f));
    EXPECT_NEAR (sphere.radius, std::sqrt (1.5f) + 0.0201f, 1.0e-5f);

    // Lines in every direction, some grazing the squares' edges and corners: every point reported
    // lies in the sphere.
    std::mt19937 random (118);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    int hits = 0;

    for (int i = 0; i < 2000; ++i)
    {
        const glm::vec3 start (3.0f * unit (random), 3.0f * unit (random), 1.0f + 3.0f * unit (random));
        const glm::vec3 target (0.6f * unit (random), 0.6f * unit (random), i % 2 == 0 ? 0.0f : 2.0f);
        glm::vec3 position;

        if (geometry.rayHitTest ({ start, target }, position))
        {
            ++hits;
            EXPECT_LE (glm::length (position - sphere.centre), sphere.radius) << i;
        }
    }

    EXPECT_GT (hits, 500);

    // A new square far along z rebuilds the world, and the sphere with it.
    addCollisionSquare (geometry, 10.0f);
    ASSERT_TRUE (geometry.getRayHitSphere (sphere));
    EXPECT_EQ (sphere.centre, glm::vec3 (0.0f, 0.0f, 5.0f));
    EXPECT_NEAR (sphere.radius, std::sqrt (25.5f) + 0.1001f, 1.0e-5f);
}

} // namespace palvo
