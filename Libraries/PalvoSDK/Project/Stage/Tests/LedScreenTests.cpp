// What an LED screen does without a GPU: its resolution follows its source, its status tells a
// missing, empty or mismatched source, its name comes from its content area, it is the canvas of
// what lies below it, it is hit through its generator's geometry, and a simulated stage takes its
// light.

#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Project/Stage/Tests/TestLedScreen.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Integer.h"

#include <gtest/gtest.h>

#include <thread>

namespace palvo::stagetest
{
namespace
{

/** A source that is nothing but a canvas of a resolution the test sets, with a variable it says it
    depends on. */
class LedScreenTestsCanvas : public Element,
                             public Canvas
{
public:
    LedScreenTestsCanvas()                              { level.setParent (this); }

    // A plain field with no change notification: a test that assigns it must call preUpdate or
    // checkStatus afterwards, which is when the screen reads it again.
    glm::vec2 resolution { 1920.0f, 1080.0f };
    // Its value is never read; the dependency test only compares its address.
    zek::Integer level;

    // Zero on purpose: the screen's size in the canvas test can then only come from its own
    // canvasSize, not from its source.
    glm::vec2 getSize() const override                  { return {}; }
    glm::vec2 getResolution() const override            { return resolution; }
    zek::Object& asObject() override                    { return *this; }

    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override
    {
        // The method is const, which makes level const here, while the declarator takes a mutable
        // object reference; the cast only bridges that and nothing is modified.
        declarator.declareDependency (const_cast<zek::Integer&> (level));
    }
};

class LedScreenTestsCanvasClass : public zek::CppClassOf<LedScreenTestsCanvas, LedScreenTestsCanvasClass>
{ public: LedScreenTestsCanvasClass() : CppClassOf ({ "Element", false, {}, {} }) {} };

/** Keeps what it is told a value depends on, in order. */
class LedScreenTestsDeclarator : public zek::VariableDependenciesDeclarator
{
public:
    // Stores addresses, so a test can check identity and order; the declared objects must outlive
    // the declarator.
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    std::vector<zek::Object*> declared;
};

/** Keeps the lights pushed last. */
class LedScreenTestsLightRenderer : public DummyGraphicsRenderer
{
public:
    // Replaced by every push, so it shows the latest set of lights and not an accumulation. The
    // pointers are not owned.
    std::vector<LightShader*> lastPush;
    void pushLights (const std::vector<LightShader*>& lights) override   { lastPush = lights; }
};

class PalvoSDKLedScreenTest : public StageTest
{
protected:
    // Being a member, it registers both classes while the fixture is constructed, before a test
    // body asks for them by name.
    const enginetest::ScopedTestClasses screenClasses { "LedScreenTests",
        { test::testLedScreenRegistration(),
          zek::registerClass<LedScreenTestsCanvasClass> ("LedScreenTestsCanvas") } };

    // A destructor body runs before the members are destroyed, so the data space is emptied while
    // screenClasses still exists.
    ~PalvoSDKLedScreenTest() override       { service.dataSpace.clear(); }

    // Hands out a raw pointer: the caller either wraps it in a unique_ptr or appends it to a
    // parent element.
    static test::TestLedScreen* makeScreen (const juce::String& name = "Screen")
    {
        return makeElement<test::TestLedScreen> ("TestLedScreen", name);
    }

    /** A screen of fixed size width x height, or an inherited one when width is 0. */
    static void setScreenResolution (LedScreen& screen, int width, int height)
    {
        // Only the width is the marker for inheriting; the height is then ignored.
        if (width == 0)
        {
            screen.resolution.preset.setValue (imageResolutionPresets::inheritedResolution);
            return;
        }

        // The preset has to leave the inherited one, under which preUpdate would replace the size
        // with that of the source.
        screen.resolution.preset.setValue (imageResolutionPresets::custom);
        screen.resolution.setSize (width, height);
    }

    FrameInformation& frame()               { return engine->renderingContext.frameInformation; }
};

TEST_F (PalvoSDKLedScreenTest, TheStatusTellsAMissingOrEmptySourceAndASizeThatIsNoSmallRatioOfTheContent)
{
    std::unique_ptr<test::TestLedScreen> screen (makeScreen());
    std::unique_ptr<LedScreenTestsCanvas> content (make<LedScreenTestsCanvas> ("LedScreenTestsCanvas", "Content"));
    ASSERT_NE (content, nullptr);

    {
        zek::SuccessStatus status;
        // The result is false and the reason lands in the status passed in. This runs before a
        // source is set, so the missing source is what gets reported.
        EXPECT_FALSE (screen->checkStatus (status));
        EXPECT_TRUE (status.isError());
        EXPECT_EQ (status.getMessage(), "No source: cannot determine resolution");
    }

    screen->source.set (content.get(), true);

    struct Case { const char* name; glm::vec2 content; int width, height; int state; const char* message; };
    // Each axis is judged on its own as screen over content: 1280/1920 = 2/3 passes, 1000/1920 =
    // 25/48 does not. The cases put the limit between 4 and 5, in either direction: 7680/1920 =
    // 4/1 passes, while 9600/1920 = 5/1 and 216/1080 = 1/5 warn. A height of 0.5 counts as empty
    // even for an inheriting screen, so emptiness takes precedence over inheritance.
    const Case cases[] = {
        { "zero content width", { 0.0f, 1080.0f }, 1920, 1080, zek::SuccessState::error, "Empty resolution" },
        { "content height under a pixel", { 1920.0f, 0.5f }, 0, 0, zek::SuccessState::error, "Empty resolution" },
        { "inherited, whatever the content", { 1000.0f, 77.0f }, 0, 0, zek::SuccessState::success, "" },
        { "same size", { 1920.0f, 1080.0f }, 1920, 1080, zek::SuccessState::success, "" },
        { "twice the content (2/1, 2/1)", { 1920.0f, 1080.0f }, 3840, 2160, zek::SuccessState::success, "" },
        { "2/3 across, 1/1 down", { 1920.0f, 1080.0f }, 1280, 1080, zek::SuccessState::success, "" },
        { "4/1 across is still small", { 1920.0f, 1080.0f }, 7680, 1080, zek::SuccessState::success, "" },
        { "25/48 across", { 1920.0f, 1080.0f }, 1000, 1080, zek::SuccessState::warning,
          "Resolution mismatch: content is 1920x1080, screen is 1000x1080" },
        { "5/1 across", { 1920.0f, 1080.0f }, 9600, 1080, zek::SuccessState::warning,
          "Resolution mismatch: content is 1920x1080, screen is 9600x1080" },
        { "fine across, 1/5 down", { 1920.0f, 1080.0f }, 1920, 216, zek::SuccessState::warning,
          "Resolution mismatch: content is 1920x1080, screen is 1920x216" },
        { "fractional content truncated", { 1920.7f, 1080.2f }, 1000, 1080, zek::SuccessState::warning,
          "Resolution mismatch: content is 1920x1080, screen is 1000x1080" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        content->resolution = c.content;
        // Screen and content are shared by all cases, so both sides are set again on each pass and
        // no case depends on the one before it.
        setScreenResolution (*screen, c.width, c.height);

        zek::SuccessStatus status;
        // The return value is true for success alone: a warning gives false just as an error does,
        // and only the state tells them apart.
        EXPECT_EQ (screen->checkStatus (status), c.state == zek::SuccessState::success);
        EXPECT_EQ (status.getState(), c.state);
        EXPECT_EQ (status.getMessage(), juce::String (c.message));
    }
}

TEST_F (PalvoSDKLedScreenTest, EachPreUpdateBindsTheResolutionToTheSourcesCanvas)
{
    std::unique_ptr<test::TestLedScreen> screen (makeScreen());
    std::unique_ptr<LedScreenTestsCanvas> content (make<LedScreenTestsCanvas> ("LedScreenTestsCanvas", "Content"));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (screen->resolution.preset.getValue(), imageResolutionPresets::inheritedResolution) << "a new screen inherits";

    screen->source.set (content.get(), true);
    content->resolution = { 1280.0f, 720.0f };
    // Binding happens here and not when the source is set; the name, the canvas and the size
    // checked below are all results of this call.
    EXPECT_TRUE (screen->preUpdate (frame()));
    EXPECT_EQ (screen->resolution.sourceResolutionName.get(), "Content Resolution");
    EXPECT_EQ (screen->resolution.sourceResolutionCanvas.get(), content.get());
    EXPECT_EQ (screen->getResolution(), glm::vec2 (1280.0f, 720.0f));

    // The source's new size shows at the next frame, and its status check agrees with it.
    content->resolution = { 640.0f, 360.0f };
    screen->preUpdate (frame());
    EXPECT_EQ (screen->resolution.width.getValue(), 640);
    EXPECT_EQ (screen->resolution.height.getValue(), 360);
    zek::SuccessStatus status;
    EXPECT_TRUE (screen->checkStatus (status)) << status.getMessage();

    // A fixed size stays, though the source is still recorded; no source: none recorded.
    setScreenResolution (*screen, 1000, 1080);
    // The content is still 640x360 at this point, so a screen that wrongly went on inheriting
    // would lose its 1000x1080.
    screen->preUpdate (frame());
    EXPECT_EQ (screen->getResolution(), glm::vec2 (1000.0f, 1080.0f));
    EXPECT_EQ (screen->resolution.sourceResolutionCanvas.get(), content.get());

    screen->source.set (nullptr, true);
    screen->preUpdate (frame());
    // The recorded canvas must follow the source back to null, or the screen would keep pointing
    // at a canvas it no longer uses.
    EXPECT_EQ (screen->resolution.sourceResolutionCanvas.get(), nullptr);
}

TEST_F (PalvoSDKLedScreenTest, AScreenFedByAContentAreaIsNamedAfterItAndDependsOnItsSource)
{
    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap", "Map"));
    ASSERT_NE (map, nullptr);
    auto* area = make<ContentArea> ("ContentArea", "Area");
    map->rootArea.areas.append (area, false);

    // Declared after the map, so it is destroyed first and the area it refers to outlives it.
    std::unique_ptr<test::TestLedScreen> screen (makeScreen (""));
    // Taken before a source is set, as the reference for the fallback name checked further down.
    const auto unnamed = screen->getDefaultName();
    EXPECT_FALSE (unnamed.startsWith ("Led Map")) << unnamed;

    screen->source.set (area, true);
    // The name joins that of the map owning the area and that of the area itself: "Map" and "Area"
    // give "Led Map -> Area".
    EXPECT_EQ (screen->getDefaultName(), "Led Map -> Area");

    // A rasterizer is no content area: the element's own default name.
    screen->source.set (&map->rasterizer, true);
    EXPECT_EQ (screen->getDefaultName(), unnamed);

    // The source, then what the source itself depends on, then the rest of the element.
    std::unique_ptr<LedScreenTestsCanvas> content (make<LedScreenTestsCanvas> ("LedScreenTestsCanvas", "Content"));
    screen->source.set (content.get(), true);
    LedScreenTestsDeclarator declarator;
    screen->declareVariableDependencies (declarator);
    // Stops the test here if there are too few entries, since the next lines index the first two.
    ASSERT_GE (declarator.declared.size(), 2u);
    EXPECT_EQ (declarator.declared[0], &screen->source);
    EXPECT_EQ (declarator.declared[1], &content->level);

    screen->source.set (nullptr, true);
    LedScreenTestsDeclarator alone;
    screen->declareVariableDependencies (alone);
    ASSERT_FALSE (alone.declared.empty());
    // The source property is declared even when it holds nothing, so a source set later is still
    // noticed as a dependency.
    EXPECT_EQ (alone.declared[0], &screen->source);
    EXPECT_EQ (std::count (alone.declared.begin(), alone.declared.end(), &content->level), 0);
}

TEST_F (PalvoSDKLedScreenTest, TheScreenIsTheCanvasOfAllBelowItWithItsPipelinesQuality)
{
    std::unique_ptr<Pipeline> pipeline (makePipeline());
    auto* screen = makeScreen();
    auto* locator = make<PointLocator> ("PointLocator", "Corner");
    ASSERT_NE (locator, nullptr);
    screen->locators.append (locator, true);
    std::unique_ptr<LedScreenTestsCanvas> content (make<LedScreenTestsCanvas> ("LedScreenTestsCanvas", "Content"));
    screen->source.set (content.get(), true);
    setScreenResolution (*screen, 800, 600);
    screen->canvasSize = { 4.0f, 3.0f };

    // Its locators too get the screen, not the source's canvas.
    EXPECT_EQ (&getElementCanvas (*locator), static_cast<Canvas*> (screen));
    EXPECT_EQ (screen->getCanvasOfChild (screen->resolution), static_cast<Canvas*> (screen));
    EXPECT_EQ (screen->getResolution(), glm::vec2 (800.0f, 600.0f));
    EXPECT_EQ (screen->getSize(), glm::vec2 (4.0f, 3.0f));
    // 4 units across 800 pixels is 4 / 800 = 0.005 per pixel.
    EXPECT_NEAR (screen->getPixelPitch().x, 0.005f, 1e-7f);

    EXPECT_EQ (screen->getRenderingParameters(), nullptr) << "outside a pipeline";
    pipeline->stage.elements.append (screen, true);
    // Compares addresses: the screen must return the pipeline's own parameters, not a copy with
    // equal values.
    EXPECT_EQ (screen->getRenderingParameters(), &pipeline->parameters.defaultProcessorQuality);
}

TEST_F (PalvoSDKLedScreenTest, HitTestsGoThroughTheGeneratorsGeometryUnderThePlacement)
{
    std::unique_ptr<test::TestLedScreen> screen (makeScreen());
    place (*screen, { 1.0f, 2.0f, 3.0f });

    // Asked off the rendering thread (as the user interface asks), the generator makes its
    // geometry without a graphics context.
    std::thread ([&]
    {
        glm::mat4 matrix (1.0f);
        // The matrix is an output as well: getGeometry fills it with the placement. A failed
        // assertion leaves only this lambda, and the checks after the join still run.
        ASSERT_NE (screen->getGeometry (matrix), nullptr);
        EXPECT_TRUE (near (matrix, placementOf (*screen))) << text (matrix);
        // glm stores matrices by column, so index 3 is the translation.
        EXPECT_EQ (matrix[3], glm::vec4 (1.0f, 2.0f, 3.0f, 1.0f));

        // The unit plane, centred on its anchor, sits at the placement.
        const auto box = screen->getBoundingBox();
        ASSERT_FALSE (box.isEmpty());
        EXPECT_NEAR (box.getCentre().x, 1.0f, 1e-5f);
        EXPECT_NEAR (box.getCentre().y, 2.0f, 1e-5f);
        EXPECT_NEAR (box.getCentre().z, 3.0f, 1e-5f);
        const auto extents = box.getExtents();
        EXPECT_NEAR (std::max ({ extents.x, extents.y, extents.z }), 1.0f, 1e-5f);

        // A ray along the plane's normal through its centre hits it there; one beside it misses.
        const auto thinnest = extents.x < extents.y ? (extents.x < extents.z ? 0 : 2) : (extents.y < extents.z ? 1 : 2);
        glm::vec3 along (0.0f);
        along[thinnest] = 10.0f;
        const glm::vec3 centre (1.0f, 2.0f, 3.0f);
        glm::vec3 hit (0.0f);
        ASSERT_TRUE (screen->rayHitTest ({ centre + along, centre - along }, hit));
        EXPECT_NEAR (glm::distance (hit, centre), 0.0f, 1e-4f);
        glm::vec3 beside (5.0f);
        // Shifts the ray by 5 along both in-plane axes, far past the half width of 0.5, and leaves
        // it unshifted along the normal.
        beside[thinnest] = 0.0f;
        EXPECT_FALSE (screen->rayHitTest ({ centre + beside + along, centre + beside - along }, hit));
    }).join();

    // Without a placement: the identity; without a generator: nothing to hit.
    screen->placement.set (nullptr, true);
    // Starts as something other than the identity, so the check below proves that getGeometry
    // wrote it.
    glm::mat4 matrix (2.0f);
    screen->getGeometry (matrix);
    EXPECT_EQ (matrix, glm::mat4 (1.0f));
    screen->setGeometryGenerator (nullptr);
    EXPECT_EQ (screen->getGeometry (matrix), nullptr);
    glm::vec3 hit (0.0f);
    // This segment passes through the origin, where a plane without placement would stand, so the
    // miss comes from the absent generator.
    EXPECT_FALSE (screen->rayHitTest ({ glm::vec3 (-10.0f), glm::vec3 (10.0f) }, hit));
    EXPECT_TRUE (screen->getBoundingBox().isEmpty());
}

TEST_F (PalvoSDKLedScreenTest, ASimulatedStageIsLitByTheActiveScreensLightOverTheWhiteTextureWithoutPipelineRenderer)
{
    std::unique_ptr<GroupStageElement> stage (makeGroup ("Stage"));
    auto* screen = makeScreen();
    stage->elements.append (screen, true);
    StageRenderingOptions options;
    options.renderingMode.setValue (StageRenderingMode::simulation);
    options.ledLights.setValue (true);
    LedScreenTestsLightRenderer renderer;

    renderStage (*stage, renderer, options, nullptr, false, false);
    // Compares the whole list: exactly one light was pushed, and it is the screen's own object.
    ASSERT_EQ (renderer.lastPush, std::vector<LightShader*> { &screen->light });
    EXPECT_EQ (screen->light.texture.get(), &renderer.getStandardResources()->getWhiteTexture());
    EXPECT_EQ (screen->getLightTexture (renderer, nullptr), &renderer.getStandardResources()->getWhiteTexture());

    // Inactive, or in preview: the screen is not asked for a light.
    const auto made = screen->lightsMade;
    screen->activation.setValue (zek::ActivationState::inactive);
    renderStage (*stage, renderer, options, nullptr, false, false);
    options.renderingMode.setValue (StageRenderingMode::preview);
    // Active again before the preview render, so that each of the two renders has just one reason
    // to skip the light: first the inactive state, then the mode.
    screen->activation.setValue (zek::ActivationState::active);
    renderStage (*stage, renderer, options, nullptr, false, false);
    EXPECT_EQ (screen->lightsMade, made);
}

} // namespace
} // namespace palvo::stagetest
