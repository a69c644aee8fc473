// The pixelized texture drawn on Mesa's llvmpipe (EGL surfaceless), through the texture probe and
// over whole frame buffers read back: a UV texture as input shows which texture coordinate each
// answer was read at, so the flat pixels, the grey edges and their fading can be read off the colour.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/Tests/TextureGpuProbe.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"

#include <cmath>

namespace palvo
{
namespace
{

/** A UV texture seen through a 4 x 4 pixelized texture, made by name. */
struct PixelizedFourByFour
{
    bool make()
    {
        input = test::makeTestObject<UVTexture> ("UVTexture");
        pixelized = test::makeTestObject<PixelizedTexture> ("PixelizedTexture");

        if (input == nullptr || pixelized == nullptr)
            return false;

        pixelized->setTexture (input.get(), DecoratorTexture::ImportHelpers::no);
        pixelized->resolution.width.setValue (4);
        pixelized->resolution.height.setValue (4);
        return true;
    }

    void reset()
    {
        pixelized.reset();
        input.reset();
    }

    std::unique_ptr<UVTexture> input;
    std::unique_ptr<PixelizedTexture> pixelized;
};

class PalvoSDKPixelizedTextureGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    PalvoSDKPixelizedTextureGpuTest() : ShaderIncludeGpuFixture ("PixelizedTextureGpuTests", { test::textureGpuProbeRegistration() }) {}

    void SetUp() override
    {
        ShaderIncludeGpuFixture::SetUp();
        ASSERT_TRUE (subject.make());
        pixelized = subject.pixelized.get();
    }

    void TearDown() override
    {
        subject.reset();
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
        stage->texture.set (pixelized, false);
        const auto d = 1.0f / screenPixels;
        return run ("TextureGpuProbe", 0, { d, 0.0f, 0.0f, 0.0f, d, 0.0f, u, v, 1.0f });
    }

    PixelizedFourByFour subject;
    PixelizedTexture* pixelized = nullptr;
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

//==============================================================================
// The same texture over whole frame buffers, read back.

class PalvoSDKPixelizedTextureFrameGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        ASSERT_TRUE (subject.make());
        pixelized = subject.pixelized.get();
    }

    void TearDown() override
    {
        subject.reset();
        LayerGpuTest::TearDown();
    }

    /** The pixelized texture over a size x size target; its pixels, rows as stored. */
    std::vector<std::array<juce::uint8, 4>> drawPixelized (int size)
    {
        makeTarget (size);

        if (! beginPass (glm::vec4 (0.0f)))
            return {};

        target->getGraphicsRenderer()->renderTexture (pixelized, 1.0);
        target->endRendering (1);
        return readPixels();
    }

    /** The byte of a colour component. */
    static int pixelizedByte (float value)     { return (int) std::lround (value * 255.0f); }

    PixelizedFourByFour subject;
    PixelizedTexture* pixelized = nullptr;
};

TEST_F (PalvoSDKPixelizedTextureFrameGpuTest, FourByFourSeenLargeShowsFlatBlocksWithFullGreyEdges)
{
    // At 400 pixels the block edges fall on screen-pixel borders, so whether the pixel beside one
    // counts as straddling it is decided by rounding; at 409 (102.25 pixels a block) every inner edge
    // runs through a column and a row of screen pixels, which must be the grey ones. The outer
    // border counts as an edge too.
    // Either way 100 or more screen pixels per texture pixel clamp the edge opacity, (100 - 1) / 49,
    // to 1: full grey.
    const int grey = pixelizedByte (0.3f);
    const auto isGrey = [grey] (const std::array<juce::uint8, 4>& p)
    { return std::abs (p[0] - grey) <= 1 && std::abs (p[1] - grey) <= 1 && std::abs (p[2] - grey) <= 1 && p[3] >= 254; };
    const auto centre = [] (int block) { return pixelizedByte ((block + 0.5f) / 4.0f); };

    for (const int size : { 400, 409 })
    {
        SCOPED_TRACE (size);
        const auto pixels = drawPixelized (size);
        ASSERT_EQ (pixels.size(), (size_t) (size * size));
        // Texture v runs down the picture; the frame buffer's rows are read bottom first.
        const auto at = [&] (int x, int y) { return pixels[(size_t) ((size - 1 - y) * size + x)]; };
        const float block = (float) size / 4.0f;
        const auto nearEdge = [&] (int c)
        {
            for (int edge = 0; edge <= 4; ++edge)
                if (std::abs (c - (int) std::floor (block * (float) edge)) <= 1)
                    return true;
            return false;
        };

        int wrong = 0;
        int greyPixels = 0;

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const auto p = at (x, y);
                const bool flat = std::abs (p[0] - centre ((int) ((float) x / block))) <= 1
                               && std::abs (p[1] - centre ((int) ((float) y / block))) <= 1 && p[2] >= 254 && p[3] >= 254;
                const bool edgeAllowed = nearEdge (x) || nearEdge (y);

                if (isGrey (p))
                    ++greyPixels;

                if (! (flat || (edgeAllowed && isGrey (p))))
                    if (++wrong <= 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << (int) p[0] << " " << (int) p[1] << " " << (int) p[2];

            }

        EXPECT_EQ (wrong, 0);
        EXPECT_GT (greyPixels, 0);

        if (size == 409)
        {
            for (int edge = 1; edge < 4; ++edge)
            {
                SCOPED_TRACE (edge);
                const int c = (int) std::floor (block * (float) edge);
                EXPECT_TRUE (isGrey (at (c, 50)) && isGrey (at (c, 300)) && isGrey (at (50, c)) && isGrey (at (300, c)));
                EXPECT_FALSE (isGrey (at (c - 1, 50)) || isGrey (at (c + 1, 50)) || isGrey (at (50, c - 1)) || isGrey (at (50, c + 1)));
            }
        }
    }

    // Without edges the blocks are flat right up to their borders.
    pixelized->displayPixelEdges.setValue (false);
    const auto flat = drawPixelized (400);
    ASSERT_EQ (flat.size(), (size_t) (400 * 400));

    for (int x : { 99, 100, 199, 200, 299, 300 })
    {
        SCOPED_TRACE (x);
        EXPECT_NEAR (flat[(size_t) (50 * 400 + x)][0], centre (x / 100), 1);
        EXPECT_NEAR (flat[(size_t) (x * 400 + 50)][1], centre (3 - x / 100), 1);
    }
}

TEST_F (PalvoSDKPixelizedTextureFrameGpuTest, ZoomedOutTheEdgesSettingChoosesBetweenTheInputAndFlatPixels)
{
    // Four by four at four screen pixels: one screen pixel per texture pixel, so no edges yet and
    // each pixel is its own centre.
    {
        const auto pixels = drawPixelized (4);
        ASSERT_EQ (pixels.size(), 16u);

        for (int x = 0; x < 4; ++x)
        {
            EXPECT_NEAR (pixels[(size_t) (1 * 4 + x)][0], pixelizedByte ((x + 0.5f) / 4.0f), 1) << x;
            EXPECT_NEAR (pixels[(size_t) (1 * 4 + x)][1], pixelizedByte (2.5f / 4.0f), 1) << x;
        }
    }

    // At two by two a screen pixel covers two texture pixels: with edges shown, the input itself
    // (read at the screen pixel's centre, 0.25 and 0.75); without, the flat texture pixel (the
    // centre of the texture pixel under it, 0.375 and 0.875).
    struct Case { bool edges; float first, second; };

    for (const auto& c : { Case { true, 0.25f, 0.75f }, Case { false, 0.375f, 0.875f } })
    {
        SCOPED_TRACE (c.edges ? "edges shown" : "no edges");
        pixelized->displayPixelEdges.setValue (c.edges);
        const auto pixels = drawPixelized (2);
        ASSERT_EQ (pixels.size(), 4u);
        // Rows bottom first: the bottom row has the larger v.
        EXPECT_NEAR (pixels[0][0], pixelizedByte (c.first), 1);
        EXPECT_NEAR (pixels[1][0], pixelizedByte (c.second), 1);
        EXPECT_NEAR (pixels[0][1], pixelizedByte (c.second), 1);
        EXPECT_NEAR (pixels[2][1], pixelizedByte (c.first), 1);
        EXPECT_NEAR (pixels[0][2], 255, 1);
    }
}

} // namespace
} // namespace palvo
