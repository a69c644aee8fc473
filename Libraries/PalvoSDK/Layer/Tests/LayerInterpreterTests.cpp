// The interpreters' answers, kind by kind, and the default geometry draw they share.

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/FillChannelsLayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace palvo
{
namespace
{

using layertest::LayerTest;

// The maps, the pipeline renderer and the rasterizer belong to the fixture, while interpreters are
// locals of the tests that borrow them by plain pointer, so what an interpreter points to outlives
// it.
class PalvoSDKLayerInterpreterTest : public LayerTest
{
protected:
    PalvoSDKLayerInterpreterTest()
    {
        // Two separate maps let a test ask the same interpreter about an area of its own map and
        // about one outside it.
        map.reset (make<ContentMap> ("ContentMap"));
        otherMap.reset (make<ContentMap> ("ContentMap"));
    }

    /** Every kind of interpreter, with the answers its table gives: the same pipeline renderer and
        rasterizer for all that take them. */
    struct Kind
    {
        const char* name;
        // Builds a new interpreter at each call, so that no state carries over from one use of a
        // row to the next. The lambdas hold plain pointers to fixture members and must not be
        // called once the fixture is gone.
        std::function<std::unique_ptr<LayerInterpreter>()> make;
        bool hasPipelineRenderer;
        // Compared by address; nullptr for the kinds that have no rasterizer to offer.
        VideoRasterizer* rasterizer;
        // The rows fill these flags by position, so their order here must match the rows. The row
        // "compo, 2D" ends in true, true, true, false, true, false, false: it renders 2D, its own
        // and the other map's targets and 3D, but enters no nested compos, skips no lights and
        // fills no channels.
        bool renders2d, rendersOwnTarget, rendersOtherTarget, entersNestedCompos, renders3d, skipsLights, fillsChannels;
    };

    // Needs map to be set, because the scene rows take the address of the rasterizer inside it.
    std::vector<Kind> kinds()
    {
        auto* renderer = &pipelineRenderer;
        auto* own = map.get();
        auto* compoRasterizer = &rasterizer;
        using Pure3d = Pure3dLayerInterpreter;
        using Scene = SceneLayerInterpreter;

        // Rows that share a class differ only where their constructor arguments matter: the two
        // compo rows in renders2d, the two scene rows in renders3d, the two pure 3D rows in
        // entersNestedCompos and skipsLights.
        return {
            { "compo, 2D", [=] { return std::make_unique<CompoLayerInterpreter> (compoRasterizer, renderer, true); },
              true, compoRasterizer, true, true, true, false, true, false, false },
            { "compo, 3D only", [=] { return std::make_unique<CompoLayerInterpreter> (compoRasterizer, renderer, false); },
              true, compoRasterizer, false, true, true, false, true, false, false },
            { "scene", [=] { return std::make_unique<Scene> (own, renderer, Scene::Content::twoDimensionalOnly, Scene::Blending::none); },
              true, &own->rasterizer, true, true, false, true, false, false, false },
            { "scene, 3D", [=] { return std::make_unique<Scene> (own, renderer, Scene::Content::withThreeDimensional, Scene::Blending::useRenderers); },
              true, &own->rasterizer, true, true, false, true, true, false, false },
            { "pure 3D", [=] { return std::make_unique<Pure3d> (renderer, Pure3d::Lights::use, Pure3d::NestedCompos::enter); },
              true, nullptr, false, false, false, true, true, false, false },
            { "pure 3D, no lights", [=] { return std::make_unique<Pure3d> (renderer, Pure3d::Lights::skip, Pure3d::NestedCompos::skip); },
              true, nullptr, false, false, false, false, true, true, false },
            { "preload", [] { return std::make_unique<PreloadLayerInterpreter>(); },
              false, nullptr, true, true, true, true, true, false, false },
            { "fill channels", [=] { return std::make_unique<FillChannelsLayerInterpreter> (renderer); },
              true, nullptr, false, false, false, false, false, false, true },
        };
    }

    PipelineRenderer pipelineRenderer { nullptr, nullptr };
    CompoVideoRasterizer rasterizer;
    std::unique_ptr<ContentMap> map, otherMap;
};

TEST_F (PalvoSDKLayerInterpreterTest, EachKindAnswersWhatItsPassAdmits)
{
    // Fatal rather than an expectation, since kinds() and the loop below both dereference map.
    ASSERT_NE (map, nullptr);

    for (const auto& kind : kinds())
    {
        // The expectations are shared by all rows, so the trace is what tells which kind a failure
        // belongs to.
        SCOPED_TRACE (kind.name);
        const auto interpreter = kind.make();
        EXPECT_EQ (interpreter->getPipelineRenderer(), kind.hasPipelineRenderer ? &pipelineRenderer : nullptr);
        EXPECT_EQ (interpreter->getVideoRasterizer(), kind.rasterizer);
        EXPECT_EQ (interpreter->renders2d(), kind.renders2d);
        EXPECT_EQ (interpreter->rendersTarget (map->rootArea), kind.rendersOwnTarget);
        EXPECT_EQ (interpreter->rendersTarget (otherMap->rootArea), kind.rendersOtherTarget);
        EXPECT_EQ (interpreter->entersNestedCompos(), kind.entersNestedCompos);
        EXPECT_EQ (interpreter->renders3d(), kind.renders3d);
        EXPECT_EQ (interpreter->skipsLights(), kind.skipsLights);
        EXPECT_EQ (interpreter->fillsChannels(), kind.fillsChannels);
    }
}

TEST_F (PalvoSDKLayerInterpreterTest, AGeometryIsDrawnInsideTheCameraByThePassesThatDraw3dContentAndNeverAVolume)
{
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.name);
        const auto interpreter = kind.make();
        // A new spy for each kind, so the expected 1 or 0 renders below is that kind's own count
        // and not a running total.
        layertest::SpyGeometry geometry;

        // Outside the camera: entered for the draw, left after.
        layertest::SpyGraphicsRenderer outside;
        EXPECT_EQ (interpreter->renderGeometry (outside, geometry, graphics::GeometryType::triangles, nullptr, 1, Geometry::bothSides),
                   kind.renders3d);
        EXPECT_EQ (geometry.renders, kind.renders3d ? 1 : 0);
        EXPECT_EQ (geometry.renderedInsideCamera, kind.renders3d);
        EXPECT_FALSE (outside.inside);
        // Compared with each other rather than with a number, so the check also holds for the
        // kinds that draw nothing and have no reason to enter.
        EXPECT_EQ (outside.cameraEntries, outside.cameraExits);

        // Already inside: the state stays as it was, untouched.
        layertest::SpyGraphicsRenderer inside;
        // Set by hand, without going through an entry, so the counters stay at zero unless the
        // draw itself enters or leaves. Leaving here would take the camera away from whoever had
        // entered it before the call.
        inside.inside = true;
        interpreter->renderGeometry (inside, geometry, graphics::GeometryType::lines, nullptr, 1, Geometry::bothSides);
        EXPECT_TRUE (inside.inside);
        EXPECT_EQ (inside.cameraEntries + inside.cameraExits, 0);

        // A volume is never drawn.
        const auto before = geometry.renders;
        // Compared with the count taken just before, because the same geometry has already been
        // through the two draws above.
        EXPECT_FALSE (interpreter->renderGeometry (outside, geometry, graphics::GeometryType::volume, nullptr, 1, Geometry::bothSides));
        EXPECT_EQ (geometry.renders, before);
    }
}

/** A leaf renderer that records the blending mode and the texture of each draw it is asked for. */
class InterpreterTestRenderer : public SingleTextureRenderer
{
public:
    void drawTexture (GraphicsRenderer& renderer, const TextureGenerationResult& result, double opacity) override
    {
        // A cast to a reference throws on a mismatch, so this leaf works only with the spy
        // renderer.
        auto& spy = dynamic_cast<layertest::SpyGraphicsRenderer&> (renderer);
        // The spy keeps its pushed modes as a stack, whose last entry is the one in force during
        // the draw; -1 records that none was pushed.
        blendingModes.push_back (spy.blendingModes.empty() ? -1 : spy.blendingModes.back());
        textures.push_back (result.texture);
        opacities.push_back (opacity);
    }

    // The three lists grow by one entry at each draw, so the size of any of them is the number of
    // draws so far.
    std::vector<juce::int64> blendingModes;
    std::vector<Texture*> textures;
    std::vector<double> opacities;
};

// One leaf serves every step and its records are never cleared, so each expectation covers all
// draws since the start of the test.
TEST_F (PalvoSDKLayerInterpreterTest, TexturesAreBlendedDirectlyOrThroughTheirTargetWhichTakesTheCamera)
{
    InterpreterTestRenderer leaf;
    layertest::SpyGraphicsRenderer renderer;
    UniformTexture texture { 1.0, 1.0, 1.0, 1.0 };
    TextureGenerationResult result;
    result.texture = &texture;
    // Three different values, 2 for the projection, 3 for the view and 4 for the id, so that a
    // mix-up between them would show at the end.
    result.setCamera (glm::mat4 (2.0f), glm::mat4 (3.0f), 4);

    // Directly: the leaf renderer's blending mode around its draw.
    CompoLayerInterpreter compo (nullptr, nullptr, true);
    EXPECT_TRUE (compo.renderTexture (renderer, leaf, result, 0.5));
    EXPECT_EQ (leaf.blendingModes, std::vector<juce::int64> { BlendingMode::normal });
    EXPECT_EQ (leaf.opacities, std::vector<double> { 0.5 });
    // The mode seen during the draw is no longer on the stack, so it was popped again.
    EXPECT_TRUE (renderer.blendingModes.empty());

    // Through the scene: nothing without a target; into a target of the map, blended or not; only
    // the root area's draws give the map's rasterizer the camera.
    using Scene = SceneLayerInterpreter;
    Scene scene (map.get(), nullptr, Scene::Content::twoDimensionalOnly, Scene::Blending::useRenderers);
    EXPECT_FALSE (scene.renderTexture (renderer, leaf, result, 1.0));
    EXPECT_EQ (leaf.textures.size(), 1u);

    map->rootArea.areas.append (make<ContentArea> ("ContentArea"), true);
    leaf.setTarget (map->rootArea.areas.getTypedElement (0));
    EXPECT_TRUE (scene.renderTexture (renderer, leaf, result, 1.0));
    EXPECT_EQ (leaf.textures.size(), 2u);
    // The result carries camera id 4, so a 0 here shows that the draw went ahead without handing
    // it over.
    EXPECT_EQ (map->rasterizer.metadata.cameraId.getValue(), 0) << "a sub-area passes no camera on";

    leaf.setTarget (&map->rootArea);
    Scene unblended (map.get(), nullptr, Scene::Content::twoDimensionalOnly, Scene::Blending::none);
    EXPECT_TRUE (unblended.renderTexture (renderer, leaf, result, 1.0));
    // One entry for each draw in order: the compo, the sub-area through the blending scene, then
    // the root area through the unblended one, which pushes no mode.
    EXPECT_EQ (leaf.blendingModes, (std::vector<juce::int64> { BlendingMode::normal, BlendingMode::normal, -1 }));
    EXPECT_EQ (map->rasterizer.metadata.projectionMatrix.getMatrix(), glm::mat4 (2.0f));
    EXPECT_EQ (map->rasterizer.metadata.viewMatrix.getMatrix(), glm::mat4 (3.0f));
    EXPECT_EQ (map->rasterizer.metadata.cameraId.getValue(), 4);

    // Another map's pass draws nothing into this map's area.
    Scene other (otherMap.get(), nullptr, Scene::Content::twoDimensionalOnly, Scene::Blending::none);
    // The answer is true although the leaf is not asked to draw, as the unchanged count of 3
    // shows; without a target the answer was false. The return value alone therefore does not tell
    // whether anything was drawn.
    EXPECT_TRUE (other.renderTexture (renderer, leaf, result, 1.0));
    EXPECT_EQ (leaf.textures.size(), 3u);
    // The area belongs to the fixture's map and the leaf is a local, so the leaf lets go of it
    // before the test ends.
    leaf.setTarget (nullptr);
}

} // namespace
} // namespace palvo
