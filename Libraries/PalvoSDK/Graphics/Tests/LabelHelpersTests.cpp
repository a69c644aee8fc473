#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/LabelHelpers.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Font.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

//==============================================================================
/** Stands in for the extension library's text generator: the variables the labels set, a canvas
    of its resolution, and the texture it makes (counted here, handed out by the generation hook). */
class LabelHelpersTestGenerator : public Element, public Canvas
{
public:
    // The variables are plain members, so each is given this object as its parent here. The
    // texture is left out, as it is not one of the class's variables.
    LabelHelpersTestGenerator()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &text, &textColor, &outline, &font, &justification, &resolution })
            variable->setParent (this);
    }

    zek::StringObject text;
    zek::ColorWithAlpha textColor;
    zek::Boolean outline;
    Font font;
    zek::Justification justification;
    ImageResolution resolution;

    // Handed out by address and owned by this generator, so a pointer to it is good only while the
    // generator lives.
    UniformTexture texture;
    // When false, the hook answers null but still counts the request.
    bool makesTexture = true;
    int generated = 0;

    glm::vec2 getSize() const override          { return {}; }
    // Follows the resolution variable, so the size set at creation is also the canvas size a label
    // is scaled by.
    glm::vec2 getResolution() const override    { return { (float) resolution.width.getValue(), (float) resolution.height.getValue() }; }
    zek::Object& asObject() override            { return *this; }

    // Defined by the macro below the class description.
    static zek::Class* getStaticClass() noexcept;
};

class LabelHelpersTestGeneratorClass : public zek::CppClassOf<LabelHelpersTestGenerator, LabelHelpersTestGeneratorClass>
{
public:
    LabelHelpersTestGeneratorClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (LabelHelpersTestGenerator, text, "String", false, {}),
                          ZEK_VARIABLE (LabelHelpersTestGenerator, textColor, "ColorWithAlpha", false, {}),
                          ZEK_VARIABLE (LabelHelpersTestGenerator, outline, "Boolean", false, {}),
                          ZEK_VARIABLE (LabelHelpersTestGenerator, font, "Font", false, {}),
                          ZEK_VARIABLE (LabelHelpersTestGenerator, justification, "Justification", false, {}),
                          ZEK_VARIABLE (LabelHelpersTestGenerator, resolution, "ImageResolution", false, {}) } })
    {
    }
};

PALVO_DEFINE_STATIC_CLASS (LabelHelpersTestGenerator)

zek::Object* labelHelpersTestGenerate (zek::Object& generator)
{
    // The hook receives a plain object, so another type is possible; it gets null, the same answer
    // as a generator that makes no texture.
    auto* testGenerator = dynamic_cast<LabelHelpersTestGenerator*> (&generator);

    if (testGenerator == nullptr)
        return nullptr;

    // Counted before the choice below, so generated tells how often a texture was asked for, not
    // how often one was given.
    ++testGenerator->generated;
    return testGenerator->makesTexture ? &testGenerator->texture : nullptr;
}

//==============================================================================
/** Journals what a label does on a renderer, one line per call, with a target, a window matrix and
    a camera matrix of the test's choosing. */
class LabelHelpersJournalRenderer : public DummyGraphicsRenderer
{
public:
    juce::StringArray calls;
    // Kept up to date by enterCamera and leaveCamera, so a test can set the starting state and
    // check afterwards that it was restored.
    bool inside = false;
    // The answer of beginDraw; false plays a renderer that refuses the draw.
    bool accept = true;
    glm::ivec2 target { 800, 400 };
    glm::mat4 window { 1.0f };
    glm::mat4 modelViewProjectionWindow { 1.0f };

    // This and the three getters after it write nothing to the journal, so an empty journal means
    // no state was changed and nothing drawn, not that the renderer was never queried.
    bool isInsideCamera() const override                    { return inside; }
    glm::ivec2 getTargetResolution() const override         { return target; }
    glm::mat4 getWindowMatrix() const override              { return window; }
    glm::mat4 getModelViewProjectionWindowMatrix() const override { return modelViewProjectionWindow; }
    void enterCamera() override                             { calls.add ("enter camera"); inside = true; }
    void leaveCamera() override                             { calls.add ("leave camera"); inside = false; }
    // The two flags are written as digits, test first: "depth 01" is the test off and writing on.
    void pushDepthState (bool test, bool write) override    { calls.add ("depth " + juce::String ((int) test) + juce::String ((int) write)); }
    void popDepthState() override                           { calls.add ("pop depth"); }
    void pushBlendingMode (juce::int64 mode) override       { calls.add ("blend " + juce::String (mode)); }
    void popBlendingMode() override                         { calls.add ("pop blend"); }
    void endDraw() override                                 { calls.add ("end"); }
    void drawQuad() override                                { calls.add ("quad"); }
    void popWindowMatrix() override                         { calls.add ("pop window"); }

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (shader);
        // Written before the answer is returned, so a refused draw still leaves its begin line.
        calls.add (colorizer != nullptr ? "begin texture " + juce::String (colorizer->opacity.getValue())
                                        : juce::String ("begin other"));
        // Reset to null for another kind of shader, so a texture from an earlier draw cannot pass
        // for the current one.
        lastTexture = colorizer != nullptr ? colorizer->texture.get() : nullptr;
        return accept;
    }

    void pushWindowMatrix (const glm::mat4& m) override
    {
        // Scale and translation of the label's quad.
        calls.add ("push window scale " + juce::String (m[0][0]) + " " + juce::String (m[1][1]) + " " + juce::String (m[2][2])
                   + " at " + juce::String (m[3][0]) + " " + juce::String (m[3][1]) + " " + juce::String (m[3][2], 4));
    }

    // Kept only for comparing addresses; it does not keep the texture alive.
    zek::Object* lastTexture = nullptr;
};

/** The SDK, the stand-in registered as "TextTextureGenerator" (unless a test takes it away) and its
    texture generation lent through the layers' hook. */
class PalvoSDKGraphicsLabelHelpersTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        // Held by pointer and not as a plain member, so a test can drop the registration midway to
        // see what happens without the class.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("LabelHelpersTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<LabelHelpersTestGeneratorClass> (pluginClassNames::textTextureGenerator),
        });
        generateHook = std::make_unique<zek::ScopedHookReplacement<zek::Object* (zek::Object&)>> (layerservices::generateTexture,
                                                                                                   &labelHelpersTestGenerate);
    }

    void TearDown() override
    {
        // The generator goes first, while its class is still registered. The holder is a member
        // and would otherwise keep it until the fixture is destroyed, after the class is gone.
        holder.set (nullptr, false);
        generateHook.reset();
        classes.reset();
    }

    // In place of the layer library's for the test; the library's comes back after.
    std::unique_ptr<zek::ScopedHookReplacement<zek::Object* (zek::Object&)>> generateHook;

    // Makes a generator of the given text size in the fixture's holder and space. The holder keeps
    // it alive, so the returned pointer is good until the next call or TearDown; it is null if
    // none was made.
    LabelHelpersTestGenerator* createGenerator (int size)
    {
        return dynamic_cast<LabelHelpersTestGenerator*> (createLabelTextGenerator (holder, space, nullptr, size));
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    zek::ObjectSpace space { "labels" };
    // Declared after the space, so it is destroyed before it and a held object does not outlive
    // the space it lives in.
    zek::ObjectSharedPointer holder;
};

//==============================================================================
TEST_F (PalvoSDKGraphicsLabelHelpersTest, AGeneratorIsMadeByNameSizedOutlinedAndTopLeftInTheSpace)
{
    auto* generator = createGenerator (16);
    ASSERT_NE (generator, nullptr);
    EXPECT_EQ (holder.get(), generator);
    EXPECT_EQ (generator->getSpace(), &space);
    // The width is 20 times the size, 20 * 16 = 320, and the height is the size itself.
    EXPECT_EQ (generator->resolution.width.getValue(), 320);
    EXPECT_EQ (generator->resolution.height.getValue(), 16);
    EXPECT_EQ (generator->font.size.getValue(), 16);
    EXPECT_TRUE (generator->outline.getValue());
    EXPECT_EQ (generator->justification.getValue(), zek::Justification::topLeft);

    // A second one replaces the first in the holder, which releases it.
    const auto firstDeleted = std::make_shared<bool> (false);

    // Sets a flag when the object it is attached to is deleted. The flag is shared with the test,
    // which reads its own copy of the pointer.
    struct DeletionWatch : public zek::View
    {
        explicit DeletionWatch (std::shared_ptr<bool> flag) : deleted (std::move (flag)) {}
        void objectDeleted (zek::Object&) override  { *deleted = true; }
        std::shared_ptr<bool> deleted;
    } watch (firstDeleted);

    // Has to happen before the second generator is made, since that call deletes the object being
    // watched.
    watch.attach (*generator);
    auto* second = createGenerator (20);
    ASSERT_NE (second, nullptr);
    // The first generator is gone by now, so only its address may be used, never the object.
    EXPECT_NE (second, generator);
    EXPECT_TRUE (*firstDeleted) << "the previous generator is released";
    EXPECT_EQ (second->resolution.width.getValue(), 400);
}

TEST_F (PalvoSDKGraphicsLabelHelpersTest, WithoutTheGeneratorClassLabelsDrawNothing)
{
    // Takes the class away as if no library had provided it. TearDown resets the same pointer
    // again, which does nothing when it is already null.
    classes.reset();

    // An object of an unrelated class fills the holder, so the check below can tell a holder that
    // was emptied from one that was never filled.
    auto* previous = zek::findClass ("UniformTexture")->createObject (nullptr);
    holder.set (previous, true);
    EXPECT_EQ (createGenerator (16), nullptr);
    EXPECT_EQ (holder.get(), nullptr) << "the previous object is released all the same";

    LabelHelpersJournalRenderer renderer;
    // A null generator, as the failed creation returned it, is valid input and must leave the
    // renderer untouched.
    drawLabel (nullptr, renderer, { 0.5f, 0.5f, 0.0f }, "label", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE (renderer.calls.isEmpty()) << renderer.calls.joinIntoString (", ");
}

TEST_F (PalvoSDKGraphicsLabelHelpersTest, ALabelDrawsItsTextureScaledToTheTargetsPixelsAboveThePosition)
{
    auto* generator = createGenerator (10);    // 200 × 10 pixels
    ASSERT_NE (generator, nullptr);

    LabelHelpersJournalRenderer renderer;     // 800 × 400: half extents 400 × 200
    // The quad's scale is the texture size over the half extents: 200 / 400 = 0.5 and 10 / 200 =
    // 0.05. It is raised by its own y scale, 0.75 - 0.05 = 0.7, and brought forward in z, 0.5 -
    // 0.001 = 0.499.
    drawLabel (generator, renderer, { 0.25f, 0.75f, 0.5f }, "Tracker 1", { 1.0f, 0.5f, 0.0f, 0.75f });

    EXPECT_EQ (generator->text.getValue(), "Tracker 1");
    EXPECT_DOUBLE_EQ (generator->textColor.green.getValue(), 0.5);
    // The alpha goes into the text colour, while the shader's opacity stays 1 in the journal
    // below; applying it in both places would fade the label twice.
    EXPECT_DOUBLE_EQ (generator->textColor.alpha.getValue(), 0.75);
    EXPECT_EQ (generator->generated, 1);
    EXPECT_EQ (renderer.lastTexture, &generator->texture);
    // The whole sequence is compared because the order matters: the states are popped in the
    // reverse order of their pushes, and the quad lies between begin and end.
    EXPECT_EQ (renderer.calls.joinIntoString (" | "),
               "depth 01 | blend 2 | begin texture 1 | push window scale 0.5 0.05 1 at 0.25 0.7 0.4990 | quad | pop window"
               " | end | pop blend | pop depth");
}

TEST_F (PalvoSDKGraphicsLabelHelpersTest, InsideACameraThePositionIsProjectedAndTheCameraLeftForTheLabel)
{
    auto* generator = createGenerator (10);
    ASSERT_NE (generator, nullptr);

    LabelHelpersJournalRenderer renderer;
    renderer.inside = true;
    // Doubles then halves through w: (0.1, 0.2, 0.3) lands at (0.1, 0.2, 0.3) only by the division.
    renderer.modelViewProjectionWindow = glm::mat4 (2.0f);
    // With these half extents the scale is 200 / 200 = 1 and 10 / 100 = 0.1, so the projected y of
    // 0.2 becomes 0.1 and z becomes 0.299. The projected position is not scaled by this matrix
    // again.
    renderer.window = glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 1.0f));   // half extents 200 × 100
    drawLabel (generator, renderer, { 0.1f, 0.2f, 0.3f }, "x", { 1.0f, 1.0f, 1.0f, 1.0f });

    // The camera is left before the first state is pushed and entered again after the last is
    // popped, so the label's states do not mix with the camera's.
    EXPECT_EQ (renderer.calls.joinIntoString (" | "),
               "leave camera | depth 01 | blend 2 | begin texture 1 | push window scale 1 0.1 1 at 0.1 0.1 0.2990 | quad"
               " | pop window | end | pop blend | pop depth | enter camera");
    EXPECT_TRUE (renderer.inside);
}

TEST_F (PalvoSDKGraphicsLabelHelpersTest, ARefusedDrawOrAMissingTextureOrTargetDrawsNoQuadAndBalancesTheStacks)
{
    auto* generator = createGenerator (10);
    ASSERT_NE (generator, nullptr);

    LabelHelpersJournalRenderer refusing;
    refusing.accept = false;
    drawLabel (generator, refusing, {}, "x", { 1.0f, 1.0f, 1.0f, 1.0f });
    // A refused begin gets no end, window matrix or quad, but the blending and depth states were
    // pushed before it and still have to be popped.
    EXPECT_EQ (refusing.calls.joinIntoString (" | "), "depth 01 | blend 2 | begin texture 1 | pop blend | pop depth");

    LabelHelpersJournalRenderer empty;
    empty.target = { 1, 400 };    // half a pixel wide: no scale
    // Starting inside a camera shows that giving up early still enters it again; no depth or
    // blending state has been pushed by then.
    empty.inside = true;
    drawLabel (generator, empty, {}, "x", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_EQ (empty.calls.joinIntoString (" | "), "leave camera | enter camera");

    // The same generator is used again, so its text is still "x" from the draws above and the
    // final check can see it change to "y".
    generator->makesTexture = false;
    LabelHelpersJournalRenderer untextured;
    drawLabel (generator, untextured, {}, "y", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE (untextured.calls.isEmpty()) << untextured.calls.joinIntoString (", ");
    EXPECT_EQ (generator->text.getValue(), "y") << "the text is set before the texture is asked for";
}

} // namespace
} // namespace palvo
