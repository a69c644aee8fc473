// Texture modifier chains: which modifiers apply, the per-frame cache of each one's output, a failure
// that stops the chain, the older "compositeMask" form, and the life of a pre-rasterizer.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Texture/PreRasterizableTextureModifier.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/Tests/TextureModifierTestSupport.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A pre-rasterizable modifier that puts its own texture in place of its input, or fails; it counts
    its calls. */
class ModifierTestCounting : public layertest::CountingTextureModifier<PreRasterizableTextureModifier> {};

/** An element holding a list of the modifiers, so that the list lives in the engine's frames. */
class ModifierTestOwner : public Element
{
public:
    ModifierTestOwner()                                             { modifiers.setParent (this); }
    zek::OwnedVector<TextureModifier> modifiers;
};

class ModifierTestCountingClass : public zek::CppClassOf<ModifierTestCounting, ModifierTestCountingClass>
{ public: ModifierTestCountingClass() : CppClassOf ({ "PreRasterizableTextureModifier", false, {}, {} }) {} };
class ModifierTestOwnerClass : public zek::CppClassOf<ModifierTestOwner, ModifierTestOwnerClass>
{
public:
    ModifierTestOwnerClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (ModifierTestOwner, modifiers, "OwnedVector(TextureModifier)", false) } }) {}
};

class PalvoSDKTextureModifierTest : public elementtest::ElementTest
{
protected:
    PalvoSDKTextureModifierTest()
    {
        owner = install (make<ModifierTestOwner> ("ModifierTestOwner"));
    }

    ~PalvoSDKTextureModifierTest() override
    {
        // The modifiers go before their classes do.
        service.dataSpace.clear();
    }

    /** A modifier appended to the loaded list, then given its activation (a loaded element would
        otherwise grant one that waits for it). */
    ModifierTestCounting* addModifier (int activation = zek::ActivationState::active)
    {
        auto* modifier = make<ModifierTestCounting> ("ModifierTestCounting");
        owner->modifiers.append (modifier, true);
        modifier->activation.setValue (activation);
        return modifier;
    }

    /** The chain over a result holding input; the texture it leaves, and its answer in succeeded. */
    Texture* runChain (Texture* source, bool& succeeded)
    {
        TextureGenerationResult result;
        result.texture = source;
        succeeded = TextureModifier::applyTextureModifiers (owner->modifiers, result);
        return result.texture;
    }

    const enginetest::ScopedTestClasses modifierClasses { "TextureModifierTests",
        { zek::registerClass<ModifierTestCountingClass> ("ModifierTestCounting"),
          zek::registerClass<ModifierTestOwnerClass> ("ModifierTestOwner") } };

    ModifierTestOwner* owner = nullptr;
    UniformTexture input { 1.0, 0.0, 0.0, 1.0 }, otherInput { 0.0, 0.0, 1.0, 1.0 };
};

//==============================================================================
TEST_F (PalvoSDKTextureModifierTest, OnlyActiveModifiersApplyInOrderAndAFailureStopsTheChain)
{
    bool succeeded = false;
    EXPECT_EQ (runChain (&input, succeeded), &input) << "an empty list changes nothing";
    EXPECT_TRUE (succeeded);

    auto* off = addModifier (zek::ActivationState::inactive);
    auto* waiting = addModifier (zek::ActivationState::activationRequested);
    EXPECT_EQ (runChain (&input, succeeded), &input);
    EXPECT_TRUE (succeeded);
    EXPECT_EQ (off->calls + waiting->calls, 0) << "neither is asked";

    auto* first = addModifier();
    auto* last = addModifier();
    EXPECT_EQ (runChain (&input, succeeded), &last->output);
    EXPECT_TRUE (succeeded);
    EXPECT_EQ (first->calls, 1);
    EXPECT_EQ (last->calls, 1);

    // A failing modifier leaves no texture: the ones after it are not asked, and the chain says so.
    runFrame();
    first->fails = true;
    EXPECT_EQ (runChain (&input, succeeded), nullptr);
    EXPECT_FALSE (succeeded);
    EXPECT_EQ (last->calls, 1);

    // A failure is not kept: asked again in the same frame, the modifier tries again.
    EXPECT_EQ (runChain (&input, succeeded), nullptr);
    EXPECT_EQ (first->calls, 3);
}

TEST_F (PalvoSDKTextureModifierTest, AModifierComputesOncePerFrameForOneInput)
{
    auto* modifier = addModifier();
    bool succeeded = false;

    struct Step { const char* what; Texture* input; bool nextFrame; int calls; };
    const Step steps[] =
    {
        { "first request",                  &input,      false, 1 },
        { "same input, same frame",         &input,      false, 1 },
        { "another input, same frame",      &otherInput, false, 2 },
        { "back to the first input",        &input,      false, 3 },
        { "same input, next frame",         &input,      true,  4 },
        { "same input again",               &input,      false, 4 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        if (step.nextFrame)
            runFrame();

        EXPECT_EQ (runChain (step.input, succeeded), &modifier->output);
        EXPECT_EQ (modifier->calls, step.calls);
    }
}

TEST_F (PalvoSDKTextureModifierTest, AnOlderCompositeMaskGivesItsOpacityToTheIntensity)
{
    struct Case { const char* text; double intensity; };
    const Case cases[] =
    {
        { "{compositeMask={opacity=0.5, masks={}}}", 0.5 },
        { "{compositeMask = => 'CompositeTextureMask {opacity=0.25}, previewMask=true}", 0.25 },
        { "{compositeMask={masks={}}}", 1.0 },
        { "{intensity=0.75}", 0.75 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        std::unique_ptr<ModifierTestCounting> modifier (make<ModifierTestCounting> ("ModifierTestCounting"));
        juce::String reported;
        zek::ToStringExecutionContext context (reported);
        zek::ObjectImporter importer (context, zek::State::readFromText (context, c.text, "TextureModifierTests"), false);
        EXPECT_TRUE (importer.importObject (*modifier));
        EXPECT_DOUBLE_EQ (modifier->intensity.getValue(), c.intensity);
        EXPECT_FALSE (reported.contains ("compositeMask") || reported.contains ("previewMask")) << reported;
    }
}

TEST_F (PalvoSDKTextureModifierTest, APreRasterizerIsMadeWhileAskedForOnALoadedModifier)
{
    auto* modifier = addModifier();
    ASSERT_TRUE (modifier->isLoaded());
    EXPECT_NE (modifier->getPreRasterizer(), nullptr) << "made at preload while the modifier decides itself";

    // Deciding by hand: the switch is editable once the automatic choice is off.
    zek::IgnoreVariableDependenciesDeclarator ignored;
    EXPECT_FALSE (modifier->isVariableEditable (modifier->preRasterize, ignored));
    modifier->autoPreRasterize.setValue (false);
    EXPECT_TRUE (modifier->isVariableEditable (modifier->preRasterize, ignored));
    EXPECT_FALSE (modifier->isVariableEditable (modifier->preRasterizeQuality, ignored));

    modifier->preRasterize.setValue (true);
    EXPECT_NE (modifier->getPreRasterizer(), nullptr);
    EXPECT_TRUE (modifier->isVariableEditable (modifier->preRasterizeQuality, ignored));
    modifier->preRasterize.setValue (false);
    EXPECT_EQ (modifier->getPreRasterizer(), nullptr) << "turned off, it is given back";
    modifier->preRasterize.setValue (true);
    EXPECT_NE (modifier->getPreRasterizer(), nullptr);

    // Not loaded: the switch makes nothing until the preload.
    std::unique_ptr<ModifierTestCounting> loose (make<ModifierTestCounting> ("ModifierTestCounting"));
    loose->autoPreRasterize.setValue (false);
    loose->preRasterize.setValue (true);
    EXPECT_EQ (loose->getPreRasterizer(), nullptr);
}

} // namespace
} // namespace palvo
