// The frame-buffer renderer's pass over a context that journals what it is asked: sizing from
// rendering parameters, the render-target layout, when a pass is needed and when an idle frame
// buffer goes, what a pass publishes, the flush strategy and the list of live renderers.

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/RenderingParameters.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace palvo
{
namespace
{

// Appends a 2D colour target with alpha to the renderer's parameters. An existing frame buffer is
// not touched by this: the next beginRendering makes one that fits the new layout.
void frameBufferPassAddColour (FrameBufferRenderer& renderer, juce::int64 pixelType = graphics::PixelType::clamped8Bits)
{
    renderer.getFrameBufferParameters().addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                              graphics::PixelComponents::colorWithAlpha, pixelType,
                                                              true, true, graphics::CubeFace::positiveX);
}

// Appends as well, so the order of the calls decides the indices: colour, depth, colour puts the
// depth target at 1 and the colour targets at 0 and 2.
void frameBufferPassAddDepth (FrameBufferRenderer& renderer)
{
    renderer.getFrameBufferParameters().addDepthRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                                              graphics::DepthPixelType::clamped24Bits, true,
                                                              graphics::CubeFace::positiveX);
}

// The cast gives null when the target at this index is a depth target, so the tests use the result
// to check the kind of a target as well as to reach its settings.
graphics::ColorRenderTargetParameters* frameBufferPassColourAt (FrameBufferRenderer& renderer, int index)
{
    return dynamic_cast<graphics::ColorRenderTargetParameters*> (renderer.getFrameBufferParameters().renderTargets.getElement (index));
}

// The counterpart for depth targets, null when a colour target sits at the index.
graphics::DepthRenderTargetParameters* frameBufferPassDepthAt (FrameBufferRenderer& renderer, int index)
{
    return dynamic_cast<graphics::DepthRenderTargetParameters*> (renderer.getFrameBufferParameters().renderTargets.getElement (index));
}

/** The SDK's object model, whose classes the parameters compare and copy with. */
using PalvoSDKFrameBufferPassModelTest = test::SdkObjectModelTest;

/** A renderer initialized on a journalling context, with one colour target. */
struct PalvoSDKFrameBufferPassTest : public test::SdkObjectModelTest
{
    // Declared before the renderer, which is given pointers to the context and the owner. Members
    // are destroyed in reverse order, so both are still there when the renderer goes.
    test::JournalContext context;
    zek::Object owner;
    FrameBufferRenderer renderer;

    PalvoSDKFrameBufferPassTest()
    {
        renderer.setResolution (64, 32);
        frameBufferPassAddColour (renderer);
        // The last argument, false, puts off making the frame buffer. The first beginRendering of
        // a test creates it, and the journal then starts with a create entry for 64x32 and one
        // target.
        renderer.initialize (&context, &owner, "Pass", false);
    }

    /** One whole pass ending with frameNumber; the journal emptied. */
    void runPass (juce::int64 frameNumber)
    {
        // A fatal assertion leaves runPass but not the calling test, which goes on with its next
        // statement. The pass does not count as a use of the frame buffer: only needsRendering
        // records that.
        ASSERT_TRUE (renderer.beginRendering());
        renderer.endRendering (frameNumber);
        // Drops the entries of this pass, so that a later take shows just what came after it.
        context.take();
    }
};

//==============================================================================
TEST_F (PalvoSDKFrameBufferPassModelTest, ConfigureSizesTheTargetFromTheResolutionAndTheDownSamplingRoundingHalfAwayFromZero)
{
    // Sizes that are no finite number, or larger than any texture (no context is current here), are
    // reported: one warning a side.
    constexpr auto largest = FrameBufferRenderer::largestSideWithoutContext;
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // x and y are the requested size, and the factors are powers of two to divide it by: 1 halves,
    // 2 quarters, and 6 divides by 64, so 1280 x 640 becomes 20 x 10. The last field counts the
    // warnings of both sides together.
    struct Case { const char* name; float x, y; int widthFactor, heightFactor; int width, height, warnings; };
    const Case cases[] =
    {
        { "full size",                       1920.0f, 1080.0f,   0, 0, 1920,    1080,    0 },
        { "halves and quarters, rounded",    1000.5f, 3.0f,      1, 2, 500,     1,       0 },
        { "1.5 rounds up",                   3.0f,    6.0f,      1, 2, 2,       2,       0 },
        { "below a pixel is one",            0.4f,    0.0f,      0, 0, 1,       1,       0 },
        { "negative is one",                 -8.0f,   -0.6f,     0, 0, 1,       1,       0 },
        { "a 64th",                          1280.0f, 640.0f,    6, 6, 20,      10,      0 },
        { "the largest side",                32768.0f, 65536.0f, 0, 1, largest, largest, 0 },
        { "not a number is one",             nan,     nan,       0, 3, 1,       1,       2 },
        { "infinities",                      infinity, -infinity, 0, 0, largest, 1,      2 },
        { "3e9",                             3.0e9f,  100.0f,    0, 0, largest, 100,     1 },
        { "3e9 halved is still too wide",    3.0e9f,  32769.0f,  1, 0, largest, largest, 2 },
    };

    // Must be current while configure runs, because the warnings are reported to the execution
    // context of the current service. The view added to that context collects them in the string
    // array.
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    juce::StringArray warnings;
    rendering.getExecutionContext().addView (std::make_unique<test::ErrorsView> (warnings, test::ErrorsView::Kept::warnings));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RenderingParameters parameters;
        // Unlinked so that width and height can have different factors, as the rows with 1 and 2
        // need.
        parameters.downSampling.link.setValue (false);
        parameters.downSampling.width.setValue (c.widthFactor);
        parameters.downSampling.height.setValue (c.heightFactor);

        warnings.clear();
        FrameBufferRenderer renderer;
        // The range check applies to the size after down-sampling: 65536 halved is 32768 and
        // passes silently, while 3e9 halved is 1.5e9 and is reported. Finite sizes below a pixel,
        // negative ones included, become 1 without a warning, whereas minus infinity also becomes
        // 1 but is reported.
        renderer.configure (parameters, { c.x, c.y }, true, false);
        EXPECT_EQ (renderer.getResolution(), glm::ivec2 (c.width, c.height));
        EXPECT_EQ (warnings.size(), c.warnings) << warnings.joinIntoString ("\n");
    }

    // The array is cleared before each configure, so it now holds the messages of the last row.
    // They quote the sizes after division: 3e9 / 2 = 1.5e9, and 32769 undivided.
    EXPECT_EQ (warnings, juce::StringArray ({ "Frame buffer width 1.5e+09 is out of range: 32768 is used",
                                              "Frame buffer height 32769 is out of range: 32768 is used" }));

    // The frame buffer's name, when it has one.
    warnings.clear();
    FrameBufferRenderer named;
    // No context or owner is needed here, since the name is what the message takes from
    // initialize. The height of 8 is in range, which leaves one warning for the width.
    named.initialize (nullptr, nullptr, "Pass", false);
    named.configure (RenderingParameters(), { nan, 8.0f }, true, false);
    EXPECT_EQ (warnings, juce::StringArray ("Frame buffer width nan is out of range: 1 is used (Pass)"));
}

TEST_F (PalvoSDKFrameBufferPassModelTest, ConfigureTakesGammaSamplesMipmapsAndPixelTypeFromTheRenderingParameters)
{
    RenderingParameters parameters;
    parameters.gammaValue.setValue (1.0);
    parameters.multiSampling.setValue (4);
    parameters.enableMipMapping.setValue (true);
    parameters.pixelType.setValue (graphics::PixelType::hdr16Bits);

    FrameBufferRenderer renderer;
    // The third argument asks for alpha and the fourth for depth. False for alpha gives the colour
    // target the components color, and the later call with true turns them into colorWithAlpha.
    renderer.configure (parameters, { 640.0f, 480.0f }, false, false);
    EXPECT_EQ (renderer.getRenderingGamma(), 1.0);
    EXPECT_EQ (renderer.getFrameBufferParameters().multiSampling.getValue(), 4);
    EXPECT_TRUE (renderer.getFrameBufferParameters().enableMipMapping.getValue());

    // A fresh renderer gets one colour target of the parameters' type, premultiplied, bottom first.
    ASSERT_EQ (renderer.getFrameBufferParameters().renderTargets.getNumElements(), 1);
    auto* colour = frameBufferPassColourAt (renderer, 0);
    ASSERT_NE (colour, nullptr);
    EXPECT_EQ (colour->targetType.getValue(), graphics::RenderTargetType::pixel2dBuffer);
    EXPECT_EQ (colour->components.getValue(), graphics::PixelComponents::color);
    EXPECT_EQ (colour->type.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_TRUE (colour->premultipliedAlpha.getValue());
    EXPECT_TRUE (colour->bottomToTop.getValue());

    // The same colour target is kept and only its components and type follow.
    parameters.pixelType.setValue (graphics::PixelType::clamped8Bits);
    colour->premultipliedAlpha.setValue (false);
    renderer.configure (parameters, { 640.0f, 480.0f }, true, false);
    // Identity matters: because the target object is reused and not replaced, pointers to it stay
    // valid and settings that configure does not manage survive.
    EXPECT_EQ (frameBufferPassColourAt (renderer, 0), colour);
    EXPECT_EQ (colour->components.getValue(), graphics::PixelComponents::colorWithAlpha);
    EXPECT_EQ (colour->type.getValue(), graphics::PixelType::clamped8Bits);
    EXPECT_FALSE (colour->premultipliedAlpha.getValue()) << "left as the owner set it";
}

TEST_F (PalvoSDKFrameBufferPassModelTest, ConfigureKeepsADepthTargetSecondExactlyWhenAskedFor)
{
    RenderingParameters parameters;
    FrameBufferRenderer renderer;
    auto& targets = renderer.getFrameBufferParameters().renderTargets;

    // With depth twice: one depth target, second.
    renderer.configure (parameters, { 64.0f, 64.0f }, true, true);
    // Repeating the call must change nothing. A configure that appended a depth target without
    // looking for one would leave three targets here.
    renderer.configure (parameters, { 64.0f, 64.0f }, true, true);
    ASSERT_EQ (targets.getNumElements(), 2);
    auto* depth = frameBufferPassDepthAt (renderer, 1);
    ASSERT_NE (depth, nullptr);
    EXPECT_EQ (depth->targetType.getValue(), graphics::RenderTargetType::pixel2dBuffer);
    EXPECT_TRUE (depth->bottomToTop.getValue());

    // Without depth: back to the colour target alone, whatever followed it.
    renderer.configure (parameters, { 64.0f, 64.0f }, true, false);
    EXPECT_EQ (targets.getNumElements(), 1);
    frameBufferPassAddDepth (renderer);
    frameBufferPassAddColour (renderer);
    // The list is colour, depth, colour at this point, and everything after index 0 is cut off.
    renderer.configure (parameters, { 64.0f, 64.0f }, true, false);
    ASSERT_EQ (targets.getNumElements(), 1);
    EXPECT_NE (frameBufferPassColourAt (renderer, 0), nullptr);

    // A second target that is a colour one gets a depth target after it.
    frameBufferPassAddColour (renderer);
    renderer.configure (parameters, { 64.0f, 64.0f }, true, true);
    // Colour, colour has become colour, colour, depth: the second colour target is neither
    // replaced nor moved.
    ASSERT_EQ (targets.getNumElements(), 3);
    EXPECT_NE (frameBufferPassDepthAt (renderer, 2), nullptr);

    // A depth target first: replaced by one colour target.
    FrameBufferRenderer depthFirst;
    frameBufferPassAddDepth (depthFirst);
    depthFirst.configure (parameters, { 64.0f, 64.0f }, false, false);
    ASSERT_EQ (depthFirst.getFrameBufferParameters().renderTargets.getNumElements(), 1);
    EXPECT_NE (frameBufferPassColourAt (depthFirst, 0), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKFrameBufferPassTest, APassIsNeededForANewFrameOrWhileTheFrameBufferIsMissingOrOutOfDate)
{
    // needsRendering does more than answer: it also records the frame as the last use, which the
    // release of idle frame buffers relies on.
    EXPECT_TRUE (renderer.needsRendering (7));
    EXPECT_TRUE (renderer.needsRendering (7)) << "no frame buffer yet";
    runPass (7);
    EXPECT_FALSE (renderer.needsRendering (7));
    EXPECT_EQ (renderer.getLastUsedFrame(), 7);
    EXPECT_EQ (renderer.getLastRenderedFrame(), 7);

    // One more target than the frame buffer has: the same frame again.
    frameBufferPassAddDepth (renderer);
    // Frame 7 has been rendered already, so the true comes from the layout alone: the parameters
    // list two targets and the frame buffer has one.
    EXPECT_TRUE (renderer.needsRendering (7));
    runPass (7);
    EXPECT_FALSE (renderer.needsRendering (7));
    EXPECT_TRUE (renderer.needsRendering (8));
    // The last use moves to 8 with the question itself, before a pass for frame 8 has run.
    EXPECT_EQ (renderer.getLastUsedFrame(), 8);
}

TEST_F (PalvoSDKFrameBufferPassTest, AnIdleFrameBufferGoesBackOnlyWhenItsLastUseIsOlderThanTheMaximumAge)
{
    // With current frame 100 and maximum age 30, a last use at 69 is 31 frames old and is
    // released. At 70 the age is exactly 30, which is still allowed.
    struct Case { juce::int64 lastUse; bool released; };
    const Case cases[] = { { 69, true }, { 70, false }, { 100, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lastUse);
        // Called for its side effect of recording the use; the answer does not matter here.
        renderer.needsRendering (c.lastUse);
        runPass (c.lastUse);
        renderer.releaseIfUnused (100, 30);
        EXPECT_EQ (renderer.getFrameBuffer() == nullptr, c.released);

        if (c.released)
        {
            EXPECT_EQ (context.take(), "release");
            EXPECT_EQ (renderer.getLastUsedFrame(), -1);
            EXPECT_EQ (renderer.getLastRenderedFrame(), -1);
            EXPECT_TRUE (renderer.getOutputTextures().empty());
        }

        // Gives the next row a fresh start in the cases where the frame buffer was kept, and the
        // take below removes the journal entry this may leave.
        renderer.releaseFrameBuffer();
        context.take();
    }

    // Never used since the frame buffer was made: kept however old.
    ASSERT_TRUE (renderer.beginRendering());
    // Ending a pass sets the last rendered frame but not the last use. Without a needsRendering
    // call there is no use to measure an age from, so even frame 1000000 does not release the
    // frame buffer.
    renderer.endRendering (1);
    renderer.releaseIfUnused (1000000, 30);
    EXPECT_NE (renderer.getFrameBuffer(), nullptr);
}

TEST_F (PalvoSDKFrameBufferPassTest, APassPublishesColourTargetsInOrderAndKeepsTexturesOfTargetsSinceRemoved)
{
    // Gives the order colour, depth, colour, so that target indices and output texture indices
    // differ and a mix-up of the two would show.
    frameBufferPassAddDepth (renderer);
    frameBufferPassAddColour (renderer, graphics::PixelType::hdr16Bits);
    bool created = false;
    ASSERT_TRUE (renderer.beginRendering (&created));
    EXPECT_TRUE (created);
    // Scales x by 2 and y by 4. The inverse scales by 0.5 and 0.25, which floating point
    // represents exactly, so the matrices below can be compared for equality.
    const auto projection = glm::mat4 (2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // The camera has to be set while the pass is open. Its projection is what the depth map
    // carries after endRendering, together with the inverse.
    renderer.getGraphicsRenderer()->setCamera (projection, glm::mat4 (1.0f), nullptr);
    renderer.endRendering (3);

    // Colour targets 0 and 2 are output textures 0 and 1; the depth target 1 is the depth map.
    auto* frameBuffer = renderer.getFrameBuffer();
    ASSERT_EQ (renderer.getOutputTextures().size(), 2u);
    EXPECT_EQ (renderer.getOutputTextures()[0]->getPixelBuffer(), frameBuffer->getPixel2dBuffer (0));
    auto* second = renderer.getOutputTextures()[1].get();
    EXPECT_EQ (second->getPixelBuffer(), frameBuffer->getPixel2dBuffer (2));
    EXPECT_EQ (second->getHelpersHostDelegate(), renderer.getGraphicsRenderer()) << "helpers of the pass show on it";
    EXPECT_EQ (renderer.getDepthMap().getPixelBuffer(), frameBuffer->getPixel2dBuffer (1));
    EXPECT_EQ (renderer.getDepthMap().projectionMatrix.getMatrix(), projection);
    EXPECT_EQ (renderer.getDepthMap().inverseProjectionMatrix.getMatrix(), glm::inverse (projection));

    // One colour target left: output texture 0 follows the new frame buffer, 1 stays as it was.
    renderer.getFrameBufferParameters().renderTargets.resize (1, true);
    // The layout shrank from three targets to one, so the old frame buffer no longer fits and is
    // replaced.
    ASSERT_TRUE (renderer.beginRendering (&created));
    EXPECT_TRUE (created) << "the parameters changed";
    renderer.endRendering (4);
    ASSERT_EQ (renderer.getOutputTextures().size(), 2u);
    EXPECT_EQ (renderer.getOutputTextures()[0]->getPixelBuffer(), renderer.getFrameBuffer()->getPixel2dBuffer (0));
    // The list of output textures does not shrink with the layout. The texture object in slot 1
    // remains, so code that still points at it is not left dangling.
    EXPECT_EQ (renderer.getOutputTextures()[1].get(), second);
    EXPECT_EQ (renderer.getDepthMap().getPixelBuffer(), nullptr) << "no depth target in this pass";

    // The same parameters keep the frame buffer.
    ASSERT_TRUE (renderer.beginRendering (&created));
    // created still holds true from the pass before, so false here shows that beginRendering
    // writes the flag in both cases.
    EXPECT_FALSE (created);
    renderer.endRendering (5);
}

TEST_F (PalvoSDKFrameBufferPassTest, TheOutputTexturesStateTheGammaThePassRenderedIn)
{
    RenderingParameters parameters;
    parameters.gammaValue.setValue (1.0);
    renderer.configure (parameters, { 64.0f, 32.0f }, true, false);
    // The graphics renderer exists since the fixture's initialize, and configure hands the new
    // gamma on to it at once. The textures state it after a pass.
    EXPECT_EQ (renderer.getGraphicsRenderer()->getRenderingGamma().getValue(), 1.0);
    runPass (1);
    ASSERT_EQ (renderer.getOutputTextures().size(), 1u);
    EXPECT_EQ (renderer.getOutputTextures()[0]->gamma.getValue(), 1.0);
    EXPECT_EQ (renderer.getCubeMap().gamma.getValue(), 1.0);

    // Changing the gamma needs no configure: the next pass stamps the new value on the texture
    // that is already published.
    renderer.setRenderingGamma (2.2);
    runPass (2);
    EXPECT_EQ (renderer.getOutputTextures()[0]->gamma.getValue(), 2.2);
}

TEST_F (PalvoSDKFrameBufferPassTest, BindAndClearClearsInsideAPassAndStartsTheRendererWithoutCameraOrHelpers)
{
    // Outside a pass: nothing.
    renderer.bindAndClear ({ 1.0f, 0.0f, 0.0f, 1.0f }, true);
    EXPECT_EQ (context.take(), "");

    ASSERT_TRUE (renderer.beginRendering());
    auto& graphicsRenderer = *renderer.getGraphicsRenderer();
    // Matrices other than the identity, so that the reset done by bindAndClear can be seen in the
    // checks below.
    graphicsRenderer.setCamera (glm::mat4 (3.0f), glm::mat4 (5.0f), nullptr);
    renderer.bindAndClear ({ 0.5f, 0.0f, 0.0f, 0.5f }, false);
    renderer.bindAndClear ({ 0.25f, 0.0f, 0.0f, 1.0f }, true);
    // One bind for two calls: beginRendering has bound the frame buffer already, and bindAndClear
    // adds just its clear. The numbers are the first and last colour components, and the second
    // argument decides whether depth is cleared too.
    EXPECT_EQ (context.take(), "create Pass 64x32 1 targets, bind, clear colour 0.5 0.5, clear colour and depth 0.25 1");
    EXPECT_EQ (graphicsRenderer.getProjectionMatrix(), glm::mat4 (1.0f));
    EXPECT_EQ (graphicsRenderer.getViewMatrix(), glm::mat4 (1.0f));
    EXPECT_EQ (graphicsRenderer.getCamera(), nullptr);
    EXPECT_TRUE (graphicsRenderer.getHelpers().empty());
    EXPECT_TRUE (graphicsRenderer.getClampColor()) << "8-bit clamped target";
    renderer.endRendering (1);

    // A floating-point first target draws unclamped.
    frameBufferPassColourAt (renderer, 0)->type.setValue (graphics::PixelType::hdr16Bits);
    ASSERT_TRUE (renderer.beginRendering());
    // No bindAndClear comes before this check, so beginRendering itself sets the clamping, from
    // the pixel type of the first colour target.
    EXPECT_FALSE (graphicsRenderer.getClampColor());
    renderer.endRendering (2);
}

TEST_F (PalvoSDKFrameBufferPassTest, APassIsRefusedWhileOpenWhenEmptyOrWithoutContextAndTheFailedPassesEmptyTheOutputs)
{
    // Publishes one output texture first, since otherwise the emptied list below would prove
    // nothing.
    runPass (1);
    ASSERT_EQ (renderer.getOutputTextures().size(), 1u);

    // Texture and full-frame passes that cannot begin leave no output texture.
    renderer.setResolution (0, 32);
    UniformTexture texture (1.0, 0.0, 0.0, 1.0);
    // The width of 0 keeps the pass from beginning. renderTexture reports that with null and drops
    // the texture of the earlier pass, so callers do not go on showing an old image.
    EXPECT_EQ (renderer.renderTexture (texture), nullptr);
    EXPECT_TRUE (renderer.getOutputTextures().empty());

    // No context or graphics renderer: refused.
    FrameBufferRenderer lonely;
    frameBufferPassAddColour (lonely);
    // Starts as true so that the false expected below must have been written by the refused
    // beginRendering.
    bool created = true;
    EXPECT_FALSE (lonely.beginRendering (&created));
    EXPECT_FALSE (created);

    // A context that cannot make the frame buffer: refused, and tried again at the next pass.
    renderer.setResolution (16, 16);
    context.refusing = true;
    EXPECT_FALSE (renderer.beginRendering());
    EXPECT_EQ (renderer.getFrameBuffer(), nullptr);
    context.refusing = false;
    // Nothing but the context's answer has changed since the refusal, so a failed creation is not
    // remembered as final.
    EXPECT_TRUE (renderer.beginRendering());
    // Passes do not nest. The refused second call leaves the first pass open, and the endRendering
    // below closes it.
    EXPECT_FALSE (renderer.beginRendering()) << "a pass is open";
    renderer.endRendering (2);
}

TEST_F (PalvoSDKFrameBufferPassTest, ATexturePassDrawsTheTextureAtFullOpacityWithoutClearingAndEndsAtFrameMinusOne)
{
    renderer.needsRendering (9);
    // Makes the frame buffer and sets the last rendered frame to 9, so that the journal below has
    // no create entry and the later -1 is visibly a change.
    runPass (9);
    UniformTexture texture (1.0, 0.0, 0.0, 1.0);
    // Forgets earlier draws, so the single draw counted below belongs to renderTexture.
    renderer.getGraphicsRenderer()->clearTextureDraws();
    auto* result = renderer.renderTexture (texture);
    EXPECT_EQ (result, renderer.getFirstOutputTexture());
    EXPECT_NE (result, nullptr);
    EXPECT_EQ (context.take(), "bind, unbind") << "no clear";
    ASSERT_EQ (renderer.getGraphicsRenderer()->getTextureDraws().size(), 1u);
    EXPECT_EQ (renderer.getGraphicsRenderer()->getTextureDraws()[0].texture, &texture);
    EXPECT_EQ (renderer.getGraphicsRenderer()->getTextureDraws()[0].opacity, 1.0);
    // A texture pass belongs to no engine frame. It replaces the 9 by -1, the same value a
    // renderer has after its frame buffer was released.
    EXPECT_EQ (renderer.getLastRenderedFrame(), -1);
    EXPECT_FALSE (renderer.isRendering());
}

//==============================================================================
TEST_F (PalvoSDKFrameBufferPassModelTest, TheEngineConfigurationsFlushStrategyFlushesBeforeOrAfterTheUnbind)
{
    RenderingService service ("rendering", { true, {} });
    auto* engine = new Engine();
    service.engineSpace.setRootObject (engine, true);
    const zek::Service::ScopedCurrent onRendering (&service);

    // Only the two frame-buffer strategies add a flush to the pass. With none and afterSwap the
    // pass itself does not flush.
    struct Case { int strategy; const char* journal; };
    const Case cases[] =
    {
        { FlushStrategy::none,                    "bind, unbind" },
        { FlushStrategy::afterSwap,               "bind, unbind" },
        { FlushStrategy::beforeFrameBufferRender, "bind, flush, unbind" },
        { FlushStrategy::afterFrameBufferRender,  "bind, unbind, flush" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.strategy);
        test::JournalContext context;
        {
            FrameBufferRenderer renderer;
            renderer.setResolution (8, 8);
            frameBufferPassAddColour (renderer);
            // The engine is passed as the owner, and through it the renderer finds the
            // configuration that holds the flush strategy.
            renderer.initialize (&context, engine, {}, true);
            EXPECT_EQ (renderer.getEngineConfiguration(), &engine->configuration);
            EXPECT_EQ (renderer.getName(), "<Engine>") << "named after its owner";
            // With true as the last argument, initialize makes the frame buffer at once. Taking
            // the journal here removes that entry and leaves just the pass to compare.
            context.take();

            // Set after initialize on purpose of the check: the strategy is looked up during the
            // pass, so a change in the configuration takes effect without initializing again.
            engine->configuration.general.flushStrategy.setValue (c.strategy);
            ASSERT_TRUE (renderer.beginRendering());
            renderer.endRendering (1);
            EXPECT_EQ (context.take(), c.journal);
        }
    }

    // The renderers are gone by now, each destroyed at the end of its block, so none still points
    // into the engine's configuration.
    service.engineSpace.clear();
}

TEST_F (PalvoSDKFrameBufferPassModelTest, InitializeNamesAfterTheOwnerKeepsTheFirstContextAndCopiesTakeContextOwnerAndLayout)
{
    test::JournalContext first, second;
    zek::NameableObject owner ("Monitor");
    FrameBufferRenderer renderer;
    frameBufferPassAddColour (renderer);
    frameBufferPassAddDepth (renderer);
    renderer.initialize (&first, &owner, {}, false);
    EXPECT_EQ (renderer.getName(), "Monitor");
    EXPECT_EQ (renderer.getOwner(), &owner);
    EXPECT_EQ (first.take(), "") << "no frame buffer until asked";

    // A second initialize keeps the first context and renderer but takes the name.
    auto* graphicsRenderer = renderer.getGraphicsRenderer();
    // The second context is ignored even though the call itself goes through. Resources made on
    // the first context therefore stay with the context they came from.
    renderer.initialize (&second, &owner, "Renamed", false);
    EXPECT_EQ (renderer.getGraphicsContext(), &first);
    EXPECT_EQ (renderer.getGraphicsRenderer(), graphicsRenderer);
    EXPECT_EQ (renderer.getName(), "Renamed");
    EXPECT_EQ (FrameBufferRenderer::getOwnerName (nullptr), "");

    // Copies what describes a renderer but not what it has built: the context, the owner and both
    // targets come along, while the graphics renderer and the frame buffer start out null.
    FrameBufferRenderer copy (renderer, FrameBufferRenderer::SettingsOf::contextOwnerAndParameters);
    EXPECT_EQ (copy.getGraphicsContext(), &first);
    EXPECT_EQ (copy.getOwner(), &owner);
    EXPECT_EQ (copy.getFrameBufferParameters().renderTargets.getNumElements(), 2);
    EXPECT_EQ (copy.getGraphicsRenderer(), nullptr);
    EXPECT_EQ (copy.getFrameBuffer(), nullptr);
}

TEST_F (PalvoSDKFrameBufferPassModelTest, ResettingTheLastRenderedFramesReachesEveryListedRendererAndOneDestroyedElsewhereLeavesTheList)
{
    test::JournalContext context;
    zek::Object owner;
    // Constructed and initialized before the rendering service below becomes current, which is
    // what keeps it out of the list.
    FrameBufferRenderer unlisted;
    unlisted.setResolution (8, 8);
    frameBufferPassAddColour (unlisted);
    unlisted.initialize (&context, &owner, "Elsewhere", false);

    RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    // Held by pointer so that the test can decide when, and on which thread, they are destroyed.
    auto listed = std::make_unique<FrameBufferRenderer>();
    auto other = std::make_unique<FrameBufferRenderer>();

    for (auto* renderer : { listed.get(), other.get(), &unlisted })
    {
        if (renderer != &unlisted)
        {
            renderer->setResolution (8, 8);
            frameBufferPassAddColour (*renderer);
            renderer->initialize (&context, &owner, "Listed", false);
        }

        // The unlisted renderer runs the same pass with the service current. Its 12 surviving the
        // reset shows that the place where a renderer was made counts, not where it rendered.
        ASSERT_TRUE (renderer->beginRendering());
        renderer->endRendering (12);
    }

    FrameBufferRenderer::resetAllLastRenderedFrames();
    EXPECT_EQ (listed->getLastRenderedFrame(), -1);
    EXPECT_EQ (other->getLastRenderedFrame(), -1);
    EXPECT_EQ (unlisted.getLastRenderedFrame(), 12) << "made outside the rendering service";
    // The passes above ran without needsRendering, so no use was recorded, and the reset leaves
    // that value alone.
    EXPECT_EQ (listed->getLastUsedFrame(), -1) << "untouched";

    // Destroyed on another thread (its frame buffer released first, as the owner must), it leaves
    // the list all the same.
    auto* gone = other.get();
    other->releaseFrameBuffer();
    // Joined at once, so the destructor has finished before the list is examined. After this, gone
    // is only a key to look up and must not be dereferenced.
    std::thread ([&other] { other.reset(); }).join();
    {
        // Renderers may leave the list from other threads, so it is read under its lock, which is
        // held just for these two lookups.
        const juce::ScopedLock lock (getLiveFrameBufferRenderersLock());
        EXPECT_EQ (getLiveFrameBufferRenderers().count (gone), 0u);
        EXPECT_EQ (getLiveFrameBufferRenderers().count (listed.get()), 1u);
    }

    // Walks the list once more after the removal. An entry left behind for the destroyed renderer
    // would be reached here.
    FrameBufferRenderer::resetAllLastRenderedFrames();
    listed.reset();
}

} // namespace
} // namespace palvo
