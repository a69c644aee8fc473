// Content areas on llvmpipe: the part of the map's picture an area hands to the stage (the map's
// own texture, or one extracted through each placement down the tree), and a layer drawn into an
// area of a 16 × 16 map, kept inside the area's rectangle.

#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"

namespace palvo
{
namespace
{

/** A leaf renderer whose finished texture is a quad of colour over the whole target. */
class ContentAreaGpuTestLeafRenderer : public TextureRenderer
{
public:
    bool render (GraphicsRenderer&, const TextureGenerationResult&, double, LayerInterpreter&) override { return false; }

    void drawTexture (GraphicsRenderer& renderer, const TextureGenerationResult&, double) override
    {
        if (colour != nullptr && renderer.beginDraw (colour, nullptr))
        {
            renderer.drawQuad();
            renderer.endDraw();
        }
    }

    FragmentColorShader* colour = nullptr;
};

class PalvoSDKContentAreaGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        // Made without its class, so without the test pattern whose monitor would want an engine.
        map = std::make_unique<ContentMap>();
    }

    // The map goes before the context and the classes the fixture's bases hold.
    void TearDown() override
    {
        map.reset();
        LayerGpuTest::TearDown();
    }

    /** A new area in parent, its centre at position, scaled by scale. */
    static ContentArea* addGpuContentArea (ContentArea& parent, glm::vec2 position, glm::vec2 scale)
    {
        auto* area = make<ContentArea> ("ContentArea");
        parent.areas.append (area, false);
        setParametricPlacement (area->placement, glm::vec2 (0.5f), position, scale, PlacementScaleKind::factors);
        return area;
    }

    const enginetest::ScopedTestClasses areaClasses { "ContentAreaGpuTests",
        { zek::registerClass<test::UniformColourTestShaderClass> ("UniformColourTestShader") } };

    std::unique_ptr<ContentMap> map;
};

TEST_F (PalvoSDKContentAreaGpuTest, AnAreaHandsOnItsParentsTextureOrThePartItsPlacementCuts)
{
    map->rasterizer.resolution.setSize (32, 16);
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);
    auto* same = addGpuContentArea (map->rootArea, { 0.5f, 0.5f }, { 1.0f, 1.0f });
    auto* half = addGpuContentArea (map->rootArea, { 0.25f, 0.25f }, { 0.5f, 0.5f });
    auto* inner = addGpuContentArea (*half, { 0.5f, 0.5f }, { 0.5f, 0.5f });

    auto* picture = dynamic_cast<Texture*> (renderer->getRasterizerTexture (map->rasterizer));
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (map->rootArea.getTexture (*renderer, false), picture);
    auto* pixelized = map->rootArea.getTexture (*renderer, true);
    EXPECT_NE (pixelized, picture) << "the pixelized picture is asked for through the root";
    EXPECT_EQ (pixelized, renderer->getRasterizerOutput (map->rasterizer, true));
    EXPECT_EQ (same->getTexture (*renderer, false), picture) << "a placement that moves nothing cuts nothing";

    auto* cut = dynamic_cast<ExtractedTexture*> (half->getTexture (*renderer, false));
    ASSERT_NE (cut, nullptr);
    EXPECT_EQ (cut->texture.get(), picture);
    EXPECT_NE (cut->transform.get(), nullptr);

    auto* innerCut = dynamic_cast<ExtractedTexture*> (inner->getTexture (*renderer, false));
    ASSERT_NE (innerCut, nullptr);
    EXPECT_EQ (innerCut->texture.get(), cut) << "each level cuts from its parent's";

    half->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (half->getTexture (*renderer, false), nullptr);
    EXPECT_EQ (inner->getTexture (*renderer, false), nullptr) << "nothing to cut from";

    ContentArea alone;
    EXPECT_EQ (alone.getTexture (*renderer, false), nullptr);
}

TEST_F (PalvoSDKContentAreaGpuTest, WhatALayerDrawsIntoAnAreaStaysInsideIt)
{
    // A 16 × 16 map; the area is its upper-left quarter (centre (0.25, 0.25), half the size).
    map->rasterizer.resolution.setSize (16, 16);
    auto* area = addGpuContentArea (map->rootArea, { 0.25f, 0.25f }, { 0.5f, 0.5f });
    area->updateFromParent (&map->rootArea);

    makeRenderingServiceCurrent();
    makeTarget (16);
    std::unique_ptr<test::UniformColourTestShader> green (make<test::UniformColourTestShader> ("UniformColourTestShader"));
    ASSERT_NE (green, nullptr);
    green->set (glm::vec4 (0.0f, 1.0f, 0.0f, 1.0f));
    ContentAreaGpuTestLeafRenderer leaf;
    leaf.colour = green.get();

    ASSERT_TRUE (beginPass (glm::vec4 (0.0f)));
    EXPECT_TRUE (area->renderToTarget (*target->getGraphicsRenderer(), nullptr, *map, leaf, TextureGenerationResult(), 1.0));
    target->endRendering (1);
    const auto pixels = readPixels();
    ASSERT_EQ (pixels.size(), (size_t) 256);

    int wrong = 0;
    juce::String first;

    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
        {
            // Rows are stored bottom first; the picture's v runs downwards.
            const bool inside = row >= 8 && column < 8;
            const auto& pixel = pixels[(size_t) (row * 16 + column)];
            const std::array<juce::uint8, 4> expected { 0, (juce::uint8) (inside ? 255 : 0), 0, (juce::uint8) (inside ? 255 : 0) };

            for (size_t channel = 0; channel < 4; ++channel)
                if (std::abs ((int) pixel[channel] - (int) expected[channel]) > 1)
                {
                    if (wrong++ == 0)
                        first << "row " << row << " column " << column << ": " << (int) pixel[0] << " " << (int) pixel[1] << " "
                              << (int) pixel[2] << " " << (int) pixel[3];
                    break;
                }
        }

    EXPECT_EQ (wrong, 0) << first;
}

} // namespace
} // namespace palvo
