// A shape layer in a 160 × 90 composition drawn through its default camera on llvmpipe (EGL
// surfaceless) and read back: the test circle of its generator, filled by an atomic renderer, lands
// where the composition's pixels put it, over the background.

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <cmath>

namespace palvo
{
namespace
{

using Pixel = std::array<juce::uint8, 4>;
// Draws a red test circle over a blue background through a whole composition and compares the
// picture read back from the GPU with a circle worked out on the CPU. SetUp builds the composition
// and initialises its frame buffer renderer, render() generates one picture and reads its pixels,
// and the test sorts those pixels by their distance from the ideal edge. TearDown has to release
// the frame buffer while the composition and the context of the base fixture still exist.
constexpr int width = 160, height = 90;

class PalvoSDKShapeLayerPixelGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        // The classes are registered before anything is made by class name, and TearDown
        // unregisters them last, after the composition has gone.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("ShapeLayerPixelGpuTests", test::shapeGeneratorTestRegistrations());
        ASSERT_NO_FATAL_FAILURE (LayerGpuTest::SetUp());
        compo.reset (make<Compo> ("Compo"));
        ASSERT_NE (compo, nullptr);
        compo->rasterizer.resolution.setSize (width, height);
        compo->background.red.setValue (0.0);
        compo->background.green.setValue (0.0);
        compo->background.blue.setValue (1.0);
        compo->background.alpha.setValue (1.0);
        compo->getFrameBufferRenderer().initialize (gpu->context.get(), compo.get(), "ShapeLayerPixel", false);
        compo->getFrameBufferRenderer().getGraphicsRenderer()->setStandardResources (resources.get());
    }

    void TearDown() override
    {
        // TearDown also runs when an assertion stopped SetUp early, and then there may be no
        // composition to release.
        if (compo != nullptr)
            compo->getFrameBufferRenderer().releaseFrameBuffer();

        compo.reset();
        LayerGpuTest::TearDown();
        classes.reset();
    }

    /** The compo's picture: generated once, its frame buffer's pixels, rows as stored. */
    std::vector<Pixel> render()
    {
        TextureGenerationResult result;
        EXPECT_TRUE (compo->generate (result));
        return readPixels (compo->getFrameBufferRenderer());
    }

    static bool near (const Pixel& actual, const Pixel& expected)
    {
        // A channel may miss by one step, so 254 passes for 255 and 253 does not; alpha is
        // compared as well.
        for (size_t i = 0; i < 4; ++i)
            if (std::abs ((int) actual[i] - (int) expected[i]) > 1)
                return false;

        return true;
    }

    template <class T>
    static T* make (const juce::String& className)     { return layertest::makeLayerTestObject<T> (className); }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<Compo> compo;
};

TEST_F (PalvoSDKShapeLayerPixelGpuTest, TheCircleOfItsGeneratorFillsItsPixelsOverTheBackground)
{
    // A red circle of radius 0.25 at the centre: 0.25 of the width, 40 pixels, around (80, 45).
    auto* layer = make<ShapeLayer> ("ShapeLayer");
    auto* circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto* renderer = make<ShaderBasedShapeRenderer> ("ShapeTestFillRenderer");
    ASSERT_NE (layer, nullptr);
    ASSERT_NE (circle, nullptr);
    ASSERT_NE (renderer, nullptr);
    test::setTestCircle (*circle, { 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
    layer->setGenerator (circle);
    layer->setRenderer (renderer);
    compo->layers.append (layer, true);

    const auto pixels = render();
    // The loops below index up to width * height - 1, so a picture of another size has to stop the
    // test here.
    ASSERT_EQ (pixels.size(), (size_t) (width * height));
    const Pixel red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 };
    int inside = 0, outside = 0;

    for (int row = 0; row < height; ++row)
    {
        for (int x = 0; x < width; ++x)
        {
            // Signed distance in pixels from the pixel's centre to the edge, negative inside: (80,
            // 45) gives 0.71 - 40 = -39.29, and (0, 0) gives 91.1 - 40 = 51.1. Pixels within 1 of
            // the edge fall in neither branch, as their colour may be a blend. The circle is
            // centred vertically, so the order of the stored rows does not matter.
            const auto distance = std::hypot (x + 0.5 - 80.0, row + 0.5 - 45.0) - 40.0;
            const auto& pixel = pixels[(size_t) (row * width + x)];

            if (distance < -1.0)
            {
                EXPECT_TRUE (near (pixel, red)) << "inside at " << x << ", " << row << ": " << (int) pixel[0] << " " << (int) pixel[2];
                ++inside;
            }
            else if (distance > 1.0)
            {
                EXPECT_TRUE (near (pixel, blue)) << "outside at " << x << ", " << row << ": " << (int) pixel[0] << " " << (int) pixel[2];
                ++outside;
            }
        }
    }

    // The counts show that both branches really ran. A disc of radius 39 covers about 4778 pixels,
    // and about 9119 of the 14400 lie beyond radius 41, so both limits leave some room.
    EXPECT_GT (inside, 4500);
    EXPECT_GT (outside, 8000);
}

} // namespace
} // namespace palvo
