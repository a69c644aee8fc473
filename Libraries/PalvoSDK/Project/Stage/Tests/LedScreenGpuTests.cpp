// An LED screen's light on llvmpipe (EGL surfaceless): a simulated stage lights a surface with the
// screen's content through the pipeline renderer, without the pixel grid of the pixelized texture,
// and a screen fed by a content area answers the area's texture while its pixelized texture below
// loses its grid.

#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Tests/TestLedScreen.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"

namespace palvo
{
namespace
{

// A white, opaque material that only its lights colour.
const char* const ledScreenGpuLitSource = R"(#include "LightFragmentColorShader.pglsl"
struct LedScreenGpuLit : LightFragmentColorShader
{
  void computeSurfaceState(FragmentAttributes attributes, inout SurfaceState surface)
  {
    surface.diffuse = vec3(1.0);
    surface.opacity = 1.0;
  }
};
)";

class LedScreenGpuLit : public LightFragmentColorShader {};

class LedScreenGpuLitClass : public test::PglslTestClassOf<LedScreenGpuLit, LedScreenGpuLitClass>
{
public:
    LedScreenGpuLitClass() : PglslTestClassOf ({ "LightFragmentColorShader", false, {}, {} }, "shaderSourceCode", ledScreenGpuLitSource) {}
};

/** A surface of the stage: the standard quad drawn with the lit material under the stage's lights. */
class LedScreenGpuSurface : public StageElement
{
public:
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext&) override
    {
        std::vector<LightShader*> lights;
        renderer.getLights (false, lights);
        material->lights.clear (false);

        for (auto* light : lights)
            material->lights.add (light);

        if (renderer.beginDraw (material, nullptr))
        {
            renderer.drawQuad();
            renderer.endDraw();
        }

        return 1;
    }

    LedScreenGpuLit* material = nullptr;
};

class LedScreenGpuSurfaceClass : public zek::CppClassOf<LedScreenGpuSurface, LedScreenGpuSurfaceClass>
{ public: LedScreenGpuSurfaceClass() : CppClassOf ({ "StageElement", false, {}, {} }) {} };

/** A rasterizer whose picture is one colour. */
class LedScreenGpuRasterizer : public VideoRasterizer
{
public:
    bool renderContent (PipelineRenderer*, GraphicsRenderer&) override     { return true; }
    Texture* postProcessOutput (Texture*, DepthMap*) override               { return &shown; }

    UniformTexture shown;
};

class LedScreenGpuRasterizerClass : public zek::CppClassOf<LedScreenGpuRasterizer, LedScreenGpuRasterizerClass>
{ public: LedScreenGpuRasterizerClass() : CppClassOf ({ "VideoRasterizer", false, {}, {} }) {} };

class PalvoSDKLedScreenGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        scene.reset (make<Scene> ("Scene"));
        ASSERT_NE (scene, nullptr);
        pipelineRenderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    }

    void TearDown() override
    {
        stage.reset();
        material.reset();
        rasterizer.reset();
        map.reset();
        pipelineRenderer.reset();
        scene.reset();
        LayerGpuTest::TearDown();
    }

    const enginetest::ScopedTestClasses gpuClasses { "LedScreenGpuTests",
        { test::testLedScreenRegistration(),
          zek::registerClass<LedScreenGpuLitClass> ("LedScreenGpuLit"),
          zek::registerClass<LedScreenGpuSurfaceClass> ("LedScreenGpuSurface"),
          zek::registerClass<LedScreenGpuRasterizerClass> ("LedScreenGpuRasterizer") } };

    template <class T>
    static T* makeNamed (const juce::String& className, const juce::String& name)
    {
        auto* made = make<T> (className);

        if (made != nullptr)
            made->label.set (name);

        return made;
    }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<PipelineRenderer> pipelineRenderer;
    std::unique_ptr<ContentMap> map;
    std::unique_ptr<LedScreenGpuRasterizer> rasterizer;
    std::unique_ptr<LedScreenGpuLit> material;
    std::unique_ptr<GroupStageElement> stage;
};

TEST_F (PalvoSDKLedScreenGpuTest, ASurfaceLitOnlyByAScreenInASimulatedStageShowsTheScreensContentWithoutPixelEdges)
{
    rasterizer.reset (make<LedScreenGpuRasterizer> ("LedScreenGpuRasterizer"));
    material.reset (make<LedScreenGpuLit> ("LedScreenGpuLit"));
    stage.reset (makeNamed<GroupStageElement> ("GroupStageElement", "Stage"));
    ASSERT_TRUE (rasterizer != nullptr && material != nullptr && stage != nullptr);

    // Content of 2 x 2 pixels, each of which covers 4 x 4 pixels of the target: a pixel grid would show.
    rasterizer->resolution.setSize (2, 2);
    rasterizer->shown.color.setRGBA (0.0, 1.0, 0.0, 1.0);
    material->opacity.setValue (1.0);
    material->autoIlluminate.setValue (0.0);

    auto* screen = makeNamed<test::TestLedScreen> ("TestLedScreen", "Led");
    auto* surface = makeNamed<LedScreenGpuSurface> ("LedScreenGpuSurface", "Surface");
    ASSERT_TRUE (screen != nullptr && surface != nullptr);
    surface->material = material.get();
    screen->source.set (rasterizer.get(), true);
    stage->elements.append (screen, true);
    stage->elements.append (surface, true);

    StageRenderingOptions options;
    options.renderingMode.setValue (StageRenderingMode::simulation);
    options.ledLights.setValue (true);
    options.videoProjectorLights.setValue (false);
    pipelineRenderer->processFrame (1, false);

    const auto draw = [&]
    {
        makeTarget (8);

        if (! beginPass (glm::vec4 (0.0f)))
            return false;

        renderStage (*stage, *target->getGraphicsRenderer(), options, pipelineRenderer.get(), false, false);
        target->endRendering (1);
        return true;
    };

    ASSERT_TRUE (draw());
    auto* lit = dynamic_cast<PixelizedTexture*> (screen->light.texture.get());
    ASSERT_NE (lit, nullptr) << "the light takes the source's pixelized texture";
    EXPECT_EQ (lit->texture.get(), &rasterizer->shown);
    EXPECT_FALSE (lit->displayPixelEdges.getValue());
    EXPECT_EQ (material->lights.getObjects(), std::vector<zek::Object*> { &screen->light }) << "the screen's light alone";
    EXPECT_EQ (countPixels ({ 0, 255, 0, 255 }), 64) << "the content's green on every pixel of the surface";

    // Another content colour lights the surface in it at the next frame.
    rasterizer->shown.color.setRGBA (1.0, 0.0, 1.0, 1.0);
    pipelineRenderer->processFrame (2, false);
    ASSERT_TRUE (draw());
    EXPECT_EQ (countPixels ({ 255, 0, 255, 255 }), 64);

    // An inactive screen gives no light: the stage's default light on the white material instead.
    screen->activation.setValue (zek::ActivationState::inactive);
    pipelineRenderer->processFrame (3, false);
    ASSERT_TRUE (draw());
    EXPECT_EQ (countPixels ({ 255, 0, 255, 255 }), 0);
}

TEST_F (PalvoSDKLedScreenGpuTest, AScreenFedByAPlacedAreaAnswersTheAreasTextureAndSwitchesOffThePixelGridBelowIt)
{
    map.reset (makeNamed<ContentMap> ("ContentMap", "Map"));
    ASSERT_NE (map, nullptr);
    map->rasterizer.resolution.setSize (16, 8);
    // Its test pattern would need an engine: the map's picture goes out as it is.
    map->signalMonitor.testPattern.set (nullptr, true);
    auto* area = makeNamed<ContentArea> ("ContentArea", "Area");
    map->rootArea.areas.append (area, false);
    setParametricPlacement (area->placement, glm::vec2 (0.0f), { 0.25f, 0.0f }, { 0.5f, 0.5f }, PlacementScaleKind::factors);

    std::unique_ptr<test::TestLedScreen> screen (makeNamed<test::TestLedScreen> ("TestLedScreen", "Led"));
    ASSERT_NE (screen, nullptr);
    screen->source.set (area, true);
    pipelineRenderer->processFrame (1, false);
    auto& renderer = *makeTarget (4).getGraphicsRenderer();

    auto* answered = screen->getLightTexture (renderer, pipelineRenderer.get());
    ASSERT_NE (answered, nullptr);
    auto* decorator = dynamic_cast<DecoratorTexture*> (answered);
    ASSERT_NE (decorator, nullptr) << "the area's part of its map's picture";
    EXPECT_EQ (dynamic_cast<PixelizedTexture*> (answered), nullptr);

    auto* pixelized = dynamic_cast<PixelizedTexture*> (decorator->texture.get());
    ASSERT_NE (pixelized, nullptr) << "the map's pixelized picture below it";
    EXPECT_FALSE (pixelized->displayPixelEdges.getValue());

    // Asked again after something switched the grid on: off again, and the same texture answered.
    pixelized->displayPixelEdges.setValue (true);
    EXPECT_EQ (screen->getLightTexture (renderer, pipelineRenderer.get()), answered);
    EXPECT_FALSE (pixelized->displayPixelEdges.getValue());

    // Without pipeline renderer, or once the area gives nothing: the white texture.
    auto& white = resources->getWhiteTexture();
    EXPECT_EQ (screen->getLightTexture (renderer, nullptr), &white);
    area->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (screen->getLightTexture (renderer, pipelineRenderer.get()), &white);
}

} // namespace
} // namespace palvo
