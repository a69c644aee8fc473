// Texture renderers without a context: what a group hands its children, which children take part,
// the group's status, changing a renderer's kind in place, the target rule of the single renderer
// and the plane of the 3D renderer.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/Tests/TextureModifierTestSupport.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A single renderer that records what it is handed and how often it is asked for its targets. */
class RendererTestSpy : public SingleTextureRenderer
{
public:
    bool render (GraphicsRenderer&, const TextureGenerationResult& result, double opacityFactor, LayerInterpreter&) override
    {
        textures.push_back (result.texture);
        factors.push_back (opacityFactor);
        return true;
    }

    void collectSceneTargets (SceneTargetSet& targets, bool onlyActive, zek::VariableDependenciesDeclarator& dependencies) override
    {
        ++targetQuestions;
        SingleTextureRenderer::collectSceneTargets (targets, onlyActive, dependencies);
    }

    std::vector<Texture*> textures;
    std::vector<double> factors;
    int targetQuestions = 0;
};

/** A modifier that puts a texture of its own in place of its input. */
class RendererTestModifier : public layertest::CountingTextureModifier<TextureModifier> {};

class RendererTestSpyClass : public zek::CppClassOf<RendererTestSpy, RendererTestSpyClass>
{ public: RendererTestSpyClass() : CppClassOf ({ "SingleTextureRenderer", false, {}, {} }) {} };
class RendererTestModifierClass : public zek::CppClassOf<RendererTestModifier, RendererTestModifierClass>
{ public: RendererTestModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };

class PalvoSDKTextureRendererTest : public elementtest::ElementTest
{
protected:
    ~PalvoSDKTextureRendererTest() override
    {
        // The installed renderers go before their classes do.
        service.dataSpace.clear();
    }

    GroupTextureRenderer* makeGroup()                               { return make<GroupTextureRenderer> ("GroupTextureRenderer"); }

    RendererTestSpy* addSpy (GroupTextureRenderer& group, int activation)
    {
        auto* spy = make<RendererTestSpy> ("RendererTestSpy");
        spy->activation.setValue (activation);
        group.renderers.append (spy, true);
        return spy;
    }

    const enginetest::ScopedTestClasses rendererClasses { "TextureRendererTests",
        { zek::registerClass<RendererTestSpyClass> ("RendererTestSpy"),
          zek::registerClass<RendererTestModifierClass> ("RendererTestModifier") } };

    UniformTexture input { 1.0, 0.0, 0.0, 1.0 };
};

//==============================================================================
TEST_F (PalvoSDKTextureRendererTest, AGroupDrawsItsActiveChildrenAtItsOpacityAfterItsModifiers)
{
    std::unique_ptr<GroupTextureRenderer> group (makeGroup());
    ASSERT_NE (group, nullptr);
    EXPECT_NE (dynamic_cast<Parametric2dPlacement*> (group->placement.get()), nullptr);
    auto* active = addSpy (*group, zek::ActivationState::active);
    auto* inactive = addSpy (*group, zek::ActivationState::inactive);
    auto* requested = addSpy (*group, zek::ActivationState::activationRequested);
    group->opacity.setValue (0.5);

    layertest::SpyGraphicsRenderer graphics;
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    TextureGenerationResult result;
    result.texture = &input;

    // The layer's factor times the group's opacity; only the active child draws.
    EXPECT_TRUE (group->render (graphics, result, 0.5, pass));
    EXPECT_EQ (active->factors, std::vector<double> { 0.25 });
    EXPECT_EQ (active->textures, std::vector<Texture*> { &input });
    EXPECT_EQ (active->lastInputTexture.get(), &input);
    EXPECT_TRUE (inactive->factors.empty());
    EXPECT_TRUE (requested->factors.empty());
    EXPECT_EQ (graphics.helpers, std::vector<Element*> { group.get() });
    EXPECT_EQ (result.texture, &input) << "the caller's record is left alone";

    // The children draw what the group's modifiers made.
    auto* modifier = make<RendererTestModifier> ("RendererTestModifier");
    group->modifiers.append (modifier, true);
    group->render (graphics, result, 1.0, pass);
    EXPECT_EQ (active->textures.back(), &modifier->output);
    EXPECT_EQ (active->factors.back(), 0.5);

    // Asked for the active targets, a child waiting for activation answers, an inactive one is not asked.
    SceneTargetSet targets;
    zek::IgnoreVariableDependenciesDeclarator ignored;
    group->collectSceneTargets (targets, true, ignored);
    EXPECT_EQ (active->targetQuestions, 1);
    EXPECT_EQ (requested->targetQuestions, 1);
    EXPECT_EQ (inactive->targetQuestions, 0);
    group->collectSceneTargets (targets, false, ignored);
    EXPECT_EQ (inactive->targetQuestions, 1);
}

TEST_F (PalvoSDKTextureRendererTest, AGroupWithoutChildrenSaysSoOnlyOnceItIsLoaded)
{
    auto* group = makeGroup();
    zek::SuccessStatus status;
    EXPECT_TRUE (group->checkStatus (status)) << "not loaded yet";

    install (group);
    ASSERT_TRUE (group->isLoaded());
    EXPECT_FALSE (group->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Group renderer has no child renderers");
    EXPECT_EQ (status.getState(), zek::SuccessState::warning);

    addSpy (*group, zek::ActivationState::active);
    zek::SuccessStatus fine;
    EXPECT_TRUE (group->checkStatus (fine));
}

TEST_F (PalvoSDKTextureRendererTest, ChangingARenderersKindKeepsItsSettingsButNotTheModifiers)
{
    std::unique_ptr<SingleTextureRenderer> single (make<SingleTextureRenderer> ("SingleTextureRenderer"));
    single->opacity.setValue (0.3);
    single->blendingMode.setValue (BlendingMode::multiply);
    dynamic_cast<Parametric2dPlacement&> (*single->placement.get()).rotation.setValue (0.7);
    single->modifiers.append (make<RendererTestModifier> ("RendererTestModifier"), true);

    // Into a group: the single renderer becomes its child.
    std::unique_ptr<GroupTextureRenderer> group (makeGroup());
    ASSERT_TRUE (single->isConvertibleTo (*group));
    EXPECT_TRUE (single->assignTo (*group));
    ASSERT_EQ (group->renderers.getNumElements(), 1);
    auto* child = dynamic_cast<SingleTextureRenderer*> (group->renderers.getElement (0));
    ASSERT_NE (child, nullptr);
    EXPECT_DOUBLE_EQ (child->opacity.getValue(), 0.3);

    // Back: the first child's settings, its placement among them, without its modifiers.
    std::unique_ptr<SingleTextureRenderer> back (make<SingleTextureRenderer> ("SingleTextureRenderer"));
    ASSERT_TRUE (group->isConvertibleTo (*back));
    EXPECT_TRUE (group->assignTo (*back));
    EXPECT_DOUBLE_EQ (back->opacity.getValue(), 0.3);
    EXPECT_EQ (back->blendingMode.getValue(), BlendingMode::multiply);
    EXPECT_NEAR (dynamic_cast<Parametric2dPlacement&> (*back->placement.get()).rotation.getValue(), 0.7, 1.0e-9);
    EXPECT_TRUE (back->modifiers.isEmpty());
}

TEST_F (PalvoSDKTextureRendererTest, ARendererInsideASceneNeedsATargetAndOneInACompositionDrawsWithout)
{
    std::unique_ptr<Layer> scene (make<Layer> ("Scene"));
    ASSERT_NE (scene, nullptr);
    auto* layer = make<TextureLayer> ("TextureLayer");
    dynamic_cast<zek::ObjectOwnedVector&> (*scene->findVariable ("layers")).append (layer, true);
    auto* renderer = dynamic_cast<SingleTextureRenderer*> (layer->getRenderer());
    ASSERT_NE (renderer, nullptr);

    zek::SuccessStatus status;
    EXPECT_FALSE (renderer->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Target is not specified");
    zek::IgnoreVariableDependenciesDeclarator ignored;
    EXPECT_TRUE (renderer->isVariableVisible (renderer->target, ignored));

    // In a composition no target is needed, and the pass of the composition draws it.
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    auto* inCompo = make<TextureLayer> ("TextureLayer");
    compo->layers.append (inCompo, true);
    auto* drawn = dynamic_cast<SingleTextureRenderer*> (inCompo->getRenderer());
    zek::SuccessStatus fine;
    EXPECT_TRUE (drawn->checkStatus (fine));
    EXPECT_FALSE (drawn->isVariableVisible (drawn->target, ignored));
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    EXPECT_TRUE (drawn->isRenderedBy (pass));
    EXPECT_FALSE (renderer->isRenderedBy (pass)) << "a renderer in a scene without target is drawn by no composition pass";
}

TEST_F (PalvoSDKTextureRendererTest, AThreeDRendererDrawsAPlaneOfItsPitchTimesTheResolutionUpright)
{
    std::unique_ptr<Single3dTextureRenderer> renderer (make<Single3dTextureRenderer> ("Single3dTextureRenderer"));
    ASSERT_NE (renderer, nullptr);
    EXPECT_TRUE (renderer->usesDepthBuffer());
    EXPECT_EQ (renderer->computeBoundingBox (Box2d()), Box2d (Box2d::Initial::unit));

    // At 10 mm a pixel, 1920 × 1080 pixels make 19.2 m × 10.8 m, turned up into the x-y plane.
    const auto model = renderer->computeModelMatrix ({ 1920.0f, 1080.0f });
    const auto lowCorner = glm::vec3 (model * glm::vec4 (-0.5f, 0.0f, -0.5f, 1.0f));
    const auto highCorner = glm::vec3 (model * glm::vec4 (0.5f, 0.0f, 0.5f, 1.0f));
    const auto extent = glm::abs (highCorner - lowCorner);
    EXPECT_NEAR (extent.x, 19.2f, 1.0e-4f);
    EXPECT_NEAR (extent.y, 10.8f, 1.0e-4f);
    EXPECT_NEAR (extent.z, 0.0f, 1.0e-4f);
    EXPECT_NEAR (glm::length (glm::vec3 (model * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f))), 0.0f, 1.0e-5f) << "centred on its placement";

    // The anchor at the texture's corner puts that corner at the placement's origin.
    renderer->anchor.setVec2 ({ 0.0f, 0.0f });
    const auto anchored = renderer->computeModelMatrix ({ 1920.0f, 1080.0f });
    EXPECT_NEAR (glm::length (glm::vec3 (anchored * glm::vec4 (-0.5f, 0.0f, -0.5f, 1.0f))), 0.0f, 1.0e-5f);

    // A pass of 3D content draws it, one of 2D content only does not; it names no target.
    Pure3dLayerInterpreter threeDimensional (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    SceneLayerInterpreter flat (nullptr, nullptr, SceneLayerInterpreter::Content::twoDimensionalOnly, SceneLayerInterpreter::Blending::none);
    EXPECT_TRUE (renderer->isRenderedBy (threeDimensional));
    EXPECT_FALSE (renderer->isRenderedBy (flat));
    EXPECT_EQ (renderer->getSceneTarget(), nullptr);
}

} // namespace
} // namespace palvo
