// The cached depth and UV passes over a context that journals what it is asked: when a pass runs
// and when the last result is handed out again, the render targets each pass makes, the gamma of a
// UV map, a scene that contains its own pass, a pass that cannot begin, and the textures a UV map is
// applied with.

#include "PalvoSDK/Graphics/DepthRenderer.h"
#include "PalvoSDK/Graphics/UVRenderer.h"
#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** The journalling context, which also journals depth clears. */
class DepthUVJournalContext : public test::JournalContext
{
public:
    // The depth passes' expected journals match this text literally. UV passes clear colour and
    // depth in one call and show up as "clear colour and depth 0 0" instead.
    void clearDepth() override      { journal.add ("clear depth"); }
};

/** A scene: its version, whether it needs depth, how often it was drawn, and what a draw does
    besides counting (asking its own pass again, for instance). */
class DepthUVScene : public zek::Object
{
public:
    // Both test renderers report this as the scene's version. After a pass, getLastRenderedFrame()
    // returns the version that was drawn, so raising it makes the cached result stale.
    juce::int64 version = 1;
    // Read by the UV renderer alone. Flipping it adds or removes a depth target, which makes a new
    // frame buffer necessary even at the same version and size.
    bool depth = false;
    // Shared by every renderer that draws this scene, so one depth pass and one UV pass together
    // count as 2.
    int draws = 0;
    // Runs while the pass is still open. The tests capture their locals by reference here, so the
    // scene must not be drawn again once those locals are gone.
    std::function<void()> whileDrawn;
};

// The cast is unchecked: these renderers may be handed nothing but a DepthUVScene.
DepthUVScene& depthUVSceneOf (zek::Object& scene)
{
    return static_cast<DepthUVScene&> (scene);
}

/** What the test renderers do with a scene they are asked to draw: count the draw, check that the
    renderer is inside its open pass, then run what the scene does besides. */
template <typename Renderer>
void depthUVDrawScene (const Renderer& renderer, zek::Object& scene)
{
    auto& s = depthUVSceneOf (scene);
    // Counted before whileDrawn runs, so a nested call that wrongly drew the scene would show as
    // an extra draw.
    ++s.draws;
    EXPECT_TRUE (renderer.isRenderingScene());
    EXPECT_TRUE (renderer.isRendering()) << "drawn inside the open pass";

    // Most tests leave this empty, and calling an empty std::function throws.
    if (s.whileDrawn)
        s.whileDrawn();
}

// Supplies the two things the depth pass needs from its owner, a version to compare and a way to
// draw. The caching itself stays in DepthRenderer, which is what the tests exercise.
class DepthUVTestDepthRenderer : public DepthRenderer
{
public:
    juce::int64 getSceneVersion (zek::Object& scene) override   { return depthUVSceneOf (scene).version; }

    void renderScene (zek::Object& scene) override  { depthUVDrawScene (*this, scene); }
};

class DepthUVTestUVRenderer : public UVRenderer
{
public:
    bool needsDepth (zek::Object& scene) override               { return depthUVSceneOf (scene).depth; }
    juce::int64 getSceneVersion (zek::Object& scene) override   { return depthUVSceneOf (scene).version; }

    void renderScene (zek::Object& scene) override  { depthUVDrawScene (*this, scene); }
};

/** The render targets of a renderer as text: "colour <type> <components> <premultiplied>" or
    "depth <target type> <depth type>", each with "bottom" when rows are stored bottom first. */
juce::String depthUVTargetsOf (FrameBufferRenderer& renderer)
{
    juce::StringArray lines;
    const auto& targets = renderer.getFrameBufferParameters().renderTargets;

    // The order of the targets is kept, so the text also tells which one comes first. A UV map
    // with depth reads as the colour entry, then ", ", then the depth entry. A target of neither
    // type adds nothing.
    for (int i = 0; i < targets.getNumElements(); ++i)
    {
        auto* target = targets.getElement (i);

        if (auto* colour = dynamic_cast<graphics::ColorRenderTargetParameters*> (target))
            lines.add ("colour " + juce::String (colour->targetType.getValue()) + " " + juce::String (colour->type.getValue())
                       + " " + juce::String (colour->components.getValue()) + (colour->premultipliedAlpha.getValue() ? " premultiplied" : " straight")
                       + (colour->bottomToTop.getValue() ? " bottom" : ""));
        else if (auto* depth = dynamic_cast<graphics::DepthRenderTargetParameters*> (target))
            lines.add ("depth " + juce::String (depth->targetType.getValue()) + " " + juce::String (depth->type.getValue())
                       + (depth->bottomToTop.getValue() ? " bottom" : ""));
    }

    return lines.joinIntoString (", ");
}

// Built from the enumerators, not from their numbers, so it follows them if their values change.
// The tail "straight bottom" stands for alpha that is not premultiplied and rows stored bottom
// first.
const juce::String depthUVColourTarget = "colour " + juce::String (graphics::RenderTargetType::pixel2dBuffer) + " "
                                       + juce::String (graphics::PixelType::clamped16Bits) + " "
                                       + juce::String (graphics::PixelComponents::color) + " straight bottom";

// The target type is a parameter because the two renderers differ: a depth map's target is a
// pixel2dBuffer, while the depth that goes with a UV map is a plain buffer.
juce::String depthUVDepthTarget (juce::int64 targetType)
{
    return "depth " + juce::String (targetType) + " " + juce::String (graphics::DepthPixelType::clamped24Bits) + " bottom";
}

/** A depth and a UV renderer initialized on a journalling context, and a scene. */
struct PalvoSDKDepthUVRendererTest : public test::SdkObjectModelTest
{
    // The context and the owner are declared before the renderers that are given pointers to them,
    // so they are destroyed after them.
    DepthUVJournalContext context;
    zek::Object owner;
    DepthUVScene scene;
    DepthUVTestDepthRenderer depthRenderer;
    DepthUVTestUVRenderer uvRenderer;

    PalvoSDKDepthUVRendererTest()
    {
        // The name given here is the one that appears in the journal, as in "create Depth 64x32 1
        // targets".
        depthRenderer.initialize (&context, &owner, "Depth", false);
        uvRenderer.initialize (&context, &owner, "UV", false);
    }

    ~PalvoSDKDepthUVRendererTest() override
    {
        // Released in the destructor's body, while the context is still alive. Many tests use just
        // one of the two renderers, so this also runs on a renderer that never made a frame
        // buffer.
        depthRenderer.releaseFrameBuffer();
        uvRenderer.releaseFrameBuffer();
    }
};

//==============================================================================
TEST_F (PalvoSDKDepthUVRendererTest, ADepthMapIsRenderedOnlyWhenTheVersionOrTheSizeChanges)
{
    // The first call makes one 2D depth target and renders into a cleared depth buffer.
    auto* map = depthRenderer.renderDepthMap (scene, { 64.0f, 32.0f });
    // take() returns the journal and empties it, so each later check sees only what was asked
    // since the previous one.
    EXPECT_EQ (context.take(), "create Depth 64x32 1 targets, bind, clear depth, unbind");
    EXPECT_EQ (depthUVTargetsOf (depthRenderer), depthUVDepthTarget (graphics::RenderTargetType::pixel2dBuffer));
    ASSERT_EQ (map, &depthRenderer.getDepthMap());
    EXPECT_NE (map->getPixelBuffer(), nullptr);
    // The scene's version at the time of the pass, not a count of passes.
    EXPECT_EQ (depthRenderer.getLastRenderedFrame(), 1);
    EXPECT_FALSE (depthRenderer.isRenderingScene());

    // The steps build on each other: each starts from the frame buffer and version the one before
    // left, and draws is the running total, including the first draw above.
    struct Step { const char* name; juce::int64 version; glm::vec2 size; const char* journal; int draws; };
    const Step steps[] =
    {
        { "same version and size: the last map",        1, { 64.0f, 32.0f },  "",                                                          1 },
        { "another size",                               1, { 32.0f, 32.0f },  "release, create Depth 32x32 1 targets, bind, clear depth, unbind", 2 },
        { "another version",                            2, { 32.0f, 32.0f },  "bind, clear depth, unbind",                                 3 },
        { "the size truncated",                         2, { 100.5f, 50.0f }, "release, create Depth 100x50 1 targets, bind, clear depth, unbind", 4 },
        { "100 is not 100.5: again on every call",      2, { 100.5f, 50.0f }, "bind, clear depth, unbind",                                 5 },
        { "and again",                                  2, { 100.5f, 50.0f }, "bind, clear depth, unbind",                                 6 },
        { "a whole size matches at last",               2, { 100.0f, 50.0f }, "",                                                          6 },
    };

    // The requested size is compared unrounded with the whole size of the frame buffer. { 100.5,
    // 50 } makes a 100x50 buffer; asking for it again finds 100 unequal to 100.5 and renders, but
    // the truncated size is unchanged, so nothing is released or created. { 100, 50 } then matches
    // and the journal stays empty.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        scene.version = step.version;
        // The map is the same object across passes and even across a change of size, so callers
        // may keep its address.
        EXPECT_EQ (depthRenderer.renderDepthMap (scene, step.size), &depthRenderer.getDepthMap());
        EXPECT_EQ (context.take(), step.journal);
        EXPECT_EQ (scene.draws, step.draws);
    }

    // Targets the owner described are kept as they are.
    EXPECT_EQ (depthRenderer.getFrameBufferParameters().renderTargets.getNumElements(), 1);
}

TEST_F (PalvoSDKDepthUVRendererTest, ADepthPassRendersAgainOnceItsImageIsGoneWhateverTheVersion)
{
    // A scene whose version is -1, the frame number of "never rendered", still gets its pass.
    scene.version = -1;
    // Comparing versions alone would take -1 for a match and skip the very first pass; having no
    // image yet must force it.
    ASSERT_NE (depthRenderer.renderDepthMap (scene, { 8.0f, 8.0f }), nullptr);
    EXPECT_EQ (scene.draws, 1);
    EXPECT_NE (depthRenderer.renderDepthMap (scene, { 8.0f, 8.0f }), nullptr);
    // With an image present, -1 is a version like any other, and the second call is served from
    // the cache.
    EXPECT_EQ (scene.draws, 1);

    // Released: rendered again at the next call.
    depthRenderer.releaseFrameBuffer();
    // Drops the entries of the first pass and of the release, so that the check below sees the new
    // pass alone.
    context.take();
    EXPECT_NE (depthRenderer.renderDepthMap (scene, { 8.0f, 8.0f }), nullptr);
    EXPECT_EQ (scene.draws, 2);
    EXPECT_EQ (context.take(), "create Depth 8x8 1 targets, bind, clear depth, unbind");
}

// Covers two ways a pass can fail to begin: the context refuses a frame buffer, or the size
// truncates to zero. The result is null in the first case, where nothing was rendered before, and
// the older image in the second.
TEST_F (PalvoSDKDepthUVRendererTest, APassThatCannotBeginRendersNothingAndLeavesThePreviousResult)
{
    // Nothing yet, and no frame buffer to be had: no depth map, no UV map.
    context.refusing = true;
    EXPECT_EQ (depthRenderer.renderDepthMap (scene, { 16.0f, 16.0f }), nullptr);
    EXPECT_EQ (uvRenderer.renderUVMap (scene, { 16.0f, 16.0f }), nullptr);
    // The scene is not asked to draw unless the pass is open.
    EXPECT_EQ (scene.draws, 0);
    EXPECT_FALSE (depthRenderer.isRenderingScene());
    EXPECT_FALSE (uvRenderer.isRenderingScene());

    // Once rendered, an empty size cannot begin: the previous images stay the results.
    context.refusing = false;
    // The same renderers recover without being initialized again; the refusal leaves no lasting
    // state behind.
    auto* depth = depthRenderer.renderDepthMap (scene, { 16.0f, 16.0f });
    auto* uv = uvRenderer.renderUVMap (scene, { 16.0f, 16.0f });
    ASSERT_NE (depth, nullptr);
    ASSERT_NE (uv, nullptr);
    auto* depthPixels = depth->getPixelBuffer();
    auto* uvPixels = uv->getPixelBuffer();
    EXPECT_EQ (scene.draws, 2);

    // Makes both results stale, so the calls below really try to render and are not answered from
    // the cache.
    scene.version = 2;
    // A width of 0.5 truncates to 0, and the UV call below has a height of 0. One empty dimension
    // is enough to stop a pass.
    EXPECT_EQ (depthRenderer.renderDepthMap (scene, { 0.5f, 4.0f }), depth);
    EXPECT_EQ (uvRenderer.renderUVMap (scene, { 4.0f, 0.0f }), uv);
    // The pixel buffers are unchanged too: the old frame buffer is not given up for a size that
    // cannot be made.
    EXPECT_EQ (depth->getPixelBuffer(), depthPixels);
    EXPECT_EQ (uv->getPixelBuffer(), uvPixels);
    EXPECT_EQ (scene.draws, 2);
    // The version stays at 1 although 2 was asked for, so the results still count as stale and a
    // later call with a usable size renders.
    EXPECT_EQ (depthRenderer.getLastRenderedFrame(), 1);
    EXPECT_EQ (uvRenderer.getLastRenderedFrame(), 1);
}

// Without a guard the inner call would start a pass, draw the scene and call itself again without
// end. Each half makes two outer passes, one before any result exists and one after.
TEST_F (PalvoSDKDepthUVRendererTest, ASceneThatAsksForItsOwnPassGetsThePreviousResultWithoutADrawInside)
{
    // The first pass: the inner call has no result yet.
    Sampler2dDepthMap* innerDepth = &depthRenderer.getDepthMap();
    // The inner size differs from the outer one on purpose: an inner pass that did begin would
    // leave the width at 8 instead of 16.
    scene.whileDrawn = [&] { innerDepth = depthRenderer.renderDepthMap (scene, { 8.0f, 8.0f }); };
    auto* depth = depthRenderer.renderDepthMap (scene, { 16.0f, 16.0f });
    ASSERT_NE (depth, nullptr);
    EXPECT_EQ (innerDepth, nullptr);
    EXPECT_EQ (scene.draws, 1);
    EXPECT_EQ (depthRenderer.getWidth(), 16) << "the inner call changed nothing";

    // A later pass: the inner call hands out the map of the pass before.
    scene.version = 2;
    EXPECT_EQ (depthRenderer.renderDepthMap (scene, { 16.0f, 16.0f }), depth);
    // The inner call gets the existing map although it asks for 8x8 and the version has moved on.
    // Inside a pass the previous result is handed out as it is.
    EXPECT_EQ (innerDepth, depth);
    EXPECT_EQ (scene.draws, 2);

    // The same for the UV renderer, through applyUVMap too.
    UniformTexture input (1.0, 0.0, 0.0, 1.0);
    GraphicsStandardResources resources;
    // The inner applyUVMap() gives no mask or background, and would return null for that reason
    // alone if there were no standard resources.
    uvRenderer.getGraphicsRenderer()->setStandardResources (&resources);
    Sampler2dTexture* innerMap = nullptr;
    ApplyUVMapTexture* innerApplied = &uvRenderer.getAppliedTexture();
    // The depth half left the count at 2.
    scene.draws = 0;
    scene.whileDrawn = [&]
    {
        innerMap = uvRenderer.renderUVMap (scene, { 8.0f, 8.0f });
        innerApplied = uvRenderer.applyUVMap (scene, { 8.0f, 8.0f }, input);
    };

    auto* map = uvRenderer.renderUVMap (scene, { 16.0f, 16.0f });
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (innerMap, nullptr);
    EXPECT_EQ (innerApplied, nullptr);
    // The first UV pass already drew version 2, so a new version is needed for a second one.
    scene.version = 3;
    EXPECT_EQ (uvRenderer.renderUVMap (scene, { 16.0f, 16.0f }), map);
    EXPECT_EQ (innerMap, map);
    EXPECT_EQ (innerApplied, &uvRenderer.getAppliedTexture());
    EXPECT_EQ (scene.draws, 2);
    // The version and size on record are those of the outer call, version 3 at 16x16, not the 8x8
    // asked for inside.
    EXPECT_TRUE (uvRenderer.isUpToDate (scene, { 16.0f, 16.0f })) << "the inner calls changed nothing";
    // The resources are local to this test while the renderer belongs to the fixture, so the
    // pointer is taken back before they are destroyed.
    uvRenderer.getGraphicsRenderer()->setStandardResources (nullptr);
}

//==============================================================================
TEST_F (PalvoSDKDepthUVRendererTest, AUVMapIsOneStraight16BitColourTargetAtGammaOneReadWithoutGamma)
{
    // The gamma before any pass, which shows that the 1.0 found below was set by the pass.
    EXPECT_EQ (uvRenderer.getRenderingGamma(), 2.2);
    auto* map = uvRenderer.renderUVMap (scene, { 64.0f, 32.0f });
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map, uvRenderer.getFirstOutputTexture());
    EXPECT_EQ (context.take(), "create UV 64x32 1 targets, bind, clear colour and depth 0 0, unbind");
    EXPECT_EQ (depthUVTargetsOf (uvRenderer), depthUVColourTarget);
    EXPECT_TRUE (map->ignoreGamma.getValue()) << "the texels are coordinates";
    EXPECT_EQ (map->gamma.getValue(), 1.0);
    EXPECT_EQ (uvRenderer.getRenderingGamma(), 1.0);
    // The gamma has to reach the inner graphics renderer as well, since the two are read
    // separately.
    EXPECT_EQ (uvRenderer.getGraphicsRenderer()->getRenderingGamma().getValue(), 1.0);
    EXPECT_TRUE (uvRenderer.isUpToDate (scene, { 64.0f, 32.0f }));

    // Gamma set back in between is set to 1 again by the next pass.
    uvRenderer.setRenderingGamma (2.2);
    // The gamma is put back by a pass, so the version is raised to make one run.
    scene.version = 2;
    EXPECT_FALSE (uvRenderer.isUpToDate (scene, { 64.0f, 32.0f }));
    EXPECT_EQ (uvRenderer.renderUVMap (scene, { 64.0f, 32.0f }), map);
    EXPECT_EQ (map->gamma.getValue(), 1.0);
}

// Each step checks the targets as well as the journal, so a wrong set of targets shows even when
// no pass was expected.
TEST_F (PalvoSDKDepthUVRendererTest, AUVMapIsRenderedWhenTheVersionTheSizeOrTheNeedForDepthChanges)
{
    ASSERT_NE (uvRenderer.renderUVMap (scene, { 64.0f, 32.0f }), nullptr);
    // The first pass is journalled here and dropped, but its draw still counts, which is why the
    // draws column starts at 1.
    context.take();

    struct Step { const char* name; juce::int64 version; bool depth; glm::vec2 size; const char* journal; int draws; const char* targets; };
    // The steps hold raw pointers into these two strings, so both must be named locals that
    // outlive the table.
    const auto colour = depthUVColourTarget;
    const auto colourAndDepth = depthUVColourTarget + ", " + depthUVDepthTarget (graphics::RenderTargetType::buffer);
    const Step steps[] =
    {
        { "up to date",                     1, false, { 64.0f, 32.0f },  "",                                                                         1, colour.toRawUTF8() },
        { "another version",                2, false, { 64.0f, 32.0f },  "bind, clear colour and depth 0 0, unbind",                                  2, colour.toRawUTF8() },
        { "another size",                   2, false, { 32.0f, 32.0f },  "release, create UV 32x32 1 targets, bind, clear colour and depth 0 0, unbind", 3, colour.toRawUTF8() },
        { "the scene comes to need depth",  2, true,  { 32.0f, 32.0f },  "release, create UV 32x32 2 targets, bind, clear colour and depth 0 0, unbind", 4, colourAndDepth.toRawUTF8() },
        { "then it is up to date",          2, true,  { 32.0f, 32.0f },  "",                                                                         4, colourAndDepth.toRawUTF8() },
        { "no more depth",                  2, false, { 32.0f, 32.0f },  "release, create UV 32x32 1 targets, bind, clear colour and depth 0 0, unbind", 5, colour.toRawUTF8() },
        { "then it is up to date again",    2, false, { 32.0f, 32.0f },  "",                                                                         5, colour.toRawUTF8() },
        { "a fractional size",              2, false, { 100.5f, 50.0f }, "release, create UV 100x50 1 targets, bind, clear colour and depth 0 0, unbind", 6, colour.toRawUTF8() },
        { "renders on every call",          2, false, { 100.5f, 50.0f }, "bind, clear colour and depth 0 0, unbind",                                  7, colour.toRawUTF8() },
    };

    // A change in the need for depth forces a release and a create, since the number of targets
    // changes: at 32x32 it goes from 1 to 2 and back to 1, with the version at 2 throughout.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        scene.version = step.version;
        scene.depth = step.depth;
        // The map remains the first output texture, with or without a depth target beside it.
        EXPECT_EQ (uvRenderer.renderUVMap (scene, step.size), uvRenderer.getFirstOutputTexture());
        EXPECT_EQ (context.take(), step.journal);
        EXPECT_EQ (scene.draws, step.draws);
        EXPECT_EQ (depthUVTargetsOf (uvRenderer), step.targets);
    }
}

TEST_F (PalvoSDKDepthUVRendererTest, EveryLiveDepthAndUVPassRendersAgainAfterAResetOfTheLastRenderedFrames)
{
    RenderingService service ("rendering", { true, {} });
    // The two renderers below are made while this service is current, unlike the fixture's own.
    // Declared after the service and before the renderers, it ends after them and before the
    // service.
    const zek::Service::ScopedCurrent onRendering (&service);
    DepthUVTestDepthRenderer depth;
    DepthUVTestUVRenderer uv;
    depth.initialize (&context, &owner, "Listed depth", false);
    uv.initialize (&context, &owner, "Listed UV", false);

    depth.renderDepthMap (scene, { 8.0f, 8.0f });
    uv.renderUVMap (scene, { 8.0f, 8.0f });
    // Repeating both calls shows that the results are cached, so the draws after the reset can be
    // put down to the reset alone.
    depth.renderDepthMap (scene, { 8.0f, 8.0f });
    uv.renderUVMap (scene, { 8.0f, 8.0f });
    EXPECT_EQ (scene.draws, 2);

    FrameBufferRenderer::resetAllLastRenderedFrames();
    EXPECT_EQ (depth.getLastRenderedFrame(), -1);
    EXPECT_EQ (uv.getLastRenderedFrame(), -1);
    // The image, version and size are all unchanged; the reset frame number of -1 is enough to
    // make the map stale.
    EXPECT_FALSE (uv.isUpToDate (scene, { 8.0f, 8.0f }));
    EXPECT_NE (depth.renderDepthMap (scene, { 8.0f, 8.0f }), nullptr);
    EXPECT_NE (uv.renderUVMap (scene, { 8.0f, 8.0f }), nullptr);
    EXPECT_EQ (scene.draws, 4);

    // The fixture's destructor releases only its own renderers, so these two are released here,
    // while the service is still current.
    depth.releaseFrameBuffer();
    uv.releaseFrameBuffer();
}

//==============================================================================
TEST_F (PalvoSDKDepthUVRendererTest, AUVMapIsAppliedWithTheStandardFullMaskAndTransparentTextureUnlessOthersAreGiven)
{
    UniformTexture input (1.0, 0.0, 0.0, 1.0), mask (0.5, 0.5, 0.5, 1.0), background (0.0, 0.0, 1.0, 1.0);

    // Outside a rendering service there are no standard textures to stand in for missing ones.
    ASSERT_EQ (uvRenderer.getGraphicsRenderer()->getStandardResources(), nullptr);
    EXPECT_EQ (uvRenderer.applyUVMap (scene, { 16.0f, 16.0f }, input), nullptr);
    // A mask alone is not enough, because the background would still have to come from the
    // standard resources.
    EXPECT_EQ (uvRenderer.applyUVMap (scene, { 16.0f, 16.0f }, input, &mask), nullptr);
    EXPECT_EQ (uvRenderer.getAppliedTexture().inputTexture.get(), nullptr) << "nothing half set";

    // Both given: no standard resources needed.
    auto& applied = uvRenderer.getAppliedTexture();
    EXPECT_EQ (uvRenderer.applyUVMap (scene, { 16.0f, 16.0f }, input, &mask, &background), &applied);
    EXPECT_EQ (applied.maskTexture.get(), &mask);
    EXPECT_EQ (applied.backgroundTexture.get(), &background);
    EXPECT_EQ (applied.inputTexture.get(), &input);
    EXPECT_EQ (applied.uvMapTexture.get(), uvRenderer.getFirstOutputTexture());
    // Three calls at one version and size cost a single draw in total.
    EXPECT_EQ (scene.draws, 1);

    // Neither given: the standard full mask and transparent texture.
    GraphicsStandardResources resources;
    uvRenderer.getGraphicsRenderer()->setStandardResources (&resources);
    EXPECT_EQ (uvRenderer.applyUVMap (scene, { 16.0f, 16.0f }, input), &applied);
    // A texture left out falls back to the standard one on each call; the mask given to the call
    // before is not kept.
    EXPECT_EQ (applied.maskTexture.get(), &resources.getFullMaskTexture());
    EXPECT_EQ (applied.backgroundTexture.get(), &resources.getTransparentTexture());
    EXPECT_EQ (applied.inputTexture.get(), &input);
    EXPECT_EQ (scene.draws, 1) << "the map was up to date";

    // A map that cannot be rendered: nothing to apply.
    DepthUVTestUVRenderer refused;
    // Set before the renderer is initialized, so it never gets a frame buffer and has no older map
    // to fall back on.
    context.refusing = true;
    refused.initialize (&context, &owner, "Refused", false);
    // With the standard textures available, the null below can come only from the map that failed.
    refused.getGraphicsRenderer()->setStandardResources (&resources);
    EXPECT_EQ (refused.applyUVMap (scene, { 16.0f, 16.0f }, input), nullptr);
    EXPECT_EQ (refused.getAppliedTexture().inputTexture.get(), nullptr);

    // The renderer outlives the local resources, so it must not keep pointing at them.
    uvRenderer.getGraphicsRenderer()->setStandardResources (nullptr);
}

} // namespace
} // namespace palvo
