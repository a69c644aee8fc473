// The pixelized texture drawn on Mesa's llvmpipe (EGL surfaceless) through the texture probe: a UV
// texture as input shows which texture coordinate each answer was read at, so the flat pixels,
// the grey edges and their fading can be read off the colour.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/Tests/TextureGpuProbe.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"

namespace palvo
{
namespace
{

class PalvoSDKPixelizedTextureGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    PalvoSDKPixelizedTextureGpuTest() : ShaderIncludeGpuFixture ("PixelizedTextureGpuTests", { test::textureGpuProbeRegistration() }) {}

    void SetUp() override
    {
        ShaderIncludeGpuFixture::SetUp();
        input = test::makeTestObject<UVTexture> ("UVTexture");
        pixelized = test::makeTestObject<PixelizedTexture> ("PixelizedTexture");
        ASSERT_TRUE (input != nullptr && pixelized != nullptr);
        pixelized->setTexture (input.get(), DecoratorTexture::ImportHelpers::no);
        pixelized->resolution.width.setValue (4);
        pixelized->resolution.height.setValue (4);
    }

    void TearDown() override
    {
        pixelized.reset();
        input.reset();
        ShaderIncludeGpuFixture::TearDown();
    }

    /** What the pixelized texture answers at (u, v) with one screen pixel spanning 1 / screenPixels of
        the texture on both axes. */
    std::optional<test::ShaderIncludeGpuPixel> at (float u, float v, float screenPixels)
    {
        auto* stage = dynamic_cast<test::TextureGpuProbe*> (&probe ("TextureGpuProbe"));
        EXPECT_NE (stage, nullptr);
        if (stage == nullptr)
            return {};
        stage->texture.set (pixelized.get(), false);
        const auto d = 1.0f / screenPixels;
        return run ("TextureGpuProbe", 0, { d, 0.0f, 0.0f, 0.0f, d, 0.0f, u, v, 1.0f });
    }

    std::unique_ptr<UVTexture> input;
    std::unique_ptr<PixelizedTexture> pixelized;
};

TEST_F (PalvoSDKPixelizedTextureGpuTest, PixelsAreFlatAndTheirEdgesGreyInProportionToTheZoom)
{
    // The centre of texture pixel (1, 1) is (0.375, 0.375); the UV input answers (u, v, 1, 1).
    const glm::vec4 centre { 0.375f, 0.375f, 1.0f, 1.0f };
    // Just right of the edge between pixel columns 0 and 1: a screen pixel there straddles it.
    const float onEdge = 0.2505f;

    struct Case { const char* what; float u, screenPixels; bool edges; glm::vec4 expected; };
    const float partial = (10.0f - 1.0f) / 49.0f;
    const Case cases[] =
    {
        { "inside a pixel at 400 screen pixels: its centre's colour", 0.3f, 400.0f, true, centre },
        { "on an edge at 400 screen pixels: full grey", onEdge, 400.0f, true, { 0.3f, 0.3f, 0.3f, 1.0f } },
        { "on an edge without edges shown: the centre's colour", onEdge, 400.0f, false, centre },
        { "on an edge at 40 screen pixels: 9/49 of the way to grey", onEdge, 40.0f, true,
          { 0.3f * partial + 0.375f * (1.0f - partial), 0.3f * partial + 0.375f * (1.0f - partial), 0.3f * partial + (1.0f - partial), 1.0f } },
        { "one screen pixel per texture pixel: no edge yet", onEdge, 4.0f, true, centre },
        { "zoomed out with edges shown: the input itself", 0.3f, 2.0f, true, { 0.3f, 0.3f, 1.0f, 1.0f } },
        { "zoomed out without edges: still the flat pixel", 0.3f, 2.0f, false, centre },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pixelized->displayPixelEdges.setValue (c.edges);
        expectNear (at (c.u, 0.3f, c.screenPixels), c.expected, 1.0e-4f);
    }
}

} // namespace
} // namespace palvo
