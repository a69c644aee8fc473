// Drawing a stage: which lights each mode gathers from LED screens and projectors, the default light,
// the channels drawn first in preview, the state around the stage's own drawing, and that every
// light pushed is popped.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/StaticClass.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"

#include <array>

namespace palvo::stagetest
{
namespace
{

/** An LED screen whose light is its own shader; it keeps the texture it was lit with. */
class LightingTestLedScreen : public LedScreen
{
public:
    // Notes the texture before deciding on an answer, so litWith shows that the screen was asked
    // even when it answers no light. A null litWith therefore means the call never came.
    LightShader* createLightShader (Texture& texture) override
    {
        litWith = &texture;
        return answersLight ? &light : nullptr;
    }

    glm::vec2 getSize() const override                  { return {}; }
    glm::vec2 getPixelPitch() const override            { return {}; }

    // Tests recognise a light by its address. As a member, it keeps the same address from one
    // drawing to the next, for as long as the screen lives.
    DefaultLightShader light;
    Texture* litWith = nullptr;
    bool answersLight = true;
};

/** A projector with the depth map it is given and its own light; it keeps what it was lit with. */
class LightingTestProjector : public VideoProjector
{
public:
    // May be null: a projector without a depth map is expected to add no light, which the "Blind"
    // projector relies on.
    DepthMap* getDepthMap() override                    { return depthMap; }

    // The depth map arrives by reference, so a caller needs a real one before it can ask. The
    // colour texture and the illumination are kept for the test to compare after the drawing.
    LightShader* getLightShader (Texture& colorTexture, DepthMap&, double maximumIllumination) override
    {
        content = &colorTexture;
        illumination = maximumIllumination;
        return &light;
    }

    DefaultLightShader light;
    DepthMap* depthMap = nullptr;
    Texture* content = nullptr;
    double illumination = 0.0;
};

class LightingTestLedScreenClass : public zek::CppClassOf<LightingTestLedScreen, LightingTestLedScreenClass>
{ public: LightingTestLedScreenClass() : CppClassOf ({ "LedScreen", false, {}, {} }) {} };

class LightingTestProjectorClass : public zek::CppClassOf<LightingTestProjector, LightingTestProjectorClass>
{ public: LightingTestProjectorClass() : CppClassOf ({ "VideoProjector", false, {}, {} }) {} };

/** Channel data that notes its drawing among the pieces' calls. */
class LightingTestChannelData : public ChannelData
{
public:
    void resetForFrame (juce::int64) override {}
    void render (GraphicsRenderer&, PipelineRenderer&) override
    {
        // The entry goes into the same list as the stage pieces' entries, so a single string shows
        // which drew first, as in "channel Front, draw with 0 lights". Data without a channel is
        // noted with an empty name.
        auto* owner = channel.get();
        pieceCalls().add ("channel " + (owner != nullptr ? owner->getName() : juce::String()));
    }
};

class LightingTestChannelDataClass : public zek::CppClassOf<LightingTestChannelData, LightingTestChannelDataClass>
{ public: LightingTestChannelDataClass() : CppClassOf ({ "ChannelData" }) {} };

/** A 3D channel whose data is the one above. */
class LightingTestChannel : public Channel3d {};

// The "data" entry must match the name LightingTestChannelData is registered under in the fixture.
// That is how drawing this channel ends up in the recording render() above.
class LightingTestChannelClass : public zek::CppClassOf<LightingTestChannel, LightingTestChannelClass>
{ public: LightingTestChannelClass() : CppClassOf ({ "Channel3d", false, { { "data", "LightingTestChannelData" } }, {} }) {} };

/** A context that keeps the colour mask last set. */
class StageColorMaskContext : public graphics::test::InertGraphicsContext
{
public:
    // Counts each call, even one that sets the mask already in place. An unchanged count thus
    // proves the mask was left alone, which comparing masks could not.
    void setColorMask (bool r, bool g, bool b, bool a) override    { mask = { r, g, b, a }; ++maskChanges; }
    std::array<bool, 4> getColorMask() override                     { return mask; }
    std::array<bool, 4> mask { true, true, true, true };
    int maskChanges = 0;
};

/** Keeps the light stack and notes the state changes around the stage's drawing. */
class LightStackRenderer : public DummyGraphicsRenderer
{
public:
    // lights is the stack as it stands now, while lastPush holds the latest push alone. A drawing
    // that pushed twice would show only its second set there.
    std::vector<LightShader*> lights, lastPush;
    juce::StringArray calls;
    int pushedTotal = 0, poppedTotal = 0;
    StageColorMaskContext context;

    // Even an empty push would leave a "lights 0" entry. The call strings expected for drawings
    // without lights have no such entry, so they also check that nothing is pushed then.
    void pushLights (const std::vector<LightShader*>& added) override
    {
        lights.insert (lights.end(), added.begin(), added.end());
        lastPush = added;
        pushedTotal += (int) added.size();
        calls.add ("lights " + juce::String ((int) added.size()));
    }

    void popLights (int count) override
    {
        // A failed assertion leaves the method here, before the subtraction below could wrap
        // round. A negative count turns into a huge size_t and is stopped as well.
        ASSERT_LE ((size_t) count, lights.size());
        lights.resize (lights.size() - (size_t) count);
        poppedTotal += count;
        calls.add ("pop lights " + juce::String (count));
    }

    // Replaces whatever result held and ignores the flag, so both kinds of query see the whole
    // stack.
    void getLights (bool, std::vector<LightShader*>& result) const override  { result = lights; }
    // The method is const but the caller must be able to set the colour mask, hence the cast on
    // the member's address.
    graphics::GraphicsContext* getGraphicsContext() const override          { return const_cast<StageColorMaskContext*> (&context); }
    // A switched-off part is written as a dash: true and true give "depth test write", false and
    // true give "depth - write".
    void pushDepthState (bool test, bool write) override    { calls.add (juce::String ("depth ") + (test ? "test" : "-") + (write ? " write" : " -")); }
    void popDepthState() override                           { calls.add ("pop depth"); }
    void enterCamera() override                             { calls.add ("enter camera"); }
    void leaveCamera() override                             { calls.add ("leave camera"); }
};

/** Notes, when drawn, how many lights the renderer holds and whether colours are written. */
class LightCountingPiece : public StagePiece
{
public:
    // Replaces the base piece's drawing without calling it, so a drawing leaves one entry and no
    // "draw Piece" beside it. The state is read through the renderer at that moment, between the
    // stage's set-up and its clean-up.
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override
    {
        std::vector<LightShader*> current;
        renderer.getLights (false, current);
        // With a context of another type the cast gives null, and the piece then reports colours
        // as written.
        auto* maskContext = dynamic_cast<StageColorMaskContext*> (renderer.getGraphicsContext());
        const bool writesColour = maskContext == nullptr || maskContext->mask == std::array<bool, 4> { true, true, true, true };
        // The empty braces make an array of four false values. A mask such as { true, false, true,
        // false } is neither all on nor all off and is noted as "colour partly off".
        const bool colourOff = maskContext != nullptr && maskContext->mask == std::array<bool, 4> {};
        pieceCalls().add ("draw with " + juce::String ((int) current.size()) + " lights"
                          + (context.depthOnly ? ", depth only" : "")
                          + (writesColour ? "" : colourOff ? ", colour off" : ", colour partly off"));
        return 0;
    }
};

class LightCountingPieceClass : public zek::CppClassOf<LightCountingPiece, LightCountingPieceClass>
{ public: LightCountingPieceClass() : CppClassOf ({ "StagePiece", false, {}, {} }) {} };

//==============================================================================
class PalvoSDKStageRenderingTest : public StageTest
{
protected:
    // Declared before stage, so the classes are registered when the constructor body makes its
    // elements, and the stage is destroyed before they are unregistered.
    const enginetest::ScopedTestClasses lightingClasses { "StageRenderingTests",
        { zek::registerClass<LightingTestLedScreenClass> ("LightingTestLedScreen"),
          zek::registerClass<LightingTestProjectorClass> ("LightingTestProjector"),
          zek::registerClass<LightingTestChannelDataClass> ("LightingTestChannelData"),
          zek::registerClass<LightingTestChannelClass> ("LightingTestChannel"),
          zek::registerClass<LightCountingPieceClass> ("LightCountingPiece") } };

    PalvoSDKStageRenderingTest()
    {
        stage.reset (makeGroup ("Stage"));
        stage->elements.append (makeElement<LightCountingPiece> ("LightCountingPiece", "Piece"), true);
    }

    LightingTestLedScreen* addScreen (const juce::String& name)
    {
        auto* screen = makeElement<LightingTestLedScreen> ("LightingTestLedScreen", name);
        stage->elements.append (screen, true);
        return screen;
    }

    // The projector starts with the empty depth map and so is able to light the stage. A test that
    // wants a blind one sets depthMap back to null.
    LightingTestProjector* addProjector (const juce::String& name)
    {
        auto* projector = makeElement<LightingTestProjector> ("LightingTestProjector", name);
        projector->depthMap = &resources().getEmptyDepthMap();
        stage->elements.append (projector, true);
        return projector;
    }

    // Taken from the renderer the stage is drawn with, so texture addresses seen by the lights can
    // be compared with these.
    GraphicsStandardResources& resources()      { return *renderer.getStandardResources(); }

    // Touches the mode and the two light flags only; other options, such as maxIllumination, keep
    // their values between drawings.
    void setOptions (int mode, bool ledLights, bool projectorLights)
    {
        options.renderingMode.setValue (mode);
        options.ledLights.setValue (ledLights);
        options.videoProjectorLights.setValue (projectorLights);
    }

    /** Draws the stage and answers the lights pushed for it (none when nothing was pushed). */
    std::vector<LightShader*> draw (bool depthOnly = false, PipelineRenderer* pipelineRenderer = nullptr)
    {
        // The records start empty, so the strings describe this drawing alone. Without clearing
        // lastPush, a drawing that pushes nothing would answer the lights of the one before.
        renderer.calls.clear();
        renderer.lastPush.clear();
        pieceCalls().clear();
        // The totals run on over the fixture's life, so the balance is checked on differences.
        const auto pushedBefore = renderer.pushedTotal;
        const auto poppedBefore = renderer.poppedTotal;

        renderStage (*stage, renderer, options, pipelineRenderer, depthOnly, false);

        EXPECT_TRUE (renderer.lights.empty()) << "every light pushed is popped";
        EXPECT_EQ (renderer.pushedTotal - pushedBefore, renderer.poppedTotal - poppedBefore);
        return renderer.lastPush;
    }

    std::unique_ptr<GroupStageElement> stage;
    StageRenderingOptions options;
    LightStackRenderer renderer;
};

TEST_F (PalvoSDKStageRenderingTest, PreviewPushesNoLightWhateverTheFlags)
{
    addScreen ("Led");
    addProjector ("Projector");

    // Bit 0 is the LED flag and bit 1 the projector flag: 0 is neither, 1 LED only, 2 projectors
    // only, 3 both.
    for (int flags = 0; flags < 4; ++flags)
    {
        SCOPED_TRACE (flags);
        setOptions (StageRenderingMode::preview, (flags & 1) != 0, (flags & 2) != 0);
        EXPECT_TRUE (draw().empty());
        // There is no "lights" entry, yet "pop lights 0" is there: the pop comes with a count of
        // zero, and after the depth state is given back.
        EXPECT_EQ (renderer.calls.joinIntoString (", "), "depth test write, enter camera, leave camera, pop depth, pop lights 0");
        EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with 0 lights");
    }
}

TEST_F (PalvoSDKStageRenderingTest, LitModesGatherTheLightsTheirFlagsAllow)
{
    // The projector comes first in the stage: LED screens' lights still come first.
    auto* projector = addProjector ("Projector");
    auto* screen = addScreen ("Led");
    LightShader* const led = &screen->light;
    LightShader* const beam = &projector->light;
    LightShader* const fallback = nullptr; // stands for the default light

    struct Case { const char* name; int mode; bool ledLights, projectorLights; std::vector<LightShader*> expected; };
    // LED screens count in simulation only. The default light steps in when a flag is on but
    // nothing was gathered, as in illumination with LED only; with both flags off the stage gets
    // no light at all.
    const Case cases[] = {
        { "simulation, both", StageRenderingMode::simulation, true, true, { led, beam } },
        { "simulation, LED only", StageRenderingMode::simulation, true, false, { led } },
        { "simulation, projectors only", StageRenderingMode::simulation, false, true, { beam } },
        { "simulation, neither", StageRenderingMode::simulation, false, false, {} },
        { "illumination, both", StageRenderingMode::illumination, true, true, { beam } },
        { "illumination, LED only", StageRenderingMode::illumination, true, false, { fallback } },
        { "illumination, neither", StageRenderingMode::illumination, false, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setOptions (c.mode, c.ledLights, c.projectorLights);
        auto pushed = draw();

        // The null entry is only a marker. The real address is read after draw(), so a default
        // light made during that drawing is found.
        if (c.expected == std::vector<LightShader*> { fallback })
            EXPECT_EQ (pushed, std::vector<LightShader*> { stage->cachedDefaultLight.get() });
        else
            EXPECT_EQ (pushed, c.expected);

        // The marker counts as one entry, so the default light case expects "draw with 1 lights"
        // like a single screen or projector would.
        EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with " + juce::String ((int) c.expected.size()) + " lights");
        EXPECT_EQ (renderer.calls[renderer.calls.size() - 1], "pop lights " + juce::String ((int) c.expected.size()));
    }
}

TEST_F (PalvoSDKStageRenderingTest, WithoutActiveLightsSimulationUsesOneCachedDefaultLight)
{
    setOptions (StageRenderingMode::simulation, true, true);
    auto pushed = draw();
    ASSERT_EQ (pushed.size(), 1u);
    auto* light = stage->cachedDefaultLight.get();
    ASSERT_NE (light, nullptr);
    EXPECT_EQ (pushed[0], light);
    const auto direction = light->direction.getVector();
    // The direction is (-2, -3, -4) at unit length: the length is the root of 4 + 9 + 16, about
    // 5.385, and 2 / 5.385 gives 0.3714.
    EXPECT_NEAR (direction.x, -0.3714, 1e-4);
    EXPECT_NEAR (direction.y, -0.5571, 1e-4);
    EXPECT_NEAR (direction.z, -0.7428, 1e-4);

    // Inactive screens and projectors, a projector without depth map and a screen that answers no
    // light all leave the default light, the same one as before.
    auto* screen = addScreen ("Off");
    screen->activation.setValue (zek::ActivationState::inactive);
    auto* projector = addProjector ("Off projector");
    projector->activation.setValue (zek::ActivationState::inactive);
    addProjector ("Blind")->depthMap = nullptr;
    addScreen ("Dark")->answersLight = false;

    // Comparing addresses shows that the second drawing reuses the cached light; an equal but
    // newly made one would fail.
    EXPECT_EQ (draw(), std::vector<LightShader*> { light });
    EXPECT_EQ (screen->litWith, nullptr) << "an inactive screen is not asked";
}

TEST_F (PalvoSDKStageRenderingTest, WithoutPipelineRendererTheLightsTakeTheWhiteTexture)
{
    auto* screen = addScreen ("Led");
    auto* projector = addProjector ("Projector");
    setOptions (StageRenderingMode::simulation, true, true);
    options.maxIllumination.setValue (320.0);
    draw();

    EXPECT_EQ (screen->litWith, &resources().getWhiteTexture());
    EXPECT_EQ (projector->content, &resources().getWhiteTexture());
    // The option reaches the projector's light unscaled.
    EXPECT_DOUBLE_EQ (projector->illumination, 320.0);
}

TEST_F (PalvoSDKStageRenderingTest, DepthOnlyGathersNoLightAndWritesNoColourWhileTheStageDraws)
{
    addScreen ("Led");
    addProjector ("Projector");
    setOptions (StageRenderingMode::simulation, true, true);

    EXPECT_TRUE (draw (true).empty());
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with 0 lights, depth only, colour off");
    EXPECT_EQ (renderer.context.mask, (std::array<bool, 4> { true, true, true, true })) << "colours are written again after";
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "depth test write, enter camera, leave camera, pop depth, pop lights 0");

    // A full drawing leaves the colour mask alone.
    const auto changes = renderer.context.maskChanges;
    // Two lights, one from the screen and one from the projector: the depth-only drawing before
    // left nothing behind that would keep them out.
    EXPECT_EQ (draw().size(), 2u);
    EXPECT_EQ (renderer.context.maskChanges, changes);
}

TEST_F (PalvoSDKStageRenderingTest, DepthOnlyGivesBackTheColourMaskItFound)
{
    setOptions (StageRenderingMode::simulation, true, true);

    // Inside a drawing that writes no colour (a depth pass), or only some channels.
    for (const auto found : { std::array<bool, 4> {}, std::array<bool, 4> { true, false, true, false } })
    {
        // Written straight to the field, as state already in place before the drawing. Switching
        // all colours on afterwards would fail for both masks.
        renderer.context.mask = found;
        draw (true);
        EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with 0 lights, depth only, colour off");
        EXPECT_EQ (renderer.context.mask, found) << "the mask found is given back, not colour switched on";
    }
}

TEST_F (PalvoSDKStageRenderingTest, PreviewDrawsTheDisplayedChannelsBeforeTheStage)
{
    std::unique_ptr<Pipeline> pipeline (makePipeline());
    auto* channel = make<Channel3d> ("LightingTestChannel", "Front");
    ASSERT_NE (channel, nullptr);
    pipeline->channels.append (channel, false);
    // The options outlive the local pipeline, so the test unhooks them again at its end, before
    // the pipeline is destroyed.
    options.setParent (pipeline.get());
    options.displayedChannels.selectedScopes.setSpace (&service.dataSpace);
    options.displayedChannels.selectedLeaves.setSpace (&service.dataSpace);
    options.displayedChannels.selectAll();

    std::unique_ptr<TextureLayer> root (make<TextureLayer> ("TextureLayer", "Root"));
    PipelineRenderer withRoot (nullptr, root.get());
    PipelineRenderer withoutRoot (nullptr, nullptr);
    // Both renderers must hold data for the channel. Otherwise its absence from the later drawing
    // without a root layer could come from missing data and prove nothing.
    ASSERT_NE (withRoot.getChannelData (*channel), nullptr);
    ASSERT_NE (withoutRoot.getChannelData (*channel), nullptr);

    setOptions (StageRenderingMode::preview, true, true);
    EXPECT_TRUE (draw (false, &withRoot).empty());
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "channel Front, draw with 0 lights");

    draw (false, &withoutRoot);
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with 0 lights") << "no root layer, no channels";

    // The root layer and preview mode are both given here, so it is depth-only drawing alone that
    // keeps the channel out.
    draw (true, &withRoot);
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with 0 lights, depth only, colour off");

    setOptions (StageRenderingMode::simulation, true, true);
    draw (false, &withRoot);
    // The one light is the default: both flags are on, but this stage has no screen or projector.
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw with 1 lights") << "channels only in preview";

    options.setParent (nullptr);
}

} // namespace
} // namespace palvo::stagetest
