// The mouse-cross post-processor's own pass on Mesa's llvmpipe (EGL surfaceless): the picture of a
// 1920 x 1080 processor compo comes back from its frame buffer with the green frame and cross at the
// pointer, and a post-processor without a context passes its input on.

#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"

namespace palvo
{
namespace
{

/** The mouse cross with its frame buffer in view. The picture's y runs down from its top edge, as
    `mousePosition` does; the frame buffer's rows are read bottom first. */
class MouseCrossGpuProcessor : public MouseCrossVideoPostProcessor
{
public:
    FrameBufferRenderer& getFrameBufferRenderer()       { return renderer; }
};

/** A rasterizer whose canvas answers the size it is given, fractions included. */
class MouseCrossSizedRasterizer : public ContentMapVideoRasterizer
{
public:
    glm::vec2 getResolution() const override    { return size; }
    glm::vec2 size;
};

class PalvoSDKMouseCrossGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        compo.reset (make<ProcessorCompo> ("ProcessorCompo"));
        ASSERT_NE (compo, nullptr);
        processor = new MouseCrossGpuProcessor();
        compo->customPostProcessor.set (processor, false);
        compo->rasterizer.resolution.setSize (width, height);
    }

    void TearDown() override
    {
        compo.reset();

        if (service != nullptr)
            service->graphicsContext.release();

        LayerGpuTest::TearDown();
    }

    /** Lends the test's context to a current rendering service, as the engine's would be. */
    void provideContext()
    {
        makeRenderingServiceCurrent();
        service->graphicsContext.set (gpu->context.get(), false);
    }

    static bool isGreen (const std::array<juce::uint8, 4>& p)  { return p[0] < 128 && p[1] > 200 && p[2] < 60; }
    static bool isBlue (const std::array<juce::uint8, 4>& p)   { return p[0] < 30 && p[1] < 30 && p[2] > 200; }

    static constexpr int width = 1920, height = 1080;
    std::unique_ptr<ProcessorCompo> compo;
    MouseCrossGpuProcessor* processor = nullptr;
    UniformTexture input { 0.0, 0.0, 1.0, 1.0 };
};

TEST_F (PalvoSDKMouseCrossGpuTest, ThePassShowsThePictureWithTheFrameAndTheCrossAtThePointer)
{
    provideContext();
    compo->mousePosition.setVector ({ 0.5f, 0.5f });

    auto* result = processor->process (compo->rasterizer, &input, nullptr);
    ASSERT_NE (result, nullptr);
    EXPECT_NE (result, &input);
    EXPECT_EQ (processor->getFrameBufferRenderer().getResolution(), glm::ivec2 (width, height));

    const auto pixels = readPixels (processor->getFrameBufferRenderer());
    ASSERT_EQ (pixels.size(), (size_t) (width * height));
    const auto at = [&] (int x, int y) { return pixels[(size_t) ((height - 1 - y) * width + x)]; };

    // The lines through the pointer's pixel (960, 540) and the frame on the border pixels; the
    // picture everywhere else.
    int wrong = 0;

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const bool onLine = x == 960 || y == 540 || x == 0 || y == 0 || x == width - 1 || y == height - 1;

            // Where the cyan mark may land, and the frame's corners, where one side ends and the next
            // begins: whether line ends are lit is the rasterizer's rule.
            if ((x == 960 && y == 540) || ((x == 0 || x == width - 1) && (y == 0 || y == height - 1)))
                continue;

            if (onLine ? ! isGreen (at (x, y)) : ! isBlue (at (x, y)))
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << (int) at (x, y)[0] << " "
                                  << (int) at (x, y)[1] << " " << (int) at (x, y)[2] << (onLine ? ", not green" : ", not blue");
        }
    }

    EXPECT_EQ (wrong, 0);
}

TEST_F (PalvoSDKMouseCrossGpuTest, APointerRightOfThePictureLeavesTheFrameAndTheHorizontalLine)
{
    provideContext();
    compo->mousePosition.setVector ({ 1.2f, 0.25f });
    ASSERT_NE (processor->process (compo->rasterizer, &input, nullptr), nullptr);

    const auto pixels = readPixels (processor->getFrameBufferRenderer());
    ASSERT_EQ (pixels.size(), (size_t) (width * height));
    const auto at = [&] (int x, int y) { return pixels[(size_t) ((height - 1 - y) * width + x)]; };

    EXPECT_TRUE (isGreen (at (700, 270))) << "the horizontal line at 270.5";
    EXPECT_TRUE (isGreen (at (0, 500)) && isGreen (at (width - 1, 500)) && isGreen (at (900, 0)) && isGreen (at (900, height - 1)));

    for (int x = 1; x < width - 1; ++x)
        if (! isBlue (at (x, 800)))
        {
            ADD_FAILURE() << "no vertical line expected, pixel (" << x << ", 800) is not blue";
            break;
        }
}

TEST_F (PalvoSDKMouseCrossGpuTest, WithoutContextOrPixelsThePictureGoesOnUnchanged)
{
    // No rendering service: no context, every call.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ (processor->process (compo->rasterizer, &input, nullptr), &input);

    // Once a context shows up the pass runs; a canvas less than a pixel high does not.
    provideContext();
    EXPECT_NE (processor->process (compo->rasterizer, &input, nullptr), &input);

    MouseCrossSizedRasterizer flat;
    flat.size = { 1920.0f, 0.9f };
    EXPECT_EQ (processor->process (flat, &input, nullptr), &input);
    flat.size = { 64.0f, 1.0f };
    EXPECT_NE (processor->process (flat, &input, nullptr), &input);
}

} // namespace
} // namespace palvo
