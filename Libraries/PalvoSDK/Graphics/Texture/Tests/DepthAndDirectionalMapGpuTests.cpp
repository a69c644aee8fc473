// The depth maps', directional maps' and 3D textures' snippets drawn on Mesa's llvmpipe (EGL
// surfaceless): a probe holds the map under test and writes what one of its functions answers.

#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler3dTexture.h"
#include "PalvoSDK/Graphics/Texture/Tests/SampledTextureGpuFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

//==============================================================================
// op 0: (isEmpty, normalized depth, depth, 0); 1: the position; 2: the normal from depth.
class DepthMapGpuProbeClass : public test::SampledTextureGpuProbeClassOf<DepthMapGpuProbeClass>
{
public:
    DepthMapGpuProbeClass()
        : SampledTextureGpuProbeClassOf (test::sampledTextureGpuProbeSource ("DepthMapGpuProbe", "DepthMap.pglsl", "DepthMap subject;", R"(
    if (op == 0) return DepthMapGpuProbeOutput(vec4(subject.isEmpty() ? 1.0 : 0.0, subject.computeNormalizedDepth(c), subject.computeDepth(c), 0.0));
    if (op == 1) return DepthMapGpuProbeOutput(vec4(subject.computePosition(c), 0.0));
    if (op == 2) return DepthMapGpuProbeOutput(vec4(subject.computeNormalFromDepth(c), 0.0));)")) {}
};

// The 3D texture at uvw = (x0, x1, x2).
class Texture3dGpuProbeClass : public test::SampledTextureGpuProbeClassOf<Texture3dGpuProbeClass>
{
public:
    Texture3dGpuProbeClass()
        : SampledTextureGpuProbeClassOf (test::sampledTextureGpuProbeSource ("Texture3dGpuProbe", "Texture3d.pglsl", "Texture3d subject;", R"(
    return Texture3dGpuProbeOutput(subject.compute(vec3(x0, x1, x2)));)")) {}
};

/** The probes of the depth maps and 3D textures. */
class PalvoSDKDepthMapGpuTest : public test::SampledTextureGpuFixture
{
protected:
    PalvoSDKDepthMapGpuTest()
        : SampledTextureGpuFixture ("DepthMapGpuTests", { zek::registerClass<DepthMapGpuProbeClass> ("DepthMapGpuProbe"),
                                                          zek::registerClass<Texture3dGpuProbeClass> ("Texture3dGpuProbe") }) {}

    void releaseGraphics() override
    {
        sampledDepth.reset();
        volume.reset();
    }

    /** A width x height depth target (one float, rows bottom first) whose texel (x, y) of rows
        counted from the top holds depth (x, y). */
    graphics::Pixel2dBuffer& makeDepthTarget (int width, int height, const std::function<float (int, int)>& depth)
    {
        const auto format = floatFormat (graphics::PixelColorSpace::grayScale, graphics::PixelFormat::bottomUp);
        auto& source = makeSource (format, width, height, [&] (int x, int row) { return glm::vec4 (depth (x, height - 1 - row)); });
        return makeTexture ({ &source });
    }

    std::unique_ptr<Sampler2dDepthMap> sampledDepth;
    std::unique_ptr<Sampler3dTexture> volume;
};

//==============================================================================
TEST_F (PalvoSDKDepthMapGpuTest, AnEmptyDepthMapIsEmptyAtDepthZeroFacingTheViewerThroughItsInverseProjection)
{
    auto empty = test::makeTestObject<EmptyDepthMap> ("EmptyDepthMap");
    ASSERT_NE (empty, nullptr);

    expectNear (evaluate ("DepthMapGpuProbe", *empty, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.6f, 1.0f }), { 1.0f, 0.0f, 0.0f, 0.0f });
    expectNear (evaluate ("DepthMapGpuProbe", *empty, 2, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.6f, 1.0f }), { 0.0f, 0.0f, 1.0f, 0.0f });
    expectNear (evaluate ("DepthMapGpuProbe", *empty, 1, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.6f, 1.0f }), { 0.3f, 0.6f, 0.0f, 0.0f });

    // The position is the inverse projection of (x, y, 0, 1) divided by its w (here a scale of 2 on
    // x and a w of 4: the row vector times the matrix, as the snippets multiply).
    glm::mat4 inverse (1.0f);
    inverse[0][0] = 2.0f;
    inverse[3][3] = 4.0f;
    empty->inverseProjectionMatrix.setMatrix (inverse);
    expectNear (evaluate ("DepthMapGpuProbe", *empty, 1, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 0.8f, 1.0f }), { 0.2f, 0.2f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKDepthMapGpuTest, ASampledDepthOfOneHalfIsNormalizedDepthZeroAndItsNormalComesFromItsNeighbours)
{
    sampledDepth = test::makeTestObject<Sampler2dDepthMap> ("Sampler2dDepthMap");
    ASSERT_NE (sampledDepth, nullptr);

    // 4 x 4 texels: the upper-left quarter holds 0.5, the lower-right 0.75, the others 0.25.
    auto& target = makeDepthTarget (4, 4, [] (int x, int y) { return x < 2 && y < 2 ? 0.5f : (x >= 2 && y >= 2 ? 0.75f : 0.25f); });
    sampledDepth->setPixelBuffer (&target);
    filterExactly (sampledDepth->sampler);
    EXPECT_EQ (sampledDepth->resolution.width.getValue(), 4);
    EXPECT_EQ (sampledDepth->resolution.height.getValue(), 4);

    // With identity matrices, 0.5 is the depth 0 and the position (x, y, 0); the rows are read bottom
    // first, so v = 0.125 is the top row.
    expectNear (evaluate ("DepthMapGpuProbe", *sampledDepth, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0.125f, 1.0f }), { 0.0f, 0.0f, 0.0f, 0.0f });
    expectNear (evaluate ("DepthMapGpuProbe", *sampledDepth, 1, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0.125f, 1.0f }), { 0.125f, 0.125f, 0.0f, 0.0f });
    expectNear (evaluate ("DepthMapGpuProbe", *sampledDepth, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.875f, 0.875f, 1.0f }), { 0.0f, 0.5f, 0.5f, 0.0f });
    expectNear (evaluate ("DepthMapGpuProbe", *sampledDepth, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.875f, 0.125f, 1.0f }), { 0.0f, -0.5f, -0.5f, 0.0f });

    // The coordinate is divided by its third component for the lookup.
    expectNear (evaluate ("DepthMapGpuProbe", *sampledDepth, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.75f, 1.75f, 2.0f }), { 0.0f, 0.5f, 0.5f, 0.0f });

    // Texel (1, 1) holds 0.5, its right neighbour 0.25 (depth -0.5), its lower one 0.25: the normal is
    // normalize(cross(pd, pr)) with pr = (0.25, 0, -0.5), pd = (0, 0.25, -0.5).
    const auto normal = glm::normalize (glm::cross (glm::vec3 (0.0f, 0.25f, -0.5f), glm::vec3 (0.25f, 0.0f, -0.5f)));
    expectNear (evaluate ("DepthMapGpuProbe", *sampledDepth, 2, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.375f, 0.375f, 1.0f }),
                { normal.x, normal.y, normal.z, 0.0f });

    // Without a buffer the sampler is detached and the resolution stays.
    sampledDepth->setPixelBuffer (nullptr);
    EXPECT_EQ (sampledDepth->getPixelBuffer(), nullptr);
    EXPECT_EQ (sampledDepth->resolution.width.getValue(), 4);
}

TEST_F (PalvoSDKDepthMapGpuTest, ASampled3dTextureReadsItsVolumeAtUvw)
{
    volume = test::makeTestObject<Sampler3dTexture> ("Sampler3dTexture");
    ASSERT_NE (volume, nullptr);

    // 2 x 2 x 2 texels, each holding its own (x, y, z) and an alpha of 0.5.
    auto& texels = makeVolume (2, 2, 2, [] (int x, int y, int z) { return glm::vec4 ((float) x, (float) y, (float) z, 0.5f); });
    volume->setPixelBuffer (&texels);
    filterExactly (volume->sampler);
    EXPECT_EQ (volume->getPixelBuffer(), &texels);

    struct Case { glm::vec3 uvw; glm::vec4 expected; };
    const Case cases[] = {
        { { 0.25f, 0.25f, 0.25f }, { 0.0f, 0.0f, 0.0f, 0.5f } },
        { { 0.75f, 0.25f, 0.75f }, { 1.0f, 0.0f, 1.0f, 0.5f } },
        { { 0.25f, 0.75f, 0.75f }, { 0.0f, 1.0f, 1.0f, 0.5f } },
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f } },   // filtered between all eight
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.uvw.x << " " << c.uvw.y << " " << c.uvw.z);
        expectNear (evaluate ("Texture3dGpuProbe", *volume, 0, { c.uvw.x, c.uvw.y, c.uvw.z }), c.expected);
    }

    volume->setPixelBuffer (nullptr);
    EXPECT_EQ (volume->getPixelBuffer(), nullptr);
}

} // namespace
} // namespace palvo
