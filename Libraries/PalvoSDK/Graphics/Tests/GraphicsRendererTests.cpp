/*
 * Tests the renderer interface through several implementations. A dummy renderer must answer
 * queries without keeping state. A concrete renderer on an inert context is driven through its
 * blending, light, matrix and camera stacks and its list of helper records. Recording renderers
 * write each draw as text, so that drawings built from simpler calls can be compared as one
 * string. The helper tests follow a record from the moment it takes the current matrices, through
 * copying to another host, to its removal with its element or by the leak limit.
 */
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/Bilerp2dTransform.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace palvo
{
namespace
{

// Puts the offset into the fourth column, so a product of such matrices adds their offsets: (0.5,
// 0, 0) times (0, 0, 2) gives (0.5, 0, 2). The tests below rely on this to tell which matrices
// took part in a product.
glm::mat4 rendererInterfaceTranslation (float x, float y, float z)
{
    return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, z));
}

// Compares entry by entry with a small tolerance, since the products are in float. The first index
// of a glm matrix is the column, as the failure text says.
void expectRendererInterfaceMatrix (const glm::mat4& actual, const glm::mat4& expected)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR (actual[c][r], expected[c][r], 1e-6f) << "column " << c << " row " << r;
}

/** A concrete renderer on an inert context, recording helpers. */
class PalvoSDKGraphicsRendererInterfaceTest : public ::testing::Test
{
protected:
    // Declared before the renderer, which is built on it: members are initialised in this order
    // and destroyed in the reverse one, so the context outlives its renderer.
    graphics::test::InertGraphicsContext context;
    std::unique_ptr<ConcreteGraphicsRenderer> renderer = ConcreteGraphicsRenderer::create (context);

    // Makes the renderer record helpers even where a test has no rendering service. A renderer
    // without this setting records none in that case, as the helper test below shows at its end.
    void SetUp() override   { renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always); }
};

/** Keeps the information a context reports. */
class RendererInterfaceInformationView : public zek::ExecutionContextView
{
public:
    // Keeps a reference to the caller's array and not a copy, so the array must live as long as
    // reports can arrive.
    explicit RendererInterfaceInformationView (juce::StringArray& target) : informationTexts (target) {}
    void information (const juce::String& text) override  { informationTexts.add (text); }

private:
    juce::StringArray& informationTexts;
};

//==============================================================================
TEST (PalvoSDKDummyGraphicsRenderer, AnswersEveryQueryWithoutDrawingOrRecording)
{
    DummyGraphicsRenderer dummy;
    // Accepts a draw without any shader and counts as drawing, so callers run their full draw path
    // against it.
    EXPECT_TRUE (dummy.beginDraw (nullptr, nullptr));
    EXPECT_TRUE (dummy.isDrawing());
    EXPECT_EQ (dummy.getBlendingMode(), GraphicsRenderer::replaceBlending);
    dummy.pushBlendingMode (GraphicsRenderer::normalBlending);
    EXPECT_EQ (dummy.getBlendingMode(), GraphicsRenderer::replaceBlending) << "it keeps no stack";
    EXPECT_TRUE (dummy.isInsideCamera());
    EXPECT_EQ (dummy.getCamera(), nullptr);
    EXPECT_EQ (dummy.getGraphicsContext(), nullptr);
    EXPECT_EQ (dummy.getTargetResolution(), glm::ivec2 (0, 0));
    EXPECT_DOUBLE_EQ (dummy.getRenderingGamma().getValue(), 2.2);
    // The setter has no effect: the gamma reads 2.2 before and after.
    dummy.setRenderingGamma (graphics::GammaValue (1.0));
    EXPECT_DOUBLE_EQ (dummy.getRenderingGamma().getValue(), 2.2);
    // Transform feedback is refused, unlike an ordinary draw, so a caller has to handle false
    // here.
    EXPECT_FALSE (dummy.pushTransformFeedback (dummy, 0));

    Element helper;
    dummy.addHelper (helper);
    EXPECT_TRUE (dummy.getHelpers().empty());

    // Process-wide instances, made once.
    DummyGraphicsRenderer other;
    // Both dummies return the same list object, which stays empty because addHelper keeps nothing;
    // had one dummy recorded a helper, the other would show it too.
    EXPECT_EQ (&dummy.getHelpers(), &other.getHelpers());
    ASSERT_NE (dummy.getStandardResources(), nullptr);
    EXPECT_EQ (dummy.getStandardResources(), other.getStandardResources());
    std::vector<LightShader*> lights;
    // Even a request for the default light gives none, in contrast to the concrete renderer below.
    dummy.getLights (true, lights);
    EXPECT_TRUE (lights.empty());
}

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, BlendingStackPushesPassThroughAsNormalAndReadsReplaceWhenEmpty)
{
    EXPECT_EQ (renderer->getBlendingMode(), GraphicsRenderer::replaceBlending);
    // Pass-through is turned into normal when it is pushed, so a reader of the stack does not meet
    // it there. Other values, such as the 5 below, go in as they are.
    renderer->pushBlendingMode (GraphicsRenderer::passThroughBlending);
    EXPECT_EQ (renderer->getBlendingMode(), GraphicsRenderer::normalBlending);
    renderer->pushBlendingMode (5);
    EXPECT_EQ (renderer->getBlendingMode(), 5);
    // Two pops answer the two pushes; the stack is then empty and reads as replace again, as it
    // did at the start.
    renderer->popBlendingMode();
    renderer->popBlendingMode();
    EXPECT_EQ (renderer->getBlendingMode(), GraphicsRenderer::replaceBlending);
}

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, DefaultLightAndMatricesFollowTheirStacks)
{
    std::vector<LightShader*> lights;
    // The first argument decides whether the default light may stand in when no lights are pushed;
    // with false the list stays empty.
    renderer->getLights (false, lights);
    EXPECT_TRUE (lights.empty());
    renderer->getLights (true, lights);
    ASSERT_EQ (lights.size(), 1u);
    auto* light = dynamic_cast<DefaultLightShader*> (lights[0]);
    ASSERT_NE (light, nullptr);
    const auto direction = light->direction.getVector();
    // The light holds a unit vector. The length of (-0.2, -0.3, -0.4) is the root of 0.29, about
    // 0.539, so the expected direction is about (-0.371, -0.557, -0.743).
    const auto expected = glm::normalize (glm::vec3 (-0.2f, -0.3f, -0.4f));
    EXPECT_NEAR (direction.x, expected.x, 1e-6f);
    EXPECT_NEAR (direction.y, expected.y, 1e-6f);
    EXPECT_NEAR (direction.z, expected.z, 1e-6f);

    DefaultLightShader own;
    renderer->pushLights ({ &own });
    // The vector still holds the default light from the call above, yet the result is the pushed
    // light alone, so getLights replaces the contents and does not append.
    renderer->getLights (true, lights);
    EXPECT_EQ (lights, std::vector<LightShader*> { &own }) << "the default light only stands in for none";
    // Takes the number of lights to pop, which must match the number pushed.
    renderer->popLights (1);

    // The model-view-projection-window matrix: relative to the bottom window matrix, through the
    // camera only inside it.
    renderer->pushWindowMatrix (rendererInterfaceTranslation (1.0f, 0.0f, 0.0f));
    renderer->setCamera (rendererInterfaceTranslation (0.0f, 2.0f, 0.0f), rendererInterfaceTranslation (0.0f, 0.0f, 3.0f), nullptr);
    renderer->pushModelMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)));
    // Outside the camera the result is the window matrix alone: neither the scale of the model
    // matrix nor the camera's two offsets appear in it.
    expectRendererInterfaceMatrix (renderer->getModelViewProjectionWindowMatrix(), rendererInterfaceTranslation (1.0f, 0.0f, 0.0f));
    renderer->enterCamera();
    // Inside the camera the offsets (1, 0, 0), (0, 2, 0) and (0, 0, 3) join, with the scale to
    // their right. A vertex is therefore scaled first and moved afterwards, and the offsets are
    // not doubled.
    expectRendererInterfaceMatrix (renderer->getModelViewProjectionWindowMatrix(),
                                   rendererInterfaceTranslation (1.0f, 2.0f, 3.0f) * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)));
    renderer->leaveCamera();
    renderer->popModelMatrix();
    renderer->popWindowMatrix();
    // An empty window stack reads as the base matrix and not as the identity.
    expectRendererInterfaceMatrix (renderer->getWindowMatrix(), ConcreteGraphicsRenderer::getWindowBaseMatrix());
}

//==============================================================================
TEST (PalvoSDKGraphicsRendererDrawings, ArrowIsALineAndAHeadAFifthOfItsLengthAndNothingWhenDegenerate)
{
    mediatest::RecordingRenderer recorder;
    // Two degenerate arrows: the first has an up vector of zero, so there is no direction for the
    // sides, and the second has no length. Both must draw nothing, not even the line.
    recorder.drawArrow ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 0.0f });
    recorder.drawArrow ({ 1.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f });
    EXPECT_TRUE (recorder.calls.isEmpty()) << recorder.calls.joinIntoString (", ");

    // Along x with up along y: the side is z; the back corners lie 1 behind the tip and 1 aside.
    recorder.drawArrow ({ 0.0f, 0.0f, 0.0f }, { 5.0f, 0.0f, 0.0f }, { 0.0f, 2.0f, 0.0f });
    // The head is a fifth of the length 5, so 1. The triangle is recorded as the tip and two
    // offsets from it, (-1, 0, -1) and (-1, 0, 1). The up vector has length 2 but the sides stay 1
    // wide, so only its direction counts. The comparison is on text, so the "-0" of a negative
    // zero belongs to the expected value.
    EXPECT_EQ (recorder.calls.joinIntoString ("|"), "line 0 0 0 5 0 0|triangle 5 0 0 -1 -0 -1 -1 -0 1");
}

TEST (PalvoSDKGraphicsRendererDrawings, DashedLineAlternatesDashesAndGapsAndStopsAtTheEnd)
{
    struct Case { const char* what; float dash, gap; const char* expected; };
    // The line runs from x 0 to 1. With dash 0.4 and gap 0.2 the second dash starts at 0.6 and is
    // cut at 1; with dash 5 the first is cut at 1 already. A gap of zero or less gives a solid
    // line, a dash of zero or less gives nothing.
    const Case cases[] = {
        { "no gap: one solid line",     0.3f, 0.0f,  "line 0 0 0 1 0 0" },
        { "negative gap: solid",        0.3f, -1.0f, "line 0 0 0 1 0 0" },
        { "no dash: nothing",           0.0f, 0.2f,  "" },
        { "negative dash: nothing",     -1.0f, 0.2f, "" },
        { "last dash cut at the end",   0.4f, 0.2f,  "line 0 0 0 0.4 0 0|line 0.6 0 0 1 0 0" },
        { "ends in a gap",              0.25f, 0.5f, "line 0 0 0 0.25 0 0|line 0.75 0 0 1 0 0" },
        { "dash longer than the line",  5.0f, 1.0f,  "line 0 0 0 1 0 0" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh recorder for each case, so calls do not carry over from one to the next.
        mediatest::RecordingRenderer recorder;
        recorder.drawDashedLine ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, c.dash, c.gap);
        EXPECT_EQ (recorder.calls.joinIntoString ("|"), c.expected);
    }

    // Dashes too fine to see: one solid line, not a draw per dash.
    mediatest::RecordingRenderer recorder;
    // A period of 2e-9 would mean some 500 million dashes on a line of length 1, so the drawing
    // falls back to one line.
    recorder.drawDashedLine ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, 1.0e-9f, 1.0e-9f);
    EXPECT_EQ (recorder.calls.joinIntoString ("|"), "line 0 0 0 1 0 0");

    // Chosen so that dash and gap together fill the line exactly maxDashPeriods times, the largest
    // number that is still drawn as dashes.
    const auto period = 1.0f / (float) GraphicsRenderer::maxDashPeriods;
    recorder.calls.clear();
    recorder.drawDashedLine ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, period * 0.75f, period * 0.25f);
    // One dash fewer is allowed, because in float the sum of the periods may reach the end
    // slightly early.
    EXPECT_GE (recorder.calls.size(), GraphicsRenderer::maxDashPeriods - 1) << "at the bound, every dash";
}

//==============================================================================
/** Journals the draws of transformed quads, textures and geometries, one line per call. */
class RendererInterfaceDrawJournal : public mediatest::RecordingRenderer
{
public:
    void drawQuad() override                                { calls.add ("quad"); }
    void pushVertexModifier (VertexModifier& m) override    { calls.add ("push modifier " + m.getClassName()); }
    void popVertexModifier() override                       { calls.add ("pop modifier"); }
    // Writes only the x and y offset from the fourth column, which is enough to recognise the
    // translations used in these tests.
    void pushWindowMatrix (const glm::mat4& m) override     { calls.add ("push window at " + text (m[3][0], m[3][1])); }
    void addHelpersOf (HelpersHost* host) override          { calls.add (host != nullptr ? "helpers of texture" : "helpers of none"); }

    // Handles texture draws here, since the opacity and the geometry stage matter to the tests,
    // and leaves other shaders, and a null one, to the base class. The result for a texture is the
    // accept flag, which a test clears to act out a refused draw.
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader* geometryShader) override
    {
        if (auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (shader))
        {
            calls.add ("begin texture " + juce::String (colorizer->opacity.getValue()) + (geometryShader != nullptr ? " with stage" : ""));
            return accept;
        }

        return RecordingRenderer::beginDraw (shader, geometryShader);
    }
};

/** A geometry that journals its preparation and its draws on the renderer's journal. */
class RendererInterfaceJournalGeometry : public DummyGeometry
{
public:
    // Writes to the renderer's own journal, so that preparation and drawing appear in one sequence
    // with the renderer's calls. The journal must outlive the geometry.
    explicit RendererInterfaceJournalGeometry (RendererInterfaceDrawJournal& j) : journal (j) {}

    // The result that prepareDraw gives; a test clears it to act out a geometry that cannot be
    // drawn.
    bool prepares = true;

    // Journals the attempt before it answers, so a refused preparation is visible too. An error
    // text that is not empty on entry would show up as "with error".
    bool prepareDraw (GraphicsRenderer&, juce::int64 type, bool flag, juce::String& error) override
    {
        journal.calls.add ("prepare " + juce::String (type) + (flag ? " flagged" : "") + (error.isEmpty() ? "" : " with error"));
        return prepares;
    }

    bool draw (GraphicsRenderer&, juce::int64 type, juce::int64 instances) override
    {
        journal.calls.add ("geometry " + juce::String (type) + " x" + juce::String (instances));
        return true;
    }

private:
    RendererInterfaceDrawJournal& journal;
};

TEST (PalvoSDKGraphicsRendererDrawings, ATransformedQuadIsAWindowMatrixForAHomogeneousTransformAndAPlainQuadWithoutOne)
{
    RendererInterfaceDrawJournal journal;
    journal.drawTransformedQuad (nullptr);
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "quad");

    // The three vectors are columns, so the translation (0.5, 0.25) stands in the third one.
    Homogeneous2dTransform translation (glm::mat3 (glm::vec3 (1.0f, 0.0f, 0.0f), glm::vec3 (0.0f, 1.0f, 0.0f), glm::vec3 (0.5f, 0.25f, 1.0f)));
    journal.calls.clear();
    journal.drawTransformedQuad (&translation);
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "push window at 0.5 0.25 | quad | pop window");

    // Any other transform bends the quad: the standard fine grid is drawn through the standard 2D
    // modifier, pointed at the transform.
    Bilerp2dTransform bilerp ({ 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f });
    journal.calls.clear();
    journal.drawTransformedQuad (&bilerp);
    ASSERT_NE (journal.getStandardResources(), nullptr);
    // The shared modifier is given a pointer to the transform itself, so it refers to the local
    // bilerp after the call.
    EXPECT_EQ (journal.getStandardResources()->getTransform2dVertexModifier().transform.get(), &bilerp);
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "push modifier Transform2dVertexModifier | pop modifier");
    // Clears that pointer while the transform still exists: bilerp is declared after the journal
    // and is destroyed before it.
    journal.getStandardResources()->getTransform2dVertexModifier().transform.set (nullptr, true);
}

TEST (PalvoSDKGraphicsRendererDrawings, ATransformedTextureDrawsThroughItsTransformAndRebasesTheTexturesHelpersUnderIt)
{
    Homogeneous2dTransform translation (glm::mat3 (glm::vec3 (1.0f, 0.0f, 0.0f), glm::vec3 (0.0f, 1.0f, 0.0f), glm::vec3 (0.5f, 0.0f, 1.0f)));
    HelpersTexture texture;

    RendererInterfaceDrawJournal journal;
    // The opacity of -2 reaches the shader as 0, as the journal shows, so it is limited from
    // below.
    journal.renderTransformedTexture (&texture, &translation, -2.0);
    // The window matrix is pushed twice: once around the quad inside the draw, and again after the
    // end for the helpers, so that they lie where the texture was drawn.
    EXPECT_EQ (journal.calls.joinIntoString (" | "),
               "begin texture 0 | push window at 0.5 0 | quad | pop window | end | push window at 0.5 0 | helpers of texture | pop window");

    // A refused draw still hands the helpers over; without a transform they are not moved.
    journal.calls.clear();
    journal.accept = false;
    journal.renderTransformedTexture (&texture, nullptr, 0.5);
    // No "end" follows a refused begin; begin and end pair up only when the draw was accepted.
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "begin texture 0.5 | helpers of texture");
}

TEST (PalvoSDKGraphicsRendererDrawings, GeometriesAreDrawnOnlyWhenTheyPrepareAndTheDrawIsAccepted)
{
    RendererInterfaceDrawJournal journal;
    RendererInterfaceJournalGeometry geometry (journal);
    HelpersTexture texture;

    journal.renderTexturedGeometry (&texture, geometry, 1, 0.25);
    // Preparation comes before begin, so that a geometry which is not ready does not open a draw.
    // The same type 1 goes to both calls, with an instance count of 1.
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "prepare 1 | begin texture 0.25 | geometry 1 x1 | end");

    journal.calls.clear();
    journal.accept = false;
    journal.renderTexturedGeometry (&texture, geometry, 1, 1.0);
    // The refusal comes after preparation: the geometry was prepared but neither drawn nor ended.
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "prepare 1 | begin texture 1");

    journal.calls.clear();
    journal.accept = true;
    geometry.prepares = false;
    journal.renderTexturedGeometry (&texture, geometry, 1, 1.0);
    journal.renderGeometry (journal.getUniformColorizer ({ 1.0f, 0.0f, 0.0f, 1.0f }), geometry, 0, nullptr, Geometry::bothSides);
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "prepare 1 | prepare 0") << "an unprepared geometry is not begun";

    // renderGeometry hands the whole protocol to the geometry, with the shader given.
    journal.calls.clear();
    geometry.prepares = true;
    journal.renderGeometry (journal.getUniformColorizer ({ 1.0f, 0.0f, 0.0f, 1.0f }), geometry, 0, nullptr, Geometry::bothSides);
    // The colour entry is the begin of the uniform colorizer, written by the base recorder; the
    // order of prepare, begin, draw and end is the same as for a texture.
    EXPECT_EQ (journal.calls.joinIntoString (" | "), "prepare 0 | colour 1 0 0 1 | geometry 0 x1 | end");
}

//==============================================================================
TEST (PalvoSDKGraphicsRendererHelpers, CombinedMatrixGoesThroughTheCameraOnlyInsideIt)
{
    HelperState state;
    expectRendererInterfaceMatrix (state.getCombinedMatrix(), glm::mat4 (1.0f));
    state.window = rendererInterfaceTranslation (1.0f, 0.0f, 0.0f);
    state.projection = rendererInterfaceTranslation (0.0f, 1.0f, 0.0f);
    state.view = rendererInterfaceTranslation (0.0f, 0.0f, 1.0f);
    state.model = glm::scale (glm::mat4 (1.0f), glm::vec3 (3.0f));
    // Projection, view and the scale of 3 are set but play no part outside the camera.
    expectRendererInterfaceMatrix (state.getCombinedMatrix(), state.window);
    state.insideCamera = true;
    expectRendererInterfaceMatrix (state.getCombinedMatrix(), rendererInterfaceTranslation (1.0f, 1.0f, 1.0f) * state.model);

    Element element;
    // Starts with the default state and then receives another, so the combined matrix must follow
    // setState and not stay at what the constructor was given.
    HelperRecord record (element, HelperState());
    record.setState (state);
    expectRendererInterfaceMatrix (record.getCombinedMatrix(), state.getCombinedMatrix());
}

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, HelpersAreRecordedWithTheStateAndGoWithTheirElements)
{
    // Held by pointers so that the test can delete single elements halfway through and watch their
    // records go.
    auto first = std::make_unique<Element>();
    auto second = std::make_unique<Element>();
    auto third = std::make_unique<Element>();

    renderer->addHelper (*first);
    renderer->pushWindowMatrix (rendererInterfaceTranslation (0.5f, 0.0f, 0.0f));
    renderer->pushModelMatrix (rendererInterfaceTranslation (0.0f, 0.0f, 2.0f));
    renderer->enterCamera();
    renderer->addHelper (*second);
    renderer->leaveCamera();
    renderer->popModelMatrix();
    renderer->popWindowMatrix();
    renderer->addHelper (*third);
    // The same element may be recorded more than once; this makes four records for three elements.
    renderer->addHelper (*first);

    ASSERT_EQ (renderer->getHelpers().size(), 4u);
    // A reference into the helper list, so it is read only before the deletion below changes that
    // list.
    const auto& recorded = renderer->getHelpers()[1].getState();
    // The recorded window matrix is relative to the base window matrix, so it equals the pushed
    // translation.
    expectRendererInterfaceMatrix (recorded.window, rendererInterfaceTranslation (0.5f, 0.0f, 0.0f));
    expectRendererInterfaceMatrix (recorded.model, rendererInterfaceTranslation (0.0f, 0.0f, 2.0f));
    EXPECT_TRUE (recorded.insideCamera);
    expectRendererInterfaceMatrix (renderer->getHelpers()[1].getCombinedMatrix(), rendererInterfaceTranslation (0.5f, 0.0f, 2.0f));

    // A deleted element drops its records; the others keep their order.
    second.reset();
    ASSERT_EQ (renderer->getHelpers().size(), 3u);
    EXPECT_EQ (renderer->getHelpers()[0].getElement(), first.get());
    EXPECT_EQ (renderer->getHelpers()[1].getElement(), third.get());
    EXPECT_EQ (renderer->getHelpers()[2].getElement(), first.get());

    // Every record of an element goes with it, not only its first.
    first.reset();
    ASSERT_EQ (renderer->getHelpers().size(), 1u);
    EXPECT_EQ (renderer->getHelpers()[0].getElement(), third.get());

    // Moves the depth offset away from 0 first, so that the check after clearHelpers shows a real
    // reset.
    renderer->advanceDepthOffset();
    renderer->clearHelpers();
    EXPECT_TRUE (renderer->getHelpers().empty());
    EXPECT_EQ (renderer->getDepthOffsetCount(), 0u);

    auto silent = ConcreteGraphicsRenderer::create (context);
    silent->addHelper (*third);
    EXPECT_TRUE (silent->getHelpers().empty()) << "no rendering service: nothing recorded";
}

/** An element that can be picked on screen. */
class RendererInterfaceHitTestableElement : public Element, public HitTestable
{
public:
    // Returns true so that a call through the HitTestable pointer proves that it reaches this
    // element.
    bool hasBoundingSphere() const override     { return true; }
};

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, ARecordKeepsTheHitTestableSideOfItsElementAndCopiesKeepIt)
{
    RendererInterfaceHitTestableElement pickable;
    Element plain;

    renderer->addHelper (plain);
    renderer->addHelper (pickable);
    ASSERT_EQ (renderer->getHelpers().size(), 2u);
    EXPECT_EQ (renderer->getHelpers()[0].getHitTestable(), nullptr);
    // HitTestable is the second base, so its part of the object has an address of its own. The
    // static_cast makes that adjustment, and the record must hold the adjusted pointer.
    ASSERT_EQ (renderer->getHelpers()[1].getHitTestable(), static_cast<HitTestable*> (&pickable));
    EXPECT_TRUE (renderer->getHelpers()[1].getHitTestable()->hasBoundingSphere());

    auto other = ConcreteGraphicsRenderer::create (context);
    other->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always);
    other->addHelpersOf (renderer.get());
    ASSERT_EQ (other->getHelpers().size(), 2u);
    EXPECT_EQ (other->getHelpers()[1].getHitTestable(), static_cast<HitTestable*> (&pickable));
    // Empties both lists while the two elements still exist; the renderer belongs to the fixture
    // and outlives the locals of this test.
    renderer->clearHelpers();
    other->clearHelpers();
}

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, HelpersOfAnotherHostAreRebasedOnTheCurrentState)
{
    RenderingService rendering (RenderingService::serviceName, {});
    // Makes the service current until the end of the scope. It is declared after the service and
    // so is undone before the service is destroyed.
    const zek::Service::ScopedCurrent current (&rendering);
    rendering.setHelpersEnabled (true);

    Element element;
    HelpersTexture texture;
    texture.addHelper (element);
    ASSERT_EQ (texture.getHelpers().size(), 1u);

    renderer->addHelpersOf (nullptr);
    EXPECT_TRUE (renderer->getHelpers().empty()) << "a null host has no helpers";

    renderer->pushWindowMatrix (rendererInterfaceTranslation (0.25f, 0.0f, 0.0f));
    renderer->addHelpersOf (&texture);
    renderer->popWindowMatrix();
    ASSERT_EQ (renderer->getHelpers().size(), 1u);
    EXPECT_EQ (renderer->getHelpers()[0].getElement(), &element);
    // The texture's helper was recorded with an identity window, so times the current window it
    // lies at 0.25.
    expectRendererInterfaceMatrix (renderer->getHelpers()[0].getState().window, rendererInterfaceTranslation (0.25f, 0.0f, 0.0f));
    expectRendererInterfaceMatrix (renderer->getHelpers()[0].getCombinedMatrix(), rendererInterfaceTranslation (0.25f, 0.0f, 0.0f));
    // The host's own record is unchanged.
    expectRendererInterfaceMatrix (texture.getHelpers()[0].getState().window, glm::mat4 (1.0f));

    // renderTexture hands the texture's helpers on; a null texture is no host.
    renderer->clearHelpers();
    renderer->renderTexture (&texture, 1.0);
    EXPECT_EQ (renderer->getHelpers().size(), 1u);
    // The count stays at 1: the null texture adds nothing and does not remove what is there.
    renderer->renderTexture (nullptr, 1.0);
    EXPECT_EQ (renderer->getHelpers().size(), 1u);
}

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, EnteringAHelperStateSetsItsMatricesAndLeavingPopsThem)
{
    HelperState state;
    state.window = rendererInterfaceTranslation (0.5f, 0.0f, 0.0f);
    state.projection = rendererInterfaceTranslation (0.0f, 1.0f, 0.0f);
    state.view = rendererInterfaceTranslation (0.0f, 0.0f, 1.0f);
    state.model = rendererInterfaceTranslation (2.0f, 0.0f, 0.0f);
    state.insideCamera = true;

    // A model matrix already on the stack shows how the new one is treated: a product would give
    // an offset of 9 + 2 = 11, where the state's own 2 is expected.
    renderer->pushModelMatrix (rendererInterfaceTranslation (9.0f, 0.0f, 0.0f));
    renderer->enterHelperState (state);
    // The window matrix, unlike the model matrix, is combined with the base on entry, because a
    // state holds it relative to that base.
    expectRendererInterfaceMatrix (renderer->getWindowMatrix(), ConcreteGraphicsRenderer::getWindowBaseMatrix() * state.window);
    expectRendererInterfaceMatrix (renderer->getModelMatrix(), state.model);     // pushed as it is, no product
    expectRendererInterfaceMatrix (renderer->getProjectionMatrix(), state.projection);
    EXPECT_TRUE (renderer->isInsideCamera());
    // A state carries matrices but no camera object, so being inside the camera does not mean that
    // getCamera gives one.
    EXPECT_EQ (renderer->getCamera(), nullptr);

    renderer->leaveHelperState (state);
    EXPECT_FALSE (renderer->isInsideCamera());
    expectRendererInterfaceMatrix (renderer->getWindowMatrix(), ConcreteGraphicsRenderer::getWindowBaseMatrix());
    expectRendererInterfaceMatrix (renderer->getModelMatrix(), rendererInterfaceTranslation (9.0f, 0.0f, 0.0f));
    // Window, model and the camera flag go back, but the projection stays as the state set it;
    // code that needs the earlier projection has to set it again.
    expectRendererInterfaceMatrix (renderer->getProjectionMatrix(), state.projection);  // not restored
}

TEST_F (PalvoSDKGraphicsRendererInterfaceTest, AHelperLeakIsReportedAndClearsEveryRecord)
{
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    juce::StringArray messages;
    rendering.getExecutionContext().addView (std::make_unique<RendererInterfaceInformationView> (messages));

    Element element;

    // Counting from 1 adds one record fewer than the threshold, the largest number that is kept
    // without a report.
    for (size_t i = 1; i < ConcreteGraphicsRenderer::helperLeakThreshold; ++i)
        renderer->addHelper (element);

    renderer->advanceDepthOffset();
    EXPECT_EQ (renderer->getHelpers().size(), ConcreteGraphicsRenderer::helperLeakThreshold - 1);
    EXPECT_TRUE (messages.isEmpty());

    // The 100000th record: reported, and the clean-up is clearHelpers (the depth offset too).
    renderer->addHelper (element);
    EXPECT_TRUE (renderer->getHelpers().empty());
    EXPECT_EQ (renderer->getDepthOffsetCount(), 0u);
    EXPECT_EQ (messages, juce::StringArray ("ConcreteGraphicsRenderer::helper leak"));

    // Reaching it through another host's helpers empties the list alone.
    auto source = ConcreteGraphicsRenderer::create (context);
    source->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always);

    for (size_t i = 1; i < ConcreteGraphicsRenderer::helperLeakThreshold; ++i)
        source->addHelper (element);

    // One record of its own plus the 99999 of the source make 100000, so the limit is reached
    // during the copy.
    renderer->addHelper (element);
    renderer->advanceDepthOffset();
    renderer->addHelpersOf (source.get());
    EXPECT_TRUE (renderer->getHelpers().empty());
    // The offset advanced once above is still 1 here, whereas the leak found in addHelper set it
    // back to 0.
    EXPECT_EQ (renderer->getDepthOffsetCount(), 1u);
    // The second leak is reported as well, so the report is not limited to the first occurrence.
    EXPECT_EQ (messages.size(), 2);
}

} // namespace
} // namespace palvo
