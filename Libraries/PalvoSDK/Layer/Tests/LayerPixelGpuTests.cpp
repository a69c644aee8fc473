// A layer's geometry draw, pixel for pixel, under each kind of interpreter on llvmpipe: the plane
// drawn in red fills a 64 × 64 target, or the target keeps its clear colour.

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/FillChannelsLayerInterpreter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace palvo
{
namespace
{

class PalvoSDKLayerPixelGpuTest : public layertest::LayerGpuTest {};

TEST_F (PalvoSDKLayerPixelGpuTest, ThePlaneFillsTheFrameUnderThePassesThatDraw3dContentAndLeavesItElsewhere)
{
    using Scene = SceneLayerInterpreter;
    using Pure3d = Pure3dLayerInterpreter;

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<LayerInterpreter>()> make;
        juce::int64 primitiveKind;
        bool fills;
    };

    const Case cases[] =
    {
        { "compo", [] { return std::make_unique<CompoLayerInterpreter> (nullptr, nullptr, true); }, graphics::GeometryType::triangles, true },
        { "pure 3D", [] { return std::make_unique<Pure3d> (nullptr, Pure3d::Lights::use, Pure3d::NestedCompos::enter); },
          graphics::GeometryType::triangles, true },
        { "preload", [] { return std::make_unique<PreloadLayerInterpreter>(); }, graphics::GeometryType::triangles, true },
        { "scene with 3D", [] { return std::make_unique<Scene> (nullptr, nullptr, Scene::Content::withThreeDimensional, Scene::Blending::useRenderers); },
          graphics::GeometryType::triangles, true },
        { "fill channels", [] { return std::make_unique<FillChannelsLayerInterpreter> (nullptr); }, graphics::GeometryType::triangles, false },
        { "scene without 3D", [] { return std::make_unique<Scene> (nullptr, nullptr, Scene::Content::twoDimensionalOnly, Scene::Blending::none); },
          graphics::GeometryType::triangles, false },
        { "a volume, in a compo pass", [] { return std::make_unique<CompoLayerInterpreter> (nullptr, nullptr, true); },
          graphics::GeometryType::volume, false },
    };

    constexpr int size = 64;
    const std::array<juce::uint8, 4> red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 };
    auto& frame = makeTarget (size);

    // The unit plane (in y = 0) turned to face the camera and grown past the clip square.
    const auto fill = glm::scale (glm::rotate (glm::mat4 (1.0f), glm::radians (90.0f), glm::vec3 (1.0f, 0.0f, 0.0f)), glm::vec3 (2.5f));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<layertest::TestLayer> layer (make<layertest::TestLayer> ("LayerTestLayer"));
        auto& renderer = *frame.getGraphicsRenderer();
        layer->geometry = &resources->getPlane();
        layer->primitiveKind = c.primitiveKind;
        layer->shader = &renderer.getUniformColorizer ({ 1.0f, 0.0f, 0.0f, 1.0f });

        ASSERT_TRUE (beginPass ({ 0.0f, 0.0f, 1.0f, 1.0f }));
        const auto interpreter = c.make();
        renderer.pushModelMatrix (fill);
        renderLayer (*interpreter, renderer, *layer);
        renderer.popModelMatrix();
        EXPECT_FALSE (renderer.isInsideCamera()) << "the draw leaves the camera it entered";
        frame.endRendering (1);

        EXPECT_EQ (layer->geometryDrawn, c.fills);
        EXPECT_EQ (countPixels (c.fills ? red : blue), size * size);
    }
}

TEST_F (PalvoSDKLayerPixelGpuTest, OnlyTheRootOfATreePreloadsOnTheCurrentContext)
{
    // The context the layers find is the current rendering service's; the fixture keeps it.
    RenderingService service { "rendering", { true, {} } };
    service.graphicsContext.set (gpu->context.get(), false);
    const zek::Service::ScopedCurrent onRendering { &service };
    ASSERT_EQ (getCurrentGraphicsContext(), gpu->context.get());

    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto* inside = make<layertest::TestLayer> ("LayerTestLayer");
    scene->layers.append (inside, true);
    std::unique_ptr<layertest::TestLayer> loose (make<layertest::TestLayer> ("LayerTestLayer"));

    // A layer of a scene leaves the preload to the scene: it succeeds and draws nothing.
    EXPECT_TRUE (inside->preload());
    EXPECT_EQ (inside->draws, 0);

    // A layer that is its own root draws itself once.
    EXPECT_TRUE (loose->preload());
    EXPECT_EQ (loose->draws, 1);

    scene.reset();
    loose.reset();
    service.graphicsContext.release();
}

} // namespace
} // namespace palvo
