// A video projector lighting the stage on llvmpipe (EGL surfaceless): its compo's picture, through the
// pipeline renderer, thrown through its optics onto a surface in simulation (without a pipeline
// renderer the stage gives it the white texture), nothing outside its frustum, and its depth pass.

#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/TestVideoProjectorLight.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

constexpr float projectorGpuPi = 3.14159265f;

class PalvoSDKVideoProjectorGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        // The surfaces generate their geometry on the rendering service's context (lent to it).
        service->graphicsContext.set (gpu->context.get(), false);

        pipeline.reset (make<Pipeline> ("Pipeline"));
        ASSERT_NE (pipeline, nullptr);

        // The projector at the origin looking down -z.
        projector = make<VideoProjector> ("VideoProjector");
        ASSERT_NE (projector, nullptr);
        projector->processor.rasterizer.resolution.setSize (64, 36);
        pipeline->stage.elements.append (projector, true);

        // A 4 x 4 m surface 3 m ahead, facing the lens.
        surface = make<Surface> ("Surface");
        ASSERT_NE (surface, nullptr);
        auto* plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        ASSERT_NE (plane, nullptr);
        plane->size.setSize (4.0, 4.0);
        surface->geometry.set (plane, true);
        auto* placed = dynamic_cast<PositionOrientation3dPlacement*> (surface->placement.get());
        ASSERT_NE (placed, nullptr);
        placed->position.setComponents (0.0, 0.0, -3.0);
        placed->orientation.setAngles ({ projectorGpuPi / 2.0f, 0.0f, 0.0f });
        pipeline->stage.elements.append (surface, true);
        // The stage is not loaded here: its elements get the matrices the root would write (it
        // stands without placement).
        for (StageElement* element : { (StageElement*) surface, (StageElement*) projector })
            element->worldMatrix.setMatrix (element->getPlacementMatrix());

        projector->optics.updateAspectRatioFromCanvas();
        // As the projector's preload would: the depth pass on the context.
        projector->depthRenderer.initialize (gpu->context.get(), projector, "Projector Depth", false);
        projector->depthRenderer.getGraphicsRenderer()->setStandardResources (resources.get());
    }

    void TearDown() override
    {
        if (projector != nullptr)
            projector->depthRenderer.releaseFrameBuffer();

        pipeline.reset();

        if (service != nullptr)
            service->graphicsContext.release();

        LayerGpuTest::TearDown();
    }

    /** The stage drawn in simulation on a size × size target cleared to transparent, seen from the
        origin down -z through a 90° lens. */
    std::vector<std::array<juce::uint8, 4>> drawStage (int size, PipelineRenderer* pipelineRenderer = nullptr)
    {
        makeTarget (size);

        if (! beginPass (glm::vec4 (0.0f)))
            return {};

        auto& renderer = *target->getGraphicsRenderer();
        const auto projection = Frustum::getClipToTextureMatrix() * glm::perspective (projectorGpuPi / 2.0f, 1.0f, 0.1f, 100.0f);
        renderer.setCamera (projection, glm::mat4 (1.0f), nullptr);

        StageRenderingOptions options;
        options.renderingMode.setValue (StageRenderingMode::simulation);
        renderStage (pipeline->stage, renderer, options, pipelineRenderer, false, false);
        target->endRendering (1);
        return readPixels();
    }

    const enginetest::ScopedTestClasses lightClasses { "VideoProjectorGpuTests", test::testVideoProjectorLightRegistrations() };
    std::unique_ptr<Pipeline> pipeline;
    VideoProjector* projector = nullptr;
    Surface* surface = nullptr;
};

/** The root of a pipeline whose pictures are green: their frame buffers are cleared to it. */
class ProjectorGpuGreenLayer : public layertest::TestLayer
{
public:
    glm::vec4 getBackgroundColor() override     { return { 0.0f, 1.0f, 0.0f, 1.0f }; }
};

/** The pixel at column x and row y counted from the top, of a size × size picture stored bottom row first. */
std::array<juce::uint8, 4> projectorGpuPixelAt (const std::vector<std::array<juce::uint8, 4>>& pixels, int size, int x, int y)
{
    return pixels[(size_t) ((size - 1 - y) * size + x)];
}

TEST_F (PalvoSDKVideoProjectorGpuTest, TheProjectorLightsTheSurfaceInsideItsFrustumOnly)
{
    ASSERT_NE (surface->renderer.get(), nullptr) << "the lit test renderer stands in for the surfaces' default one";
    ASSERT_NE (projector->getDepthMap(), nullptr) << "the depth pass ran";

    // Seen through a 90° lens from the lens of the projector, the surface (4 m wide at 3 m) spans
    // the middle two thirds of the picture, and the projected image (1.5 m by 0.84 m at a throw
    // ratio of 2) the middle quarter across and a seventh of the height.
    constexpr int size = 96;
    const auto pixels = drawStage (size);
    ASSERT_EQ (pixels.size(), (size_t) (size * size));

    // The light at 1 m is far above the stage's maximum: full white where the image falls.
    const auto centre = projectorGpuPixelAt (pixels, size, size / 2, size / 2);
    EXPECT_GT (centre[0], 250) << "white where the image falls";
    EXPECT_GT (centre[1], 250);
    EXPECT_GT (centre[2], 250);
    EXPECT_EQ (centre[3], 255);

    struct Case { const char* what; int x, y; bool onSurface; };
    const Case outside[] =
    {
        { "left of the image, on the surface", size / 2 - 22, size / 2, true },
        { "right of the image, on the surface", size / 2 + 22, size / 2, true },
        { "above the image, on the surface", size / 2, size / 2 - 20, true },
        { "beside the surface", 4, size / 2, false },
        { "corner", 2, 2, false },
    };

    for (const auto& c : outside)
    {
        SCOPED_TRACE (c.what);
        const auto pixel = projectorGpuPixelAt (pixels, size, c.x, c.y);
        EXPECT_LT (pixel[1], 30) << "no light outside the frustum";
        EXPECT_EQ (pixel[3], c.onSurface ? 255 : 0) << "the surface is drawn, unlit, around the image";
    }

    // Without the projector the stage's default light shows the surface grey, and all of it.
    projector->activation.setValue (zek::ActivationState::inactive);
    const auto unlit = drawStage (size);
    ASSERT_EQ (unlit.size(), (size_t) (size * size));
    const auto grey = projectorGpuPixelAt (unlit, size, size / 2, size / 2);
    EXPECT_GT (grey[0], 100);
    EXPECT_LT (grey[0], 240);
    EXPECT_EQ (projectorGpuPixelAt (unlit, size, size / 2 - 22, size / 2), grey);
}

TEST_F (PalvoSDKVideoProjectorGpuTest, TheProjectorThrowsItsCompositionsPicture)
{
    // The compo's picture, through the pipeline renderer, is what the projector throws: green.
    projector->processor.signalMonitor.testPattern.set (nullptr, true);   // its test pattern would need an engine
    ProjectorGpuGreenLayer root;
    root.twoDimensional = true;
    PipelineRenderer pipelineRenderer (gpu->context.get(), &root);
    pipelineRenderer.processFrame (1, false);
    ASSERT_NE (pipelineRenderer.getRasterizerTexture (projector->processor.rasterizer, false, false), nullptr);

    constexpr int size = 96;
    const auto pixels = drawStage (size, &pipelineRenderer);
    ASSERT_EQ (pixels.size(), (size_t) (size * size));

    const auto centre = projectorGpuPixelAt (pixels, size, size / 2, size / 2);
    EXPECT_LT (centre[0], 30) << "green where the image falls";
    EXPECT_GT (centre[1], 250);
    EXPECT_LT (centre[2], 30);
    EXPECT_EQ (centre[3], 255);

    for (const auto& [x, y, onSurface] : { std::tuple<int, int, bool> { size / 2 - 22, size / 2, true },
                                           { size / 2, size / 2 - 20, true }, { 4, size / 2, false } })
    {
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        const auto pixel = projectorGpuPixelAt (pixels, size, x, y);
        EXPECT_LT (pixel[1], 30) << "no light outside the frustum";
        EXPECT_EQ (pixel[3], onSurface ? 255 : 0);
    }
}

} // namespace
} // namespace palvo
