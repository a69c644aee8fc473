// The pixelized texture drawn over whole frame buffers on Mesa's llvmpipe (EGL surfaceless) and read
// back: a UV texture as input shows at which texture coordinate each pixel was read, so flat blocks,
// grey edges and the input itself can be told apart by colour.

#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"

#include <cmath>

namespace palvo
{
namespace
{

class PalvoSDKPixelizedTextureFrameGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        input.reset (make<UVTexture> ("UVTexture"));
        pixelized.reset (make<PixelizedTexture> ("PixelizedTexture"));
        ASSERT_TRUE (input != nullptr && pixelized != nullptr);
        pixelized->setTexture (input.get(), DecoratorTexture::ImportHelpers::no);
        pixelized->resolution.width.setValue (4);
        pixelized->resolution.height.setValue (4);
    }

    void TearDown() override
    {
        pixelized.reset();
        input.reset();
        LayerGpuTest::TearDown();
    }

    /** The pixelized texture over a size x size target; its pixels, rows as stored. */
    std::vector<std::array<juce::uint8, 4>> drawPixelized (int size)
    {
        makeTarget (size);

        if (! beginPass (glm::vec4 (0.0f)))
            return {};

        target->getGraphicsRenderer()->renderTexture (pixelized.get(), 1.0);
        target->endRendering (1);
        return readPixels();
    }

    /** The byte of a colour component. */
    static int pixelizedByte (float value)     { return (int) std::lround (value * 255.0f); }

    std::unique_ptr<UVTexture> input;
    std::unique_ptr<PixelizedTexture> pixelized;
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
