// The vertex modifiers' snippets compiled by the shader compiler and run in the vertex stage on
// Mesa's llvmpipe (EGL surfaceless): each instance of a points draw builds one vertex, runs it
// through the modifier under test and writes one of its attributes into its own pixel of a float
// target, read back and checked against what the modifier is meant to compute.

#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/PlaceInstanceVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/RenderedGeometry.h"
#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/StoreInstanceIdVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/Tests/VertexModifierGpuFixture.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "Zek/Core/ClassRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>

namespace palvo
{
namespace
{

using test::VertexModifierGpuAttribute;
using test::VertexModifierGpuPixel;
using test::VertexModifierGpuVertex;

//==============================================================================
const char* const vertexModifierGpuShiftSource = R"(#include "Transform2d.pglsl"
struct VertexModifierGpuShift : Transform2d
{
  mat3 transformPosition(mat3 coordinates)
  {
    vec3 p = coordinates[2];
    return mat3(coordinates[0], coordinates[1], vec3(p.x * 2.0 + p.z, p.y * 3.0, p.z * 0.5));
  }
};
)";

/** A 2D transform known only by its snippet. */
class VertexModifierGpuShift : public Transform2d {};

class VertexModifierGpuShiftClass : public test::PglslTestClassOf<VertexModifierGpuShift, VertexModifierGpuShiftClass>
{ public: VertexModifierGpuShiftClass() : PglslTestClassOf ({ "Transform2d", false }, "shaderSourceCode", vertexModifierGpuShiftSource) {} };

// A rendered point cloud: the points-rendered geometry's snippet as it is.
const char* const renderedPointsGpuCloudSource = R"(#include "PointsRenderedGeometry.pglsl"
struct RenderedPointsGpuCloud : PointsRenderedGeometry
{
  void unused() {}
};
)";

// Asks the geometry for a surface sample at seed + the instance number, a contact at the origin and
// a hit along the z axis: (sampled position's x or -5, sampled, in contact, hit).
const char* const renderedPointsGpuProbeSource = R"(#include "VertexModifierGpuStages.pglsl"
#include "Geometry.pglsl"
struct RenderedPointsGpuProbe
{
  Geometry geometry;
  float seed;
  int instances;

  VertexOutput pglslMain(VertexInput v)
  {
    BaseGeometryAttributes res;
    res.position = vec3(-5.0);
    bool sampled = geometry.sampleSurfaceInfo(seed + float(gl_InstanceID), res);
    vec3 normal;
    bool contact = geometry.isInContact(vec3(0.0), normal);
    vec3 hitPosition;
    vec3 hitNormal;
    bool hit = geometry.rayHitTest(vec3(0.0, 0.0, -10.0), vec3(0.0, 0.0, 10.0), hitPosition, hitNormal);

    vec4 value = vec4(sampled ? res.position.x : -5.0, sampled ? 1.0 : 0.0, contact ? 1.0 : 0.0, hit ? 1.0 : 0.0);
    float x = (float(gl_InstanceID) + 0.5) / float(instances) * 2.0 - 1.0;
    return VertexOutput(vec4(x, 0.0, 0.0, 1.0), value);
  }
};
)";

/** A points-rendered geometry that can be made: it draws nothing on the processor. */
class RenderedPointsGpuCloud : public PointsRenderedGeometry
{
public:
    bool hasProperty (juce::int32) override                         { return false; }
    bool draw (GraphicsRenderer&, juce::int64, juce::int64) override { return false; }
    juce::int64 getNumPoints() override                             { return geometryBufferNumVertices.getValue(); }
    juce::int64 getNumLines() override                              { return 0; }
    juce::int64 getNumTriangles() override                          { return 0; }
};

class RenderedPointsGpuCloudClass : public test::PglslTestClassOf<RenderedPointsGpuCloud, RenderedPointsGpuCloudClass>
{ public: RenderedPointsGpuCloudClass() : PglslTestClassOf ({ "PointsRenderedGeometry", false }, "shaderSourceCode", renderedPointsGpuCloudSource) {} };

class RenderedPointsGpuProbe : public graphics::VertexShader
{
public:
    RenderedPointsGpuProbe()    { geometry.setParent (this); seed.setParent (this); instances.setParent (this); }

    zek::ObjectWeakPointer geometry;
    zek::Real seed;
    zek::Integer instances;
};

class RenderedPointsGpuProbeClass : public test::PglslTestClassOf<RenderedPointsGpuProbe, RenderedPointsGpuProbeClass>
{
public:
    RenderedPointsGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (RenderedPointsGpuProbe, geometry, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (RenderedPointsGpuProbe, seed, "Real", false),
                                ZEK_VARIABLE (RenderedPointsGpuProbe, instances, "Integer", false) } },
                            "shaderSourceCode", renderedPointsGpuProbeSource) {}
};

/** The index a snippet's int(random(seed) * count) picks: the shared include's hash of the seed's
    bits, made a float in [0, 1) from its low 23 bits. */
int renderedPointsGpuPick (float seed, int count)
{
    juce::uint32 x;
    std::memcpy (&x, &seed, sizeof (x));
    x += x << 10;
    x ^= x >> 6;
    x += x << 3;
    x ^= x >> 11;
    x += x << 15;
    x = (x & 0x007FFFFFu) | 0x3F800000u;
    float unit;
    std::memcpy (&unit, &x, sizeof (unit));
    return (int) ((unit - 1.0f) * (float) count);
}

/** m applied to p (a snippet multiplies the row vector by the transposed matrix it receives), then divided by w. */
glm::vec3 vertexModifierGpuHomogeneous (const glm::mat4& m, glm::vec3 p)
{
    const auto q = m * glm::vec4 (p, 1.0f);
    return glm::vec3 (q) / q.w;
}

glm::vec3 vertexModifierGpuDirection (const glm::mat4& m, glm::vec3 d)
{
    return glm::vec3 (m * glm::vec4 (d, 0.0f));
}

//==============================================================================
/** The shared probe, with this file's transform and point cloud classes. */
class PalvoSDKVertexModifierGpuTest : public test::VertexModifierGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startVertexModifierGpu ("VertexModifierGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<VertexModifierGpuShiftClass> ("VertexModifierGpuShift"),
            zek::registerClass<RenderedPointsGpuCloudClass> ("RenderedPointsGpuCloud"),
            zek::registerClass<RenderedPointsGpuProbeClass> ("RenderedPointsGpuProbe"),
        }));
    }
};

//==============================================================================
TEST_F (PalvoSDKVertexModifierGpuTest, SphericalToCartesianLaysTurnsAndRadiiOutAsADiscInTheXZPlane)
{
    SphericalToCartesianVertexModifier spherical;

    struct Case { glm::vec3 position; glm::vec3 expected; };
    const Case cases[] =
    {
        { { 0.25f, 2.0f, 7.0f }, { 2.0f, 0.0f, 0.0f } },            // a quarter turn: sin 1, cos 0
        { { 0.0f, 2.0f, 7.0f }, { 0.0f, 0.0f, 2.0f } },
        { { 0.5f, 3.0f, -1.0f }, { 0.0f, 0.0f, -3.0f } },
        { { 0.125f, 1.0f, 0.0f }, { std::sqrt (0.5f), 0.0f, std::sqrt (0.5f) } },
        { { 0.3f, 0.0f, 5.0f }, { 0.0f, 0.0f, 0.0f } },             // radius 0: the centre
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "position " << c.position.x << ", " << c.position.y);
        expectNear (runOne (spherical, { c.position }, VertexModifierGpuAttribute::positionAndGroup), glm::vec4 (c.expected, -1.0f), 1.0e-5f);
    }

    // Normals and tangents are left as they were.
    VertexModifierGpuVertex vertex { { 0.25f, 2.0f, 0.0f }, {}, { 0.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f } };
    expectNear (runOne (spherical, vertex, VertexModifierGpuAttribute::normal), { 0.0f, 0.0f, 1.0f, 0.0f });
    expectNear (runOne (spherical, vertex, VertexModifierGpuAttribute::tangent), { 0.0f, 1.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKVertexModifierGpuTest, RenderToUVPlacesTheVertexAtItsTextureCoordinatesWithItsWorldPositionInTheColour)
{
    RenderToUVVertexModifier renderToUV;
    globals.targetResolution.width.setValue (1920);
    globals.targetResolution.height.setValue (1080);
    const auto model = glm::translate (glm::mat4 (1.0f), glm::vec3 (10.0f, 20.0f, 30.0f))
                     * glm::mat4 (glm::vec4 (2.0f, 0.0f, 0.0f, 0.0f), glm::vec4 (0.0f, 3.0f, 0.0f, 0.0f),
                                  glm::vec4 (0.0f, 0.0f, 4.0f, 0.0f), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
    globals.model.setMatrix (model);

    const VertexModifierGpuVertex vertex { { 1.0f, -2.0f, 0.5f }, { 0.25f, 0.75f } };

    expectNear (runOne (renderToUV, vertex, VertexModifierGpuAttribute::positionAndGroup), { 0.25f, 0.75f, 0.0f, -1.0f });
    expectNear (runOne (renderToUV, vertex, VertexModifierGpuAttribute::color),
                glm::vec4 (vertexModifierGpuHomogeneous (model, vertex.position), 1.0f));

    renderToUV.halfPixelFix.setValue (true);
    expectNear (runOne (renderToUV, vertex, VertexModifierGpuAttribute::positionAndGroup),
                { 0.25f + 0.5f / 1920.0f, 0.75f + 0.5f / 1080.0f, 0.0f, -1.0f }, 1.0e-6f);
}

TEST_F (PalvoSDKVertexModifierGpuTest, AHomogeneousModifierMovesPositionAndAxesAndMixesThemBelowFullIntensity)
{
    const VertexModifierGpuVertex vertex { { 1.0f, 2.0f, 3.0f }, {}, { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } };

    // A new modifier holds the identity and leaves the vertex as it is.
    HomogeneousVertexModifier identity;
    expectNear (runOne (identity, vertex, VertexModifierGpuAttribute::positionAndGroup), { 1.0f, 2.0f, 3.0f, -1.0f });
    expectNear (runOne (identity, vertex, VertexModifierGpuAttribute::normal), { 0.0f, 1.0f, 0.0f, 0.0f });

    // A projective matrix: w is not 1, so the position is divided.
    glm::mat4 m (1.0f);
    m[0] = { 0.0f, -1.0f, 0.0f, 0.5f };
    m[1] = { 2.0f, 0.0f, 0.0f, -1.0f };
    m[2] = { 0.0f, 0.0f, 3.0f, 2.0f };
    m[3] = { 0.0f, 0.0f, 0.0f, 1.0f };
    HomogeneousVertexModifier moving (m);

    const auto position = vertexModifierGpuHomogeneous (m, vertex.position);
    const auto normal = vertexModifierGpuDirection (m, vertex.normal);
    const auto tangent = vertexModifierGpuDirection (m, vertex.tangent);
    const auto bitangent = vertexModifierGpuDirection (m, glm::vec3 (1.0f, 2.0f, 3.0f));

    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::positionAndGroup), glm::vec4 (position, -1.0f));
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::normal), glm::vec4 (normal, 0.0f));
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::tangent), glm::vec4 (tangent, 0.0f));
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::bitangent), glm::vec4 (bitangent, 0.0f));
    // The axes are not renormalised.
    EXPECT_GT (glm::length (bitangent), 2.0f);

    // Intensity 0.5: halfway between the old and the new values, axes included; 0 changes nothing.
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::positionAndGroup, 0.5f),
                glm::vec4 (glm::mix (vertex.position, position, 0.5f), -1.0f));
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::normal, 0.5f), glm::vec4 (glm::mix (vertex.normal, normal, 0.5f), 0.0f));
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::bitangent, 0.5f),
                glm::vec4 (glm::mix (glm::vec3 (1.0f, 2.0f, 3.0f), bitangent, 0.5f), 0.0f));
    expectNear (runOne (moving, vertex, VertexModifierGpuAttribute::positionAndGroup, 0.0f), { 1.0f, 2.0f, 3.0f, -1.0f });
}

TEST_F (PalvoSDKVertexModifierGpuTest, ATransform2dModifierMovesXAndYThroughItsTransformAndKeepsZ)
{
    // The transform's snippet takes (x, y, 1) to (2x + 1, 3y, 0.5): the modifier divides by that w.
    VertexModifierGpuShift shift;
    Transform2dVertexModifier modifier (&shift);

    for (auto point : { glm::vec2 (0.0f, 0.0f), glm::vec2 (0.5f, 0.25f), glm::vec2 (-1.0f, 3.0f) })
    {
        SCOPED_TRACE (::testing::Message() << point.x << ", " << point.y);
        // The intensity is ignored.
        expectNear (runOne (modifier, { glm::vec3 (point, 4.5f) }, VertexModifierGpuAttribute::positionAndGroup, 0.25f),
                    { 4.0f * point.x + 2.0f, 6.0f * point.y, 4.5f, -1.0f });
    }
}

TEST_F (PalvoSDKVertexModifierGpuTest, ATransform2dModifierWithoutTransformIsRefusedWithAReport)
{
    Transform2dVertexModifier empty;
    probe->modifier.set (&empty, false);
    probe->instances.setValue (1);

    graphics::test::ReportCollector reports;
    EXPECT_FALSE (gpu->context->useProgram (probe.get(), nullptr, write.get(), nullptr, &globals));
    EXPECT_TRUE (reports.errors.joinIntoString ("\n").contains ("Null pointer Transform2dVertexModifier::transform"))
        << reports.errors.joinIntoString ("\n");
}

TEST_F (PalvoSDKVertexModifierGpuTest, InstanceModifiersStoreTheInstanceNumberAndPlaceEachInstanceByItsOwnRows)
{
    StoreInstanceIdVertexModifier store;
    const auto groups = run (store, { { 1.0f, 2.0f, 3.0f } }, VertexModifierGpuAttribute::positionAndGroup, 3);
    ASSERT_EQ (groups.size(), 3u);

    for (size_t i = 0; i < groups.size(); ++i)
        expectNear (groups[i], { 1.0f, 2.0f, 3.0f, (float) i });

    // Four rows per instance, a position being a row vector times them: instance 0 translates by
    // (1, 0, 0), instance 1 scales by 2 and translates by (0, 5, 0).
    const glm::vec4 rows[] =
    {
        { 1.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 1.0f },
        { 2.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 2.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 2.0f, 0.0f }, { 0.0f, 5.0f, 0.0f, 1.0f },
    };

    PlaceInstanceVertexModifier place;
    for (auto& row : rows)
        ASSERT_TRUE (place.matrices.append (row));

    ASSERT_EQ (place.matrices.getNumElements(), 8u);

    const VertexModifierGpuVertex vertex { { 1.0f, 2.0f, 3.0f }, {}, { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } };
    const auto positions = run (place, vertex, VertexModifierGpuAttribute::positionAndGroup, 2);
    ASSERT_EQ (positions.size(), 2u);
    expectNear (positions[0], { 2.0f, 2.0f, 3.0f, -1.0f });
    expectNear (positions[1], { 2.0f, 9.0f, 6.0f, -1.0f });

    // Directions are moved without the translation and without renormalisation.
    const auto normals = run (place, vertex, VertexModifierGpuAttribute::normal, 2);
    ASSERT_EQ (normals.size(), 2u);
    expectNear (normals[0], { 0.0f, 1.0f, 0.0f, 0.0f });
    expectNear (normals[1], { 0.0f, 2.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKVertexModifierGpuTest, RenderedPointsSampleOneOfTheirPointsAtRandomAndNeverTouchOrHit)
{
    auto cloud = test::makeTestObject<RenderedPointsGpuCloud> ("RenderedPointsGpuCloud");
    auto probe = test::makeTestObject<RenderedPointsGpuProbe> ("RenderedPointsGpuProbe");
    ASSERT_NE (cloud, nullptr);
    ASSERT_NE (probe, nullptr);

    // Eighteen floats a vertex, position first: vertex i sits at x = 10 i + 1.
    zek::Float32Buffer points;
    constexpr int numPoints = 4;

    for (int i = 0; i < numPoints; ++i)
        for (int component = 0; component < 18; ++component)
            ASSERT_TRUE (points.append (component == 0 ? 10.0f * (float) i + 1.0f : 0.5f));

    cloud->geometryBuffer.set (&points, false);
    probe->geometry.set (cloud.get(), false);
    constexpr int numSeeds = 16;
    constexpr float firstSeed = 0.375f;
    probe->seed.setValue (firstSeed);
    probe->instances.setValue (numSeeds);

    for (int numVertices : { 0, 1, numPoints })
    {
        SCOPED_TRACE (::testing::Message() << numVertices << " vertices");
        cloud->geometryBufferNumVertices.setValue (numVertices);
        const auto pixels = drawInstances (*probe, numSeeds);
        ASSERT_EQ (pixels.size(), (size_t) numSeeds);

        for (int i = 0; i < numSeeds; ++i)
        {
            const auto& pixel = pixels[(size_t) i];
            // No surface: no contact, no hit.
            EXPECT_EQ (pixel[2], 0.0f);
            EXPECT_EQ (pixel[3], 0.0f);

            if (numVertices == 0)
            {
                EXPECT_EQ (pixel[1], 0.0f) << "seed " << i;
                continue;
            }

            const int expected = numVertices == 1 ? 0 : renderedPointsGpuPick (firstSeed + (float) i, numVertices);
            ASSERT_GE (expected, 0);
            ASSERT_LT (expected, numVertices);
            EXPECT_EQ (pixel[1], 1.0f) << "seed " << i;
            EXPECT_EQ (pixel[0], 10.0f * (float) expected + 1.0f) << "seed " << i;
        }
    }
}

} // namespace
} // namespace palvo
