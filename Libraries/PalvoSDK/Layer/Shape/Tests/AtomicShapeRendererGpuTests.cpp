// Atomic shape renderers on llvmpipe (EGL surfaceless), read back: a new shape layer's default
// renderer fills a disc with an edge smoothed over about a pixel, and a renderer's draw area limits
// what it draws to its pixel rectangle.

#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeRendererTestClasses.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{
namespace
{

using RendererPixel = std::array<juce::uint8, 4>;

class PalvoSDKAtomicShapeRendererGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        // The test classes are registered before the base set-up and released after the base
        // tear-down, so they exist for as long as the base fixture is in use.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("AtomicShapeRendererGpuTests", test::shapeRendererTestRegistrations());
        ASSERT_NO_FATAL_FAILURE (LayerGpuTest::SetUp());
    }

    void TearDown() override
    {
        LayerGpuTest::TearDown();
        classes.reset();
    }

    /** A generator of a red test circle. */
    ShaderBasedShapeGenerator* makeCircle (glm::vec2 centre, double radius)
    {
        auto* circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
        EXPECT_NE (circle, nullptr);

        // EXPECT_NE records a failure but does not return, so the null check is still needed
        // before the circle is dereferenced.
        if (circle != nullptr)
            test::setTestCircle (*circle, centre, radius, { 1.0f, 0.0f, 0.0f, 1.0f });

        return circle;
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    CompoVideoRasterizer rasterizer;
};

TEST_F (PalvoSDKAtomicShapeRendererGpuTest, ADiscOfAQuarterOn512PixelsIsRedInsideClearOutsideAndSmoothOverAPixel)
{
    // At 512 pixels the centre (0.5, 0.5) lies at 256 and the radius 0.25 is 128 pixels, the two
    // numbers used in the distance below.
    constexpr int size = 512;
    std::unique_ptr<ShapeLayer> layer (make<ShapeLayer> ("ShapeLayer"));
    ASSERT_NE (layer, nullptr);
    ASSERT_NE (layer->getRenderer(), nullptr) << "the layer's own default renderer draws";
    layer->setGenerator (makeCircle ({ 0.5f, 0.5f }, 0.25));

    makeTarget (size);
    ASSERT_TRUE (beginPass (glm::vec4 (0.0f)));
    CompoLayerInterpreter twoDimensional (&rasterizer, nullptr, true);
    renderLayer (twoDimensional, *target->getGraphicsRenderer(), *layer);
    target->endRendering (1);
    const auto pixels = readPixels();
    ASSERT_EQ (pixels.size(), (size_t) (size * size));

    // 128 pixels around the centre (symmetric: the stored row order does not matter here).
    int inside = 0, outside = 0, ramp = 0, wrong = 0;
    std::string firstWrong;

    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Signed distance in pixels from the pixel's centre to the circle, negative inside.
            // Pixel (383, 256) gives about -0.499 and falls in the edge band; its right neighbour
            // gives about 0.501 and must be clear.
            const auto d = std::hypot (x + 0.5 - 256.0, y + 0.5 - 256.0) - 128.0;
            const auto& p = pixels[(size_t) (y * size + x)];
            // The expected edge is a smooth step over one pixel: t falls from 1 at d = -0.5 to 0
            // at d = 0.5. For d = 0.25, t is 0.25 and the coverage 0.15625, so an alpha of about
            // 40 is expected, give or take 4.
            const auto t = juce::jlimit (0.0, 1.0, 0.5 - d);
            const auto coverage = t * t * (3.0 - 2.0 * t);
            bool ok;

            if (d < -0.5)
            {
                ok = p == RendererPixel { 255, 0, 0, 255 };
                ++inside;
            }
            else if (d > 0.5)
            {
                ok = p == RendererPixel { 0, 0, 0, 0 };
                ++outside;
            }
            else
            {
                // Over a clear target the stored red is the alpha: both follow the coverage.
                ok = std::abs ((int) p[3] - (int) std::lround (coverage * 255.0)) <= 4 && std::abs ((int) p[0] - (int) p[3]) <= 2
                     && p[1] == 0 && p[2] == 0;
                // Counts partly covered pixels alone: a hard edge could stay within the tolerance
                // at the ends of the band, but would leave this count near zero.
                ramp += p[3] > 0 && p[3] < 255 ? 1 : 0;
            }

            // The increment runs for each wrong pixel, because it is evaluated whenever ok is
            // false; the text is kept for the first one.
            if (! ok && wrong++ == 0)
                firstWrong = std::to_string (x) + ", " + std::to_string (y) + " at " + std::to_string (d) + ": "
                           + std::to_string (p[0]) + " " + std::to_string (p[3]);
        }
    }

    EXPECT_EQ (wrong, 0) << "first: " << firstWrong;
    // The bounds guard against a loop that tests next to nothing. The inner disc of radius 127.5
    // holds about 51000 pixels, and about 210000 lie beyond radius 128.5. The band holds about
    // 804, of which some round to 0 or 255, hence the lower bound of 600.
    EXPECT_GT (inside, 50000);
    EXPECT_GT (outside, 200000);
    EXPECT_GT (ramp, 600) << "the whole edge, about 2 pi 128 pixels within half a pixel of it, is smoothed";
}

TEST_F (PalvoSDKAtomicShapeRendererGpuTest, ADrawAreaLimitsTheShapeToItsPixelRectangleGrownByItsMargin)
{
    constexpr int size = 32;
    // With radius 2 the circle covers the whole target, whose corners are about 0.71 from the
    // centre, so a clear pixel can come from the draw area alone.
    std::unique_ptr<ShaderBasedShapeGenerator> circle (makeCircle ({ 0.5f, 0.5f }, 2.0));
    std::unique_ptr<test::ShapeTestDefaultRenderer> renderer (make<test::ShapeTestDefaultRenderer> (pluginClassNames::defaultShapeRenderer));
    ASSERT_TRUE (circle != nullptr && renderer != nullptr);
    makeTarget (size);

    // From (8, 4), 12 x 8 pixels, y down from the top; then grown by 2 pixels on every side.
    const auto area = glm::translate (glm::mat4 (1.0f), { 8.0f, 4.0f, 0.0f }) * glm::scale (glm::mat4 (1.0f), { 12.0f, 8.0f, 1.0f });
    struct Case { glm::mat4 area; int left, top, right, bottom; };

    // The unit square maps to x from 8 to 8 + 12 = 20 and y from 4 to 4 + 8 = 12; a margin of 2
    // gives 6 to 22 and 2 to 14. The all-zero matrix is the case without limit: the full target is
    // expected to be red.
    for (const auto& c : { Case { area, 8, 4, 20, 12 }, Case { expandPlacementByMargin (area, 2.0f), 6, 2, 22, 14 },
                           Case { glm::mat4 (0.0f), 0, 0, size, size } })
    {
        SCOPED_TRACE (std::to_string (c.left) + ", " + std::to_string (c.top) + " to " + std::to_string (c.right) + ", " + std::to_string (c.bottom));
        renderer->area = c.area;
        auto* list = circle->getOutputList ({ (float) size, (float) size }, false);
        ASSERT_NE (list, nullptr);
        // Each case starts from a cleared target, so pixels drawn by the previous case cannot hide
        // a missing one.
        ASSERT_TRUE (beginPass (glm::vec4 (0.0f)));
        renderer->render (*target->getGraphicsRenderer(), *list, glm::mat4 (1.0f), 1.0);
        target->endRendering (1);
        const auto pixels = readPixels();
        ASSERT_EQ (pixels.size(), (size_t) (size * size));
        int wrong = 0;

        for (int row = 0; row < size; ++row)
        {
            // The rows read back run from the bottom up while the areas count y from the top: row
            // 0 is y = 31. Unlike the disc, these rectangles are not symmetric, so the flip
            // matters.
            const auto y = size - 1 - row;

            for (int x = 0; x < size; ++x)
            {
                const bool in = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                const auto expected = in ? RendererPixel { 255, 0, 0, 255 } : RendererPixel { 0, 0, 0, 0 };

                // As above, the increment counts each wrong pixel while the message is given for
                // the first one, which keeps a failure readable.
                if (pixels[(size_t) (row * size + x)] != expected && wrong++ == 0)
                    ADD_FAILURE() << "at " << x << ", " << y << (in ? ": not drawn" : ": drawn");
            }
        }

        EXPECT_EQ (wrong, 0);
    }
}

} // namespace
} // namespace palvo
