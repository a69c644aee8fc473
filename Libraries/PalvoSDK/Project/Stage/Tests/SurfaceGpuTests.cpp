// Surfaces drawn on llvmpipe (EGL surfaceless) as the stage view draws them: in preview a surface is
// drawn with the pixelized picture of the content map it takes as its source, in normal blending; a
// plane that fills the target shows, in simulation and illumination, the look of its renderer, lit
// by the stage's light; nothing in colour when only depth is drawn, and nothing of itself without
// renderer.

#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "Graphics/Type/PrimitiveType.h"

namespace palvo
{
namespace
{

constexpr int surfaceGpuSize = 16;

/** A generator of the square (-1, -1) to (1, 1) at z = 0 facing +z, its texture coordinates with v
    downwards: (0, 0) at the top left, (1, 1) at the bottom right. */
class SurfaceGpuPlaneGenerator : public GeometryGenerator
{
public:
    SurfaceGpuPlaneGenerator()
    {
        const glm::vec3 normal (0.0f, 0.0f, 1.0f);
        plane.addPrimitive ("Triangles", graphics::PrimitiveType::triangles, 6);

        for (auto uv : { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (1, 1), glm::vec2 (0, 1) })
            plane.addVertex ({ uv.x * 2.0f - 1.0f, 1.0f - uv.y * 2.0f, 0.0f }, normal, uv);

        // The winding the renderer takes for front faces (the test renderer draws only those).
        for (juce::uint32 index : { 0u, 1u, 2u, 0u, 2u, 3u })
            plane.addIndex (index);
    }

    Geometry* generate (GraphicsRenderer&) override     { return &plane; }
    OwnedBufferArrayGeometry plane;
};

class SurfaceGpuPlaneGeneratorClass : public zek::CppClassOf<SurfaceGpuPlaneGenerator, SurfaceGpuPlaneGeneratorClass>
{ public: SurfaceGpuPlaneGeneratorClass() : CppClassOf ({ "GeometryGenerator", false, {}, {} }) {} };

/** Draws nothing, and notes the blending pushes and the draws' shaders (the texture colorizer and
    the texture it was pointed at), for a stage drawing fed by a pipeline renderer on the GPU. */
class SurfaceGpuRecordingRenderer : public DummyGraphicsRenderer
{
public:
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (shader);
        calls.add (colorizer != nullptr ? "begin texture" : "begin other");
        drawnTexture = colorizer != nullptr ? colorizer->texture.get() : nullptr;
        return true;
    }

    void endDraw() override                                 { calls.add ("end"); }
    void pushBlendingMode (juce::int64 mode) override       { calls.add ("blend " + juce::String (mode)); }
    void popBlendingMode() override                         { calls.add ("pop blend"); }

    juce::StringArray calls;
    Texture* drawnTexture = nullptr;
};

//==============================================================================
class PalvoSDKSurfaceGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();

        // Made without its class, so without the test pattern whose monitor would want an engine;
        // its picture is that of an empty scene. Generators make their geometry with the context
        // of the rendering service they run on.
        map = std::make_unique<ContentMap>();
        map->rasterizer.resolution.setSize (surfaceGpuSize, surfaceGpuSize);
        scene.reset (make<Scene> ("Scene"));
        ASSERT_NE (scene, nullptr);
        makeRenderingServiceCurrent();
        service->graphicsContext.set (gpu->context.get(), false);
        pipelineRenderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());

        surface.reset (make<Surface> ("Surface"));
        ASSERT_NE (surface, nullptr);
        surface->setGeometryGenerator (make<SurfaceGpuPlaneGenerator> ("SurfaceGpuPlaneGenerator"));
        surface->setRenderer (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
        surface->source.set (&map->rootArea, true);
    }

    void TearDown() override
    {
        surface.reset();
        pipelineRenderer.reset();
        scene.reset();
        map.reset();

        if (service != nullptr)
            service->graphicsContext.release();

        LayerGpuTest::TearDown();
    }

    /** The map's picture of the frame, as the outputs take it before the stage is drawn. */
    void renderMap()
    {
        pipelineRenderer->processFrame (1, false);
        ASSERT_NE (pipelineRenderer->getRasterizerTexture (map->rasterizer, true, false), nullptr);
    }

    /** The surface drawn as the stage in mode on a fresh target cleared to transparent black; its
        pixels, rows stored bottom first. */
    std::vector<std::array<juce::uint8, 4>> drawSurface (int mode, bool depthOnly, PipelineRenderer* withPipeline)
    {
        makeTarget (surfaceGpuSize);

        if (! beginPass (glm::vec4 (0.0f)))
            return {};

        options.renderingMode.setValue (mode);
        renderStage (*surface, *target->getGraphicsRenderer(), options, withPipeline, depthOnly, false);
        target->endRendering (1);
        return readPixels();
    }

    /** The pixels that differ from what expected gives (x, y from the top left) by more than 1, and
        the first of them. */
    static std::pair<int, juce::String> countWrong (const std::vector<std::array<juce::uint8, 4>>& pixels,
                                                    const std::function<std::array<int, 4> (int, int)>& expected)
    {
        int wrong = 0;
        juce::String first;

        if (pixels.size() != (size_t) (surfaceGpuSize * surfaceGpuSize))
            return { -1, "no pixels" };

        for (int y = 0; y < surfaceGpuSize; ++y)
            for (int x = 0; x < surfaceGpuSize; ++x)
            {
                const auto& pixel = pixels[(size_t) ((surfaceGpuSize - 1 - y) * surfaceGpuSize + x)];
                const auto wanted = expected (x, y);

                for (size_t channel = 0; channel < 4; ++channel)
                    if (wanted[channel] >= 0 && std::abs ((int) pixel[channel] - wanted[channel]) > 1)
                    {
                        if (wrong++ == 0)
                            first << "(" << x << ", " << y << "): " << (int) pixel[0] << " " << (int) pixel[1] << " "
                                  << (int) pixel[2] << " " << (int) pixel[3];
                        break;
                    }
            }

        return { wrong, first };
    }

    const enginetest::ScopedTestClasses surfaceGpuClasses { "SurfaceGpuTests",
        { zek::registerClass<SurfaceGpuPlaneGeneratorClass> ("SurfaceGpuPlaneGenerator"),
          test::testGeometryRendererRegistration() } };

    std::unique_ptr<ContentMap> map;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PipelineRenderer> pipelineRenderer;
    std::unique_ptr<Surface> surface;
    StageRenderingOptions options;
};

TEST_F (PalvoSDKSurfaceGpuTest, PreviewDrawsTheSourcesPixelizedPictureWithTheTextureColorizerInNormalBlending)
{
    renderMap();
    auto* pixelized = pipelineRenderer->getRasterizerOutput (map->rasterizer, true);
    ASSERT_NE (pixelized, nullptr);

    SurfaceGpuRecordingRenderer recording;
    options.renderingMode.setValue (StageRenderingMode::preview);
    renderStage (*surface, recording, options, pipelineRenderer.get(), false, false);
    EXPECT_EQ (recording.calls.joinIntoString (", "),
               "blend " + juce::String (GraphicsRenderer::normalBlending) + ", begin texture, end, pop blend");
    EXPECT_EQ (recording.drawnTexture, pixelized) << "the source's pixelized picture";

    // Without a pipeline renderer there is no picture to show, and the renderer is not asked.
    recording.calls.clear();
    renderStage (*surface, recording, options, nullptr, false, false);
    EXPECT_EQ (recording.calls.joinIntoString (", "), "");
}

TEST_F (PalvoSDKSurfaceGpuTest, SimulationDrawsTheRenderersLookAndDepthOnlyNoColour)
{
    renderMap();
    const auto red = [] (int, int) { return std::array<int, 4> { 255, 0, 0, 255 }; };
    const auto nothing = [] (int, int) { return std::array<int, 4> { 0, 0, 0, 0 }; };

    for (const auto mode : { StageRenderingMode::simulation, StageRenderingMode::illumination })
    {
        SCOPED_TRACE (mode);
        const auto [wrong, first] = countWrong (drawSurface (mode, false, pipelineRenderer.get()), red);
        EXPECT_EQ (wrong, 0) << "the renderer's red over the whole plane: " << first;

        const auto [written, where] = countWrong (drawSurface (mode, true, pipelineRenderer.get()), nothing);
        EXPECT_EQ (written, 0) << "depth only: " << where;
    }

    // Without its renderer a surface shows nothing of itself in simulation.
    surface->setRenderer (nullptr);
    const auto [left, at] = countWrong (drawSurface (StageRenderingMode::simulation, false, pipelineRenderer.get()), nothing);
    EXPECT_EQ (left, 0) << at;
}

TEST_F (PalvoSDKSurfaceGpuTest, InSimulationTheRendererIsLitByTheStagesLight)
{
    const enginetest::ScopedTestClasses lit { "SurfaceGpuTestsLit", test::testLitGeometryRendererRegistrations() };
    auto* renderer = make<test::TestLitGeometryRenderer> ("TestLitGeometryRenderer");
    ASSERT_NE (renderer, nullptr);
    ASSERT_NE (renderer->shader, nullptr);
    surface->setRenderer (renderer);

    drawSurface (StageRenderingMode::simulation, false, nullptr);
    EXPECT_EQ (renderer->draws, 1);
    ASSERT_NE (surface->cachedDefaultLight, nullptr) << "a stage without lights is lit by its default light";
    EXPECT_EQ (renderer->shader->lights.getObjects(), std::vector<zek::Object*> { surface->cachedDefaultLight.get() });

    surface->setRenderer (nullptr);
}

} // namespace
} // namespace palvo
