/*
 * Checks, through getters, shared globals and a recording graphics context, how
 * ConcreteGraphicsRenderer keeps its drawing state: matrices, lights, groups, camera, target
 * resolution, depth, blending and helpers. Most tests use a fixture that builds a new renderer on
 * a fake context, change state through the renderer or its globals, then compare what reads back.
 * Pushes are matched by pops, and several tests also check the value left after the last pop. The
 * last test makes its own renderer, because it depends on which rendering service is current on
 * the thread.
 */
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/Type/WindingOrder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A context that keeps the depth state, the winding order and the viewport it is given, and
    journals the depth-state calls. */
class RendererStateContext : public test::JournalContext
{
public:
    // These starting values matter: the depth test expects its last pop to bring back exactly test
    // off and write on.
    bool depthTest = false, depthWrite = true, clockwise = false;
    graphics::GraphicsRectangle viewport { 0, 0, 640, 360 };

    void setDepthState (bool test, bool write) override
    {
        // Each flag is written as one digit, test first, so test on with write off is journaled as
        // "depth 10".
        journal.add ("depth " + juce::String ((int) test) + juce::String ((int) write));
        depthTest = test;
        depthWrite = write;
    }

    void exchangeDepthState (bool& previousTest, bool& previousWrite, bool test, bool write) override
    {
        // The old values must be copied out before setDepthState overwrites them. Going through
        // setDepthState also puts each exchange in the journal exactly once.
        previousTest = depthTest;
        previousWrite = depthWrite;
        setDepthState (test, write);
    }

    // Any order other than clockwise is stored as false, so the context knows only two states.
    void setWindingOrder (int order) override       { clockwise = order == graphics::WindingOrder::clockwise; }
    bool isWindingOrderClockwise() override         { return clockwise; }
    graphics::GraphicsRectangle getViewport() override   { return viewport; }
};

// glm indexes by column first, hence actual[c][r]. EXPECT_NEAR doesn't stop at a failure, so one
// call can report every wrong element. The tolerance is absolute, not relative to the size of the
// value.
void expectRendererStateMatrix (const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-5f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR (actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
}

glm::mat4 rendererStateTranslation (float x, float y, float z)
{
    return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, z));
}

// GoogleTest builds a new fixture for each test, so state left on the renderer by one test can't
// reach the next.
class PalvoSDKConcreteRendererState : public ::testing::Test
{
protected:
    // Must stay declared before the renderer: members are initialised in declaration order and
    // destroyed in reverse, so the context exists when create receives it and goes away last.
    RendererStateContext context;
    std::unique_ptr<ConcreteGraphicsRenderer> renderer = ConcreteGraphicsRenderer::create (context);
};

//==============================================================================
TEST_F (PalvoSDKConcreteRendererState, TheWindowBaseMapsWindowCoordinatesToClipSpaceAndIsHiddenFromHelpers)
{
    const auto base = ConcreteGraphicsRenderer::getWindowBaseMatrix();
    expectRendererStateMatrix (renderer->getWindowMatrix(), base);
    expectRendererStateMatrix (renderer->getModelMatrix(), glm::mat4 (1.0f));

    // Top left to (-1, 1), bottom right to (1, -1), the centre to the origin; depth untouched.
    struct Case { glm::vec4 window, clip; };
    // The base doubles x and shifts it by -1, and does the same to y with the sign flipped: x' =
    // 2x - 1, y' = 1 - 2y. So (0.5, 0.5) gives (0, 0), and the depth of 0.3 in the first case
    // shows z passing through.
    const Case cases[] = { { { 0.0f, 0.0f, 0.3f, 1.0f }, { -1.0f, 1.0f, 0.3f, 1.0f } },
                           { { 1.0f, 1.0f, 0.0f, 1.0f }, { 1.0f, -1.0f, 0.0f, 1.0f } },
                           { { 0.5f, 0.5f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 1.0f } } };

    for (const auto& c : cases)
    {
        const auto clip = base * c.window;
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (clip[i], c.clip[i]) << "component " << i;
    }

    // Outside a camera, the full transform of a fresh renderer is the identity.
    expectRendererStateMatrix (renderer->getModelViewProjectionWindowMatrix(), glm::mat4 (1.0f));

    // The helper state's window leaves the base out: the identity first, then what was pushed.
    renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always);
    Element element;
    renderer->addHelper (element);
    // The scale applies first, then the translation, so the window corner (1, 1) lands on (0.5 +
    // 0.25, 0.25 + 0.5) = (0.75, 0.75).
    const auto pushed = glm::scale (rendererStateTranslation (0.25f, 0.5f, 0.0f), glm::vec3 (0.5f, 0.25f, 1.0f));
    renderer->pushWindowMatrix (pushed);
    // The two getters differ on purpose: the window matrix includes the base, while the full
    // transform outside a camera leaves it out.
    expectRendererStateMatrix (renderer->getWindowMatrix(), base * pushed);
    expectRendererStateMatrix (renderer->getModelViewProjectionWindowMatrix(), pushed);
    // The same element is added again while the push is active, so the two recorded states can
    // differ only through the window matrix.
    renderer->addHelper (element);
    renderer->popWindowMatrix();

    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ (renderer->getHelpers().size(), 2u);
    expectRendererStateMatrix (renderer->getHelpers()[0].getState().window, glm::mat4 (1.0f));
    expectRendererStateMatrix (renderer->getHelpers()[1].getState().window, pushed);
    // The one matrix left is the base, which the push and pop above must not remove.
    EXPECT_EQ (renderer->getNumWindowMatrices(), 1u);
}

TEST_F (PalvoSDKConcreteRendererState, TheDefaultLightStandsInOnlyWhenAskedAndNoLightIsPushed)
{
    // Starts with a null entry so that the empty result proves getLights clears the vector it is
    // given instead of appending to it.
    std::vector<LightShader*> lights { nullptr };
    renderer->getLights (false, lights);
    EXPECT_TRUE (lights.empty());

    renderer->getLights (true, lights);
    ASSERT_EQ (lights.size(), 1u);
    auto* light = dynamic_cast<DefaultLightShader*> (lights[0]);
    ASSERT_NE (light, nullptr);
    const auto direction = light->direction.getVector();
    // The expected values are (-2, -3, -4) scaled to unit length: the length is sqrt(29), about
    // 5.385, and 2 / 5.385 is about 0.3714.
    EXPECT_NEAR (direction.x, -0.3714f, 1e-4f);
    EXPECT_NEAR (direction.y, -0.5571f, 1e-4f);
    EXPECT_NEAR (direction.z, -0.7428f, 1e-4f);

    // Whatever a draw did to it, the next request sets the direction again.
    light->direction.setVector (glm::vec3 (0.0f, 0.0f, 1.0f));
    renderer->getLights (true, lights);
    // Read through the pointer from the earlier request, so this also shows that the same light
    // object is reused and reset.
    EXPECT_NEAR (light->direction.getVector().z, -0.7428f, 1e-4f);

    DefaultLightShader first, second;
    renderer->pushLights ({ &first, &second });
    renderer->pushLights ({ &first });
    renderer->getLights (true, lights);
    // Lights come back in push order, a light pushed twice is listed twice, and the default light
    // is absent even though it was asked for.
    EXPECT_EQ (lights, (std::vector<LightShader*> { &first, &second, &first }));
    // The count is in lights, not in pushLights calls: taking two off the end of first, second,
    // first leaves one, where undoing two calls would leave none.
    renderer->popLights (2);
    renderer->getLights (true, lights);
    EXPECT_EQ (lights, std::vector<LightShader*> { &first });
    renderer->popLights (1);
}

TEST_F (PalvoSDKConcreteRendererState, NestedGroupsPublishTheOutermostGroupUntilItEnds)
{
    auto& globals = renderer->getGlobals();
    renderer->beginGroup (2, 5);
    // Only the nesting depth should change here; the inner 4 of 9 must not replace the outer 2 of
    // 5.
    renderer->beginGroup (4, 9);
    EXPECT_EQ (globals.currentGroup.getValue(), 2);
    EXPECT_EQ (globals.numGroups.getValue(), 5);

    renderer->endGroup();
    EXPECT_EQ (globals.currentGroup.getValue(), 2) << "an inner end changes nothing";
    EXPECT_EQ (globals.numGroups.getValue(), 5);

    renderer->endGroup();
    EXPECT_EQ (globals.currentGroup.getValue(), 0);
    EXPECT_EQ (globals.numGroups.getValue(), 0);
    EXPECT_EQ (renderer->getGroupNesting(), 0);

    renderer->beginGroup (1, 3);
    EXPECT_EQ (globals.currentGroup.getValue(), 1) << "a new outermost group publishes again";
    renderer->endGroup();
}

TEST_F (PalvoSDKConcreteRendererState, TheCameraStateLivesInTheGlobalsAndADeadCameraReadsAsNone)
{
    auto& globals = renderer->getGlobals();
    const auto projection = glm::perspective (1.0f, 1.5f, 0.1f, 100.0f);
    const auto view = rendererStateTranslation (0.0f, 0.0f, -4.0f);
    // Held by a unique_ptr so that the test can destroy the camera while the renderer still has it
    // set.
    auto camera = std::make_unique<AffineCamera>();

    renderer->setCamera (projection, view, camera.get());
    expectRendererStateMatrix (globals.projection.getMatrix(), projection);
    expectRendererStateMatrix (globals.view.getMatrix(), view);
    expectRendererStateMatrix (renderer->getProjectionMatrix(), projection);
    expectRendererStateMatrix (renderer->getViewMatrix(), view);
    EXPECT_EQ (renderer->getCamera(), camera.get());

    // Setting a camera does not enter it; only enterCamera turns the flag on.
    EXPECT_FALSE (renderer->isInsideCamera());
    renderer->enterCamera();
    EXPECT_TRUE (globals.insideCamera.getValue());
    EXPECT_TRUE (renderer->isInsideCamera());
    renderer->pushModelMatrix (rendererStateTranslation (1.0f, 0.0f, 0.0f));
    // The model translation applies first, then view, then projection. Only the base is on the
    // window stack, and it is left out here too, so no window factor appears.
    expectRendererStateMatrix (renderer->getModelViewProjectionWindowMatrix(), projection * view * rendererStateTranslation (1.0f, 0.0f, 0.0f));
    renderer->popModelMatrix();
    renderer->leaveCamera();
    EXPECT_FALSE (globals.insideCamera.getValue());

    // The renderer isn't told that the camera is gone, yet it must report null and not a dangling
    // pointer.
    camera.reset();
    EXPECT_EQ (renderer->getCamera(), nullptr);
}

TEST_F (PalvoSDKConcreteRendererState, DerivedMatricesFollowWhicheverInputsChanged)
{
    auto& g = renderer->getGlobals();
    // Recomputes every derived matrix from the inputs as they stand now, so the same check works
    // after any change. It must run after updateDerivedMatrices, which also clears the flags.
    const auto check = [&g]
    {
        const auto window = g.window.getMatrix(), projection = g.projection.getMatrix();
        const auto view = g.view.getMatrix(), model = g.model.getMatrix();
        expectRendererStateMatrix (g.inverseWindow.getMatrix(), glm::inverse (window));
        expectRendererStateMatrix (g.inverseView.getMatrix(), glm::inverse (view));
        expectRendererStateMatrix (g.inverseModel.getMatrix(), glm::inverse (model));
        expectRendererStateMatrix (g.modelView.getMatrix(), view * model);
        expectRendererStateMatrix (g.inverseModelView.getMatrix(), glm::inverse (view * model));
        expectRendererStateMatrix (g.projectionWindow.getMatrix(), window * projection);
        // Inverses that include the projection get a looser tolerance, since inverting it
        // magnifies float rounding.
        expectRendererStateMatrix (g.inverseProjectionWindow.getMatrix(), glm::inverse (window * projection), 1e-4f);
        expectRendererStateMatrix (g.modelViewProjectionWindow.getMatrix(), window * projection * view * model);
        expectRendererStateMatrix (g.inverseModelViewProjectionWindow.getMatrix(), glm::inverse (window * projection * view * model), 1e-4f);
        EXPECT_FALSE (g.windowChanged || g.projectionChanged || g.viewChanged || g.modelChanged) << "flags cleared";
    };

    renderer->updateDerivedMatrices();
    // This trace lasts until the end of the test, so failures in the loop below print "fresh"
    // along with the step's own name.
    SCOPED_TRACE ("fresh");
    check();

    // Each input alone, then all of them: every derived matrix that depends on it follows.
    struct Step { const char* name; graphics::Matrix4d* input; glm::mat4 value; };
    // The steps don't reset the inputs, so by the model step all four hold new values and the
    // products contain no identity factors.
    const Step steps[] = {
        { "window", &g.window, ConcreteGraphicsRenderer::getWindowBaseMatrix() * rendererStateTranslation (0.1f, 0.2f, 0.0f) },
        { "projection", &g.projection, glm::perspective (0.8f, 1.25f, 0.5f, 50.0f) },
        { "view", &g.view, glm::rotate (rendererStateTranslation (0.0f, 1.0f, -3.0f), 0.4f, glm::vec3 (0.0f, 1.0f, 0.0f)) },
        { "model", &g.model, glm::scale (rendererStateTranslation (2.0f, 0.0f, 0.0f), glm::vec3 (3.0f, 1.0f, 0.5f)) },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.input->setMatrix (step.value);
        renderer->updateDerivedMatrices();
        check();
    }

    // A value within FLT_EPSILON of the current one raises no flag.
    g.model.setMatrix (g.model.getMatrix());
    // The last update cleared the flag, so false here means that setting an equal matrix did not
    // raise it.
    EXPECT_FALSE (g.modelChanged);
}

TEST_F (PalvoSDKConcreteRendererState, TheTargetResolutionFollowsTheFrameBufferRendererAndItsLevelOrTheViewport)
{
    // With no frame buffer renderer set, the size comes from the context's viewport, 640 by 360.
    renderer->updateTargetResolution();
    EXPECT_EQ (renderer->getTargetResolution(), glm::ivec2 (640, 360));

    zek::Object owner;
    FrameBufferRenderer frameBufferRenderer;
    frameBufferRenderer.getFrameBufferParameters().addColorRenderTarget (
        graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha, graphics::PixelType::clamped8Bits,
        true, true, graphics::CubeFace::positiveX);
    frameBufferRenderer.setResolution (1920, 1080);
    frameBufferRenderer.initialize (&context, &owner, "State", true);
    // An ASSERT, because the frame buffer is dereferenced below.
    ASSERT_NE (frameBufferRenderer.getFrameBuffer(), nullptr);

    renderer->setFrameBufferRenderer (&frameBufferRenderer);
    EXPECT_EQ (renderer->getFrameBufferRenderer(), &frameBufferRenderer);
    // No updateTargetResolution call is needed: setting the frame buffer renderer refreshes the
    // size.
    EXPECT_EQ (renderer->getTargetResolution(), glm::ivec2 (1920, 1080));

    frameBufferRenderer.getFrameBuffer()->setMipmapLevel (2);
    renderer->setFrameBufferRenderer (&frameBufferRenderer);
    // Each level halves both sides, so level 2 gives 1920 >> 2 = 480 and 1080 >> 2 = 270. The same
    // renderer is set again so that the new level is picked up.
    EXPECT_EQ (renderer->getTargetResolution(), glm::ivec2 (480, 270));
    EXPECT_EQ (renderer->getGlobals().targetResolution.width.getValue(), 480);

    // A level past every pixel leaves none, rather than shifting past the integer's width.
    frameBufferRenderer.getFrameBuffer()->setMipmapLevel (40);
    renderer->setFrameBufferRenderer (&frameBufferRenderer);
    EXPECT_EQ (renderer->getTargetResolution(), glm::ivec2 (0, 0));

    // Changed to a size not used before, so that a stale 640 by 360 would fail the check after the
    // renderer is detached.
    context.viewport = { 0, 0, 320, 200 };
    renderer->setFrameBufferRenderer (nullptr);
    EXPECT_EQ (renderer->getTargetResolution(), glm::ivec2 (320, 200));
    frameBufferRenderer.releaseFrameBuffer();
}

TEST_F (PalvoSDKConcreteRendererState, DepthStatesAreSavedFromTheContextAndRestoredInReverse)
{
    // Empties the journal, so that the final comparison holds only the calls made by this test.
    context.take();
    renderer->pushDepthState (true, false);
    renderer->pushDepthState (false, false);
    renderer->popDepthState();
    EXPECT_TRUE (context.depthTest);
    EXPECT_FALSE (context.depthWrite);
    renderer->popDepthState();
    EXPECT_FALSE (context.depthTest);
    EXPECT_TRUE (context.depthWrite);
    // Starting from 01, the pushes write 10 and 00; the first pop restores 10 and the second
    // restores the context's own 01.
    EXPECT_EQ (context.take(), "depth 10, depth 00, depth 10, depth 01");
}

TEST_F (PalvoSDKConcreteRendererState, FrontFaceAndModifierAndBlendingStacks)
{
    EXPECT_FALSE (renderer->isFrontFaceClockwise());
    renderer->invertFrontFace();
    EXPECT_TRUE (renderer->isFrontFaceClockwise());
    renderer->invertFrontFace();
    EXPECT_FALSE (renderer->isFrontFaceClockwise());

    // Blending: replace when empty, passThrough pushed as normal.
    struct Case { juce::int64 pushed, read; };
    const Case cases[] = { { GraphicsRenderer::passThroughBlending, GraphicsRenderer::normalBlending },
                           { GraphicsRenderer::replaceBlending, GraphicsRenderer::replaceBlending },
                           { 12, 12 } };
    EXPECT_EQ (renderer->getBlendingMode(), GraphicsRenderer::replaceBlending);

    for (const auto& c : cases)
    {
        // Nothing is popped inside the loop, so each mode is read from the top of a growing stack.
        // The loop below must pop once per case to empty it again.
        renderer->pushBlendingMode (c.pushed);
        EXPECT_EQ (renderer->getBlendingMode(), c.read) << "pushed " << c.pushed;
    }

    for (size_t i = 0; i < std::size (cases); ++i)
        renderer->popBlendingMode();

    EXPECT_EQ (renderer->getBlendingMode(), GraphicsRenderer::replaceBlending);

    EXPECT_TRUE (renderer->getClampColor());
    renderer->setClampColor (false);
    EXPECT_FALSE (renderer->getClampColor());

    renderer->setRenderingGamma (graphics::GammaValue (1.0));
    EXPECT_DOUBLE_EQ (renderer->getGlobals().renderingGamma.getValue(), 1.0);
}

TEST (PalvoSDKConcreteRendererHelpersSwitch, FollowsTheRenderingServiceOfItsThreadUnlessFixed)
{
    RendererStateContext context;
    auto renderer = ConcreteGraphicsRenderer::create (context);
    Element element;

    // With no service to follow, the default recording mode counts as off.
    EXPECT_FALSE (renderer->areHelpersEnabled()) << "no rendering service on this thread";
    EXPECT_EQ (renderer->getStandardResources(), nullptr);
    EXPECT_FALSE (renderer->isPreloadOnly());
    EXPECT_TRUE (ConcreteGraphicsRenderer::create (context, true)->isPreloadOnly());

    {
        RenderingService rendering (RenderingService::serviceName, {});
        // Makes the service current for this block only. It is declared after the service, so it
        // ends before the service is destroyed.
        const zek::Service::ScopedCurrent current (&rendering);
        EXPECT_FALSE (renderer->areHelpersEnabled());

        // The switch is read at each call, not copied at creation.
        rendering.setHelpersEnabled (true);
        EXPECT_TRUE (renderer->areHelpersEnabled());
        renderer->addHelper (element);
        EXPECT_EQ (renderer->getHelpers().size(), 1u);

        renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
        renderer->addHelper (element);
        // The count stays at 1 although the service has helpers switched on: the never mode
        // overrides it.
        EXPECT_EQ (renderer->getHelpers().size(), 1u);
        // Follow mode must be back before the service is switched off, or the next unchanged count
        // could be due to the never mode.
        renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::followRenderingService);

        rendering.setHelpersEnabled (false);
        renderer->addHelper (element);
        EXPECT_EQ (renderer->getHelpers().size(), 1u);
        renderer->clearHelpers();
    }

    // The block has ended and no service is current, so the mode alone turns helpers on.
    renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always);
    EXPECT_TRUE (renderer->areHelpersEnabled());
}

} // namespace
} // namespace palvo
