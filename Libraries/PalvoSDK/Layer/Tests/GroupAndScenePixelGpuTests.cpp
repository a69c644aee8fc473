// Groups and scenes, pixel for pixel on llvmpipe: a group scaled by half from the origin shows its
// full red layer in the quarter at the origin; a composited scene draws nothing before preload, is
// rendered off-screen for the content map's pass and composited once after, and passing through
// draws its red content straight in; a reference scene composites its scene's picture once with
// its own blending mode and opacity; each content map's pass shows only the layers aimed at it.

#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"

#include <cstdlib>

namespace palvo
{
namespace
{

constexpr int groupPixelCanvas = 16;

/** A generator of the texture it is given, on a 16 × 16 canvas. */
class GroupPixelGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return { (float) groupPixelCanvas, (float) groupPixelCanvas }; }
    bool produceTexture (TextureGenerationResult& result) override  { result.texture = texture; return texture != nullptr; }

    Texture* texture = nullptr;
};

class GroupPixelGeneratorClass : public zek::CppClassOf<GroupPixelGenerator, GroupPixelGeneratorClass>
{ public: GroupPixelGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

using Pixel = std::array<juce::uint8, 4>;

/** Draws nothing; logs every blending mode pushed. */
class BlendingLogRenderer : public layertest::SpyGraphicsRenderer
{
public:
    void pushBlendingMode (juce::int64 mode) override   { pushed.push_back (mode); }
    void popBlendingMode() override                     {}

    std::vector<juce::int64> pushed;
};

class PalvoSDKGroupAndScenePixelGpuTest : public layertest::LayerGpuTest
{
protected:
    /** A texture layer of texture. */
    TextureLayer* makeLayer (Texture& texture)
    {
        auto* layer = make<TextureLayer> ("TextureLayer");
        auto* generator = make<GroupPixelGenerator> ("GroupPixelGenerator");
        generator->texture = &texture;
        layer->generator.set (generator, true);
        return layer;
    }

    /** A texture layer of the red texture. */
    TextureLayer* makeRedLayer()        { return makeLayer (red); }

    /** A content map of the canvas's size at gamma 1, and a scene of the red layer aimed at the
        map's whole area. */
    void makeRedSceneOfMap (std::unique_ptr<ContentMap>& map, std::unique_ptr<Scene>& scene)
    {
        map.reset (make<ContentMap> ("ContentMap"));
        map->rasterizer.resolution.setSize (groupPixelCanvas, groupPixelCanvas);
        map->rasterizer.quality.gammaValue.setValue (1.0);

        scene.reset (make<Scene> ("Scene"));
        auto* layer = makeRedLayer();
        scene->layers.append (layer, true);
        dynamic_cast<SingleTextureRenderer&> (*layer->getRenderer()).setTarget (&map->rootArea);
    }

    static void expectPixel (const Pixel& actual, const Pixel& expected)
    {
        for (size_t i = 0; i < 4; ++i)
            EXPECT_LE (std::abs ((int) actual[i] - (int) expected[i]), 1)
                << "channel " << i << ": " << (int) actual[0] << " " << (int) actual[1] << " " << (int) actual[2] << " " << (int) actual[3];
    }

    const enginetest::ScopedTestClasses pixelClasses { "GroupAndScenePixelGpuTests",
        { zek::registerClass<GroupPixelGeneratorClass> ("GroupPixelGenerator") } };

    UniformTexture red { 1.0, 0.0, 0.0, 1.0 };
    const glm::vec4 black { 0.0f, 0.0f, 0.0f, 1.0f };
};

TEST_F (PalvoSDKGroupAndScenePixelGpuTest, AGroupOfHalfScaleFromTheOriginShowsItsFullLayerInTheQuarterThere)
{
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    compo->rasterizer.resolution.setSize (groupPixelCanvas, groupPixelCanvas);
    auto* group = make<GroupLayer> ("GroupLayer");
    compo->layers.append (group, true);
    group->layers.append (makeRedLayer(), true);

    auto& placement = dynamic_cast<Parametric2dPlacement&> (*group->placement.get());
    placement.anchor.setVec2 ({ 0.0f, 0.0f });
    placement.position.setVec2 ({ 0.0f, 0.0f });
    placement.scale->setScaleFactor ({ 0.5f, 0.5f });

    makeTarget (groupPixelCanvas);
    ASSERT_TRUE (beginPass (black));
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    group->render (*target->getGraphicsRenderer(), pass);
    target->endRendering (1);

    // The canvas's y runs down the picture, whose rows are stored from the bottom up.
    const auto pixels = readPixels();
    ASSERT_EQ (pixels.size(), (size_t) (groupPixelCanvas * groupPixelCanvas));
    int coloured = 0;

    for (int row = 0; row < groupPixelCanvas; ++row)
        for (int x = 0; x < groupPixelCanvas; ++x)
            if (pixels[(size_t) (row * groupPixelCanvas + x)][0] > 127)
            {
                ++coloured;
                EXPECT_TRUE (x < groupPixelCanvas / 2 && row >= groupPixelCanvas / 2) << x << ", " << row;
            }

    EXPECT_EQ (coloured, groupPixelCanvas * groupPixelCanvas / 4);
}

TEST_F (PalvoSDKGroupAndScenePixelGpuTest, ASceneIsCompositedOnceWithItsBlendingModeWhenPreloadedAndDrawnStraightInWhenPassingThrough)
{
    std::unique_ptr<ContentMap> map;
    std::unique_ptr<Scene> scene;
    makeRedSceneOfMap (map, scene);
    scene->blendingMode.setValue (BlendingMode::normal);
    scene->opacity.setValue (0.5);

    // Not preloaded: no pipeline renderer, nothing composited.
    makeTarget (groupPixelCanvas);
    SceneLayerInterpreter pass (map.get(), nullptr, SceneLayerInterpreter::Content::twoDimensionalOnly,
                                SceneLayerInterpreter::Blending::useRenderers);
    ASSERT_TRUE (beginPass (black));
    scene->render (*target->getGraphicsRenderer(), pass);
    target->endRendering (1);
    expectPixel (readPixels()[0], { 0, 0, 0, 255 });

    // Preloaded, the content is rendered off-screen for the map's rasterizer and composited once,
    // with the scene's blending mode: half the red over black. The off-screen pass draws with the
    // standard resources of the rendering service running the thread.
    makeRenderingServiceCurrent();
    scene->createPipelineRenderers (gpu->context.get());
    ASSERT_NE (scene->getContentPipelineRenderer(), nullptr);
    scene->getContentPipelineRenderer()->processFrame (1, false);
    BlendingLogRenderer spy;
    scene->render (spy, pass);
    EXPECT_EQ (spy.pushed, std::vector<juce::int64> { BlendingMode::normal });
    auto* output = scene->getContentPipelineRenderer()->renderRasterizer (map->rasterizer, true);
    ASSERT_NE (output, nullptr);
    EXPECT_NE (output->getFirstOutputTexture(), nullptr);
    EXPECT_EQ (output->getResolution(), glm::ivec2 (groupPixelCanvas, groupPixelCanvas));

    ASSERT_TRUE (beginPass (black));
    scene->render (*target->getGraphicsRenderer(), pass);
    target->endRendering (2);
    expectPixel (readPixels()[0], { 128, 0, 0, 255 });

    // Passing through, the content is drawn straight in: full red.
    scene->blendingMode.setValue (BlendingMode::passThrough);
    ASSERT_TRUE (beginPass (black));
    scene->render (*target->getGraphicsRenderer(), pass);
    target->endRendering (3);
    expectPixel (readPixels()[0], { 255, 0, 0, 255 });
}

TEST_F (PalvoSDKGroupAndScenePixelGpuTest, AReferenceSceneMultipliesItsScenesPictureOnceAtItsOpacity)
{
    std::unique_ptr<ContentMap> map;
    std::unique_ptr<Scene> scene;
    makeRedSceneOfMap (map, scene);

    std::unique_ptr<Scene> host (make<Scene> ("Scene"));
    auto* reference = make<ReferenceScene> ("ReferenceScene");
    host->layers.append (reference, true);
    reference->referencer.shared.setValue (true);
    reference->referencer.address.setDirectPointer (scene.get());
    reference->referencer.address.resolveTarget();
    reference->blendingMode.setValue (BlendingMode::multiply);
    reference->opacity.setValue (0.5);

    makeRenderingServiceCurrent();
    scene->createPipelineRenderers (gpu->context.get());
    ASSERT_NE (scene->getPipelineRenderer(), nullptr);
    scene->getPipelineRenderer()->processFrame (1, false);

    // The red picture times mid grey is half red; at half opacity over the grey, (0.5, 0.25, 0.25).
    // Drawn twice, green and blue would fall to an eighth.
    makeTarget (groupPixelCanvas);
    SceneLayerInterpreter pass (map.get(), nullptr, SceneLayerInterpreter::Content::twoDimensionalOnly,
                                SceneLayerInterpreter::Blending::useRenderers);
    ASSERT_TRUE (beginPass ({ 0.5f, 0.5f, 0.5f, 1.0f }));
    renderLayer (pass, *target->getGraphicsRenderer(), *reference);
    target->endRendering (1);
    expectPixel (readPixels()[0], { 128, 64, 64, 255 });

    BlendingLogRenderer spy;
    renderLayer (pass, spy, *reference);
    EXPECT_EQ (spy.pushed, std::vector<juce::int64> { BlendingMode::multiply });
}

TEST_F (PalvoSDKGroupAndScenePixelGpuTest, EachContentMapsPassShowsOnlyTheLayersAimedAtIt)
{
    // A red layer aimed at map A, then a green one aimed at map B, which would cover it in A's pass.
    std::unique_ptr<ContentMap> mapA, mapB;
    std::unique_ptr<Scene> scene;
    makeRedSceneOfMap (mapA, scene);
    mapB.reset (make<ContentMap> ("ContentMap"));
    mapB->rasterizer.resolution.setSize (groupPixelCanvas, groupPixelCanvas);
    mapB->rasterizer.quality.gammaValue.setValue (1.0);
    UniformTexture green { 0.0, 1.0, 0.0, 1.0 };
    auto* greenLayer = makeLayer (green);
    scene->layers.append (greenLayer, true);
    dynamic_cast<SingleTextureRenderer&> (*greenLayer->getRenderer()).setTarget (&mapB->rootArea);

    makeRenderingServiceCurrent();
    PipelineRenderer renderer (gpu->context.get(), scene.get());
    renderer.processFrame (1, false);

    for (auto [map, expected] : { std::pair { mapA.get(), Pixel { 255, 0, 0, 255 } }, { mapB.get(), Pixel { 0, 255, 0, 255 } } })
    {
        auto* output = renderer.renderRasterizer (map->rasterizer, false);
        ASSERT_NE (output, nullptr);
        const auto pixels = readPixels (*output);
        ASSERT_FALSE (pixels.empty());
        expectPixel (pixels[pixels.size() / 2], expected);
    }
}

} // namespace
} // namespace palvo
