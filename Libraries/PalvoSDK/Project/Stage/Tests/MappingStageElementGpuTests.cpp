// A mapping stage element projecting on llvmpipe (EGL surfaceless), read back: through a 90-degree
// view from the origin two 3 x 6 m planes stand side by side 3 m ahead; a perspective frustum placed
// off the view's axis maps a red texture onto them. Inside the frustum the receiving plane turns red,
// where the frustum's projection says, and the rest stays clear; the plane left out by `elements`
// stays clear everywhere. In the stage view's preview the element projects, in normal blending,
// the texture the pipeline renderer gives of its source's content map.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/TestMappingStage.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

class PalvoSDKMappingStageElementGpuTest : public layertest::LayerGpuTest
{
protected:
    static constexpr int side = 48;

    void SetUp() override
    {
        LayerGpuTest::SetUp();

        if (HasFatalFailure())
            return;

        makeRenderingServiceCurrent();

        pipeline.reset (make<Pipeline> ("Pipeline"));
        ASSERT_NE (pipeline, nullptr);
        element = make<MappingStageElement> ("MappingStageElement");
        ASSERT_NE (element, nullptr);
        frustum = dynamic_cast<FieldOfViewPerspectiveFrustum*> (element->mapping.get());
        ASSERT_NE (frustum, nullptr);
        placeAt (*element, { 0.4f, -0.3f, 0.0f }, {});
        left = makePlane (-1.5f);
        right = makePlane (1.5f);

        for (auto* child : std::initializer_list<StageElement*> { element, left, right })
            pipeline->stage.elements.append (child, true);

        setWorldMatrices (pipeline->stage);

        // The red picture the element projects.
        redSource = std::make_unique<FrameBufferRenderer>();
        redSource->initialize (gpu->context.get(), nullptr, "MappingRedSource", false);
        RenderingParameters parameters;
        redSource->configure (parameters, { 4.0f, 4.0f }, true, false);
        ASSERT_TRUE (redSource->beginRendering());
        redSource->bindAndClear ({ 1.0f, 0.0f, 0.0f, 1.0f }, false);
        redSource->endRendering (1);
        ASSERT_NE (redSource->getFirstOutputTexture(), nullptr);
    }

    void TearDown() override
    {
        redSource.reset();
        pipeline.reset();

        if (service != nullptr)
        {
            service->dataSpace.clear();
            service->engineSpace.clear();
        }

        LayerGpuTest::TearDown();
    }

    /** The stage is not loaded here: each element of its top level stands at its placement. */
    static void setWorldMatrices (RootStageElement& stage)
    {
        for (int i = 0; i < stage.elements.getNumElements(); ++i)
            if (auto* child = stage.elements.getTypedElement (i))
                child->worldMatrix.setMatrix (child->getPlacementMatrix());
    }

    static void placeAt (StageElement& stageElement, glm::vec3 position, glm::vec3 angles)
    {
        auto* placed = dynamic_cast<PositionOrientation3dPlacement*> (stageElement.placement.get());
        ASSERT_NE (placed, nullptr);
        placed->position.setComponents (position.x, position.y, position.z);
        placed->orientation.setAngles (angles);
    }

    /** A 3 m wide, 6 m high plane centred at (x, 0, -3), facing the view. */
    Surface* makePlane (float x)
    {
        auto* surface = make<stagetest::MappingTestSurface> ("MappingTestSurface");
        auto* generator = make<GeometryGenerator> ("PlaneGeometryGenerator");
        EXPECT_NE (surface, nullptr);
        EXPECT_NE (generator, nullptr);

        if (surface == nullptr)
            return surface;

        surface->setPlaneSize (3.0f, 6.0f);
        surface->geometry.set (generator, true);
        placeAt (*surface, { x, 0.0f, -3.0f }, {});
        return surface;
    }

    /** The projection drawn through a 90-degree view from the origin into a side x side target
        cleared to blue; the pixels, rows bottom first. */
    std::vector<std::array<juce::uint8, 4>> drawProjection()
    {
        makeTarget (side);

        if (! beginPass ({ 0.0f, 0.0f, 1.0f, 1.0f }))
            return {};

        auto& renderer = *target->getGraphicsRenderer();
        // Cameras hand the renderer their projection into texture space.
        const glm::mat4 toTexture (glm::vec4 (0.5f, 0.0f, 0.0f, 0.0f), glm::vec4 (0.0f, -0.5f, 0.0f, 0.0f),
                                   glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f), glm::vec4 (0.5f, 0.5f, 0.0f, 1.0f));
        renderer.setCamera (toTexture * glm::perspective (glm::half_pi<float>(), 1.0f, 0.1f, 100.0f), glm::mat4 (1.0f), nullptr);
        renderer.enterCamera();
        renderer.pushBlendingMode (GraphicsRenderer::normalBlending);
        projected = element->projectOnSurfaces (renderer, redSource->getFirstOutputTexture(), {}, true, glm::mat4 (1.0f));
        renderer.popBlendingMode();
        renderer.leaveCamera();
        target->endRendering (1);
        return readPixels();
    }

    enum class Expected { red, clear, unsure };

    /** What the pixel at column x, row y (bottom first) should show when the plane it sees (if
        any) receives the mapping: red inside the frustum, clear outside it or off the planes;
        unsure within a pixel and a half of an edge. */
    Expected expectedAt (int x, int y, bool leftReceives, bool rightReceives)
    {
        // The view ray through the pixel centre meets z = -3 at 3 times its normalised coordinates.
        const auto ndc = glm::vec2 ((x + 0.5f) / side * 2.0f - 1.0f, (y + 0.5f) / side * 2.0f - 1.0f);
        const glm::vec3 point (3.0f * ndc.x, 3.0f * ndc.y, -3.0f);
        const auto margin = 1.5f * 6.0f / side;

        if (std::abs (point.x) < margin)
            return Expected::unsure;

        if (! (point.x < 0.0f ? leftReceives : rightReceives))
            return Expected::clear;

        const auto local = glm::inverse (element->worldMatrix.getMatrix()) * glm::vec4 (point, 1.0f);
        const auto q = frustum->getProjectionMatrix() * local;
        const auto uv = glm::vec2 (q) / q.w;
        // The texture-space distance one pixel of the view covers, near enough here.
        const auto slack = 0.06f;

        if (uv.x > slack && uv.x < 1.0f - slack && uv.y > slack && uv.y < 1.0f - slack)
            return Expected::red;

        if (uv.x < -slack || uv.x > 1.0f + slack || uv.y < -slack || uv.y > 1.0f + slack)
            return Expected::clear;

        return Expected::unsure;
    }

    /** Checks every pixel against expectedAt; answers how many were red and how many clear. */
    std::pair<int, int> checkPixels (const std::vector<std::array<juce::uint8, 4>>& pixels, bool leftReceives, bool rightReceives)
    {
        int red = 0, clear = 0;
        EXPECT_EQ (pixels.size(), (size_t) (side * side));

        if (pixels.size() != (size_t) (side * side))
            return { 0, 0 };

        int wrong = 0;

        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                const auto& p = pixels[(size_t) (x + side * y)];
                const auto isRed = p[0] > 200 && p[1] < 30 && p[2] < 30;
                const auto isClear = p[0] < 30 && p[1] < 30 && p[2] > 200;

                switch (expectedAt (x, y, leftReceives, rightReceives))
                {
                    case Expected::red:     red += isRed ? 1 : 0; if (! isRed && wrong++ < 5) ADD_FAILURE() << "not red at " << x << ", " << y << ": " << (int) p[0] << " " << (int) p[1] << " " << (int) p[2] << " " << (int) p[3]; break;
                    case Expected::clear:   clear += isClear ? 1 : 0; if (! isClear && wrong++ < 5) ADD_FAILURE() << "not clear at " << x << ", " << y << ": " << (int) p[0] << " " << (int) p[1] << " " << (int) p[2] << " " << (int) p[3]; break;
                    case Expected::unsure:  break;
                }
            }
        }

        EXPECT_EQ (wrong, 0);

        if (wrong > 0)
            for (int y = side - 1; y >= 0; --y)
            {
                std::string row;
                for (int x = 0; x < side; ++x)
                {
                    const auto& p = pixels[(size_t) (x + side * y)];
                    const auto e = expectedAt (x, y, leftReceives, rightReceives);
                    row += p[0] > 200 ? (e == Expected::red ? 'R' : 'r') : p[2] > 200 ? (e == Expected::clear ? '.' : ',') : '?';
                }
                std::printf ("%s\n", row.c_str());
            }
        return { red, clear };
    }

    const enginetest::ScopedTestClasses planeClasses { "MappingStageElementGpuTests",
        { zek::registerClass<stagetest::MappingTestSurfaceClass> ("MappingTestSurface") } };
    std::unique_ptr<Pipeline> pipeline;
    MappingStageElement* element = nullptr;
    FieldOfViewPerspectiveFrustum* frustum = nullptr;
    Surface* left = nullptr;
    Surface* right = nullptr;
    std::unique_ptr<FrameBufferRenderer> redSource;
    bool projected = false;
};

TEST_F (PalvoSDKMappingStageElementGpuTest, TheFrustumColoursWhatItCoversOfTheReceivingSurfacesAndLeavesTheRest)
{
    // The frustum's picture falls partly on both planes, and not all of either.
    int leftInside = 0, rightInside = 0, outside = 0;

    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (expectedAt (x, y, true, true) == Expected::red)
                ++(x < side / 2 ? leftInside : rightInside);
            else if (expectedAt (x, y, true, true) == Expected::clear)
                ++outside;

    ASSERT_GT (leftInside, 20);
    ASSERT_GT (rightInside, 20);
    ASSERT_GT (outside, 100);

    const auto both = checkPixels (drawProjection(), true, true);
    EXPECT_TRUE (projected);
    EXPECT_EQ (both.first, leftInside + rightInside);
    EXPECT_GT (both.second, 100);

    // The right plane left out: it stays clear where the frustum covers it too.
    element->elements.add (right);
    const auto onlyLeft = checkPixels (drawProjection(), true, false);
    EXPECT_EQ (onlyLeft.first, leftInside);

    // Only what `elements` covers: the right plane alone.
    element->exclude.setValue (false, zek::Notify::yes);
    const auto onlyRight = checkPixels (drawProjection(), false, true);
    EXPECT_EQ (onlyRight.first, rightInside);
}

TEST_F (PalvoSDKMappingStageElementGpuTest, InPreviewItProjectsTheTextureOfItsSourcesContentMapInNormalBlending)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    ASSERT_NE (project, nullptr);
    auto* map = make<ContentMap> ("ContentMap");
    ASSERT_NE (map, nullptr);
    map->rasterizer.resolution.setSize (32, 16);
    project->pipeline.contentMaps.append (map, true);
    auto* sub = new ContentArea();
    map->rootArea.areas.append (sub, true);

    auto* mapping = make<MappingStageElement> ("MappingStageElement");
    auto* surface = makePlane (0.0f);
    ASSERT_NE (mapping, nullptr);
    project->pipeline.stage.elements.append (mapping, true);
    project->pipeline.stage.elements.append (surface, true);
    mapping->source.set (sub, false);

    // The map's picture leaves through parts that follow the engine's frame: the project runs in one.
    auto* engine = new Engine();
    service->engineSpace.setRootObject (engine, true);
    auto* held = project.release();
    service->dataSpace.setRootObject (held, true);
    held->attachToEngine (engine, false);
    engine->renderingContext.frameInformation.number.setValue (1);
    setWorldMatrices (held->pipeline.stage);

    PipelineRenderer pipelineRenderer (gpu->context.get(), &held->masterScene);
    pipelineRenderer.processFrame (1, false);
    StageRenderingOptions options;
    options.renderingMode.setValue (StageRenderingMode::preview);
    StageRenderingContext context (options, &pipelineRenderer);
    stagetest::MappingRecordingRenderer recorder;
    mapping->renderOnStage (recorder, context);

    auto* expected = pipelineRenderer.getRasterizerTexture (map->rasterizer, true, false);
    ASSERT_NE (expected, nullptr) << "the map has a picture";
    EXPECT_EQ (mapping->shader.texture.get(), expected) << "the pixelized form, off air, of the whole map";
    EXPECT_EQ (recorder.calls.joinIntoString (", "),
               "blend " + juce::String ((int) GraphicsRenderer::normalBlending) + ", push 0 0 -3, begin Surface3dMappingFragmentColorShader, end, pop, unblend, "
               "push 0 0 0, helper " + mapping->mapping->getName() + ", pop");

    // Simulation and illumination project nothing; the helper is registered all the same.
    for (auto mode : { StageRenderingMode::simulation, StageRenderingMode::illumination })
    {
        options.renderingMode.setValue (mode);
        recorder.reset();
        mapping->renderOnStage (recorder, context);
        EXPECT_EQ (recorder.calls.joinIntoString (", "), "push 0 0 0, helper " + mapping->mapping->getName() + ", pop") << mode;
    }

    options.renderingMode.setValue (StageRenderingMode::preview);

    // A source outside any map: no projection, the helper still.
    mapping->source.set (&surface->processor, false);
    recorder.reset();
    mapping->renderOnStage (recorder, context);
    EXPECT_EQ (recorder.calls.joinIntoString (", "), "push 0 0 0, helper " + mapping->mapping->getName() + ", pop");
}

} // namespace
} // namespace palvo
