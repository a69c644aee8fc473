// The pre-pass over a tree of layers: world matrices, and the light lists of scenes, compositions
// and the 3D groups that keep theirs; and what a layer vector scene does with those lights.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/LayerPrePassElementVisitor.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

using layertest::LayerTest;
using layertest::SpyGraphicsRenderer;
using layertest::TestLayer;
using layertest::TestLight;
using layertest::TestPlacement;

/** Where a layer's world matrix puts its origin. */
glm::vec3 translationOf (const Layer& layer)
{
    return glm::vec3 (layer.worldMatrix.getMatrix()[3]);
}

class PalvoSDKLayerPrePassTest : public LayerTest
{
protected:
    /** A group of 3D layers (of className) placed by a translation, appended to layers. */
    template <class Group = Group3dLayer>
    Group* addGroup (zek::ObjectOwnedVector& layers, glm::vec3 translation, const juce::String& className = "Group3dLayer")
    {
        auto* group = make<Group> (className);
        group->placement.set (new TestPlacement (glm::translate (glm::mat4 (1.0f), translation)), true);
        layers.append (group, true);
        return group;
    }

    template <class T>
    T* add (zek::ObjectOwnedVector& layers, const juce::String& className)
    {
        auto* made = make<T> (className);
        layers.append (made, true);
        return made;
    }

    std::unique_ptr<Scene> scene { make<Scene> ("Scene") };
};

TEST_F (PalvoSDKLayerPrePassTest, LayersAndLightsTakeTheProductOfThePlacementsAboveThem)
{
    auto* outer = addGroup (scene->layers, { 1.0f, 0.0f, 0.0f });
    auto* inner = addGroup (outer->layers, { 0.0f, 2.0f, 0.0f });
    auto* leaf = add<TestLayer> (inner->layers, "LayerTestLayer");
    auto* light = add<TestLight> (outer->layers, "LayerTestLight");
    auto* sibling = add<TestLayer> (scene->layers, "LayerTestLayer");

    scene->runPrePass (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, 5.0f)));

    struct Case { const char* name; const Layer* layer; glm::vec3 expected; };
    const Case cases[] =
    {
        { "the scene, at the start matrix", scene.get(), { 0, 0, 5 } },
        { "a group, at its own placement", outer, { 1, 0, 5 } },
        { "a nested group", inner, { 1, 2, 5 } },
        { "a layer in the nested group", leaf, { 1, 2, 5 } },
        { "a light in the outer group", light, { 1, 0, 5 } },
        { "a layer of the scene", sibling, { 0, 0, 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (translationOf (*c.layer), c.expected);
    }

    // Drawn, the layers of a group stand inside its placement, and the placement comes off after.
    SpyGraphicsRenderer renderer;
    Pure3dLayerInterpreter pass (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    renderLayer (pass, renderer, *scene);
    EXPECT_EQ (glm::vec3 (leaf->modelWhileDrawn[3]), glm::vec3 (1.0f, 2.0f, 0.0f));
    EXPECT_EQ (sibling->modelWhileDrawn, glm::mat4 (1.0f));
    EXPECT_EQ (renderer.models.size(), 1u);

    // Placements change, the next pre-pass follows.
    dynamic_cast<TestPlacement*> (outer->placement.get())->matrix = glm::mat4 (1.0f);
    scene->runPrePass (glm::mat4 (1.0f));
    EXPECT_EQ (translationOf (*leaf), glm::vec3 (0, 2, 0));
}

TEST_F (PalvoSDKLayerPrePassTest, ASceneListsTheLightsPlacedInItAndTheyLightItsLayersWhileTheyDraw)
{
    auto* first = add<TestLight> (scene->layers, "LayerTestLight");
    auto* group = addGroup (scene->layers, { 0.0f, 0.0f, 0.0f });
    auto* second = add<TestLight> (group->layers, "LayerTestLight");
    auto* nested = add<TestLight> (first->lights, "LayerTestLight");
    auto* layer = add<TestLayer> (scene->layers, "LayerTestLayer");

    // A light inside another light's lights belongs to that light, not to the scene; a group that is
    // not a "Push3dContentLayer" keeps no list, so its light is the scene's.
    scene->runPrePass (glm::mat4 (1.0f));
    const LightList expected { { first, &first->shader }, { second, &second->shader } };
    EXPECT_EQ (scene->getLightList(), expected);
    EXPECT_TRUE (group->getLightList().empty());
    EXPECT_EQ (translationOf (*nested), glm::vec3 (0.0f)) << "the nested light is placed all the same";

    // Two more lights while the scene's layers draw, as many as before after.
    SpyGraphicsRenderer renderer;
    DefaultLightShader alreadyThere;
    renderer.lights.push_back (&alreadyThere);
    Pure3dLayerInterpreter lit (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    renderLayer (lit, renderer, *scene);
    EXPECT_EQ (layer->lightsWhileDrawn, 3);
    EXPECT_EQ (renderer.lights, std::vector<LightShader*> { &alreadyThere });

    // A pass that skips lights puts none in.
    Pure3dLayerInterpreter unlit (nullptr, Pure3dLayerInterpreter::Lights::skip, Pure3dLayerInterpreter::NestedCompos::enter);
    renderLayer (unlit, renderer, *scene);
    EXPECT_EQ (layer->lightsWhileDrawn, 1);

    // A removed light is gone from the next pre-pass on; an inactive one is not listed.
    scene->layers.removeAt (scene->layers.indexOf (first), true);
    second->activation.setValue (zek::ActivationState::inactive);
    scene->runPrePass (glm::mat4 (1.0f));
    EXPECT_TRUE (scene->getLightList().empty());
    renderLayer (lit, renderer, *scene);
    EXPECT_EQ (layer->lightsWhileDrawn, 1);
}

TEST_F (PalvoSDKLayerPrePassTest, OnlyASceneAtTheRootOfItsTreeRunsThePrePassAtItsUpdate)
{
    // A scene with a light, placed one metre up, and a scene nested in it with a light of its own.
    auto* group = addGroup (scene->layers, { 0.0f, 1.0f, 0.0f });
    auto* light = add<TestLight> (group->layers, "LayerTestLight");
    auto* nested = add<Scene> (scene->layers, "Scene");
    auto* nestedGroup = addGroup (nested->layers, { 2.0f, 0.0f, 0.0f });
    auto* nestedLight = add<TestLight> (nestedGroup->layers, "LayerTestLight");
    FrameInformation frame;

    // Not the root of anything: its update leaves the lights and the placements alone.
    scene->postUpdate (frame);
    EXPECT_FALSE (scene->isRootScene());
    EXPECT_TRUE (scene->getLightList().empty());
    EXPECT_EQ (translationOf (*light), glm::vec3 (0.0f));

    // Nested inside the root: its own update runs no pre-pass either; the root's covers it.
    zek::ObjectSpace space ("scenes");
    space.setRootObject (scene.release(), true);
    auto* root = dynamic_cast<Scene*> (space.getRoot());
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->isRootScene());
    EXPECT_FALSE (nested->isRootScene());
    nested->postUpdate (frame);
    EXPECT_TRUE (nested->getLightList().empty());
    EXPECT_EQ (translationOf (*nestedLight), glm::vec3 (0.0f));

    root->postUpdate (frame);
    EXPECT_EQ (root->getLightList(), (LightList { { light, &light->shader } }));
    EXPECT_EQ (translationOf (*light), glm::vec3 (0.0f, 1.0f, 0.0f));
    EXPECT_EQ (nested->getLightList(), (LightList { { nestedLight, &nestedLight->shader } }));
    EXPECT_EQ (translationOf (*nestedLight), glm::vec3 (2.0f, 0.0f, 0.0f));
    space.clear();

    // The content of a scene document is a root too.
    SceneDocument document;
    auto* content = make<Scene> ("Scene");
    auto* documentLight = add<TestLight> (content->layers, "LayerTestLight");
    document.content.set (content, true);
    EXPECT_TRUE (content->isRootScene());
    content->postUpdate (frame);
    EXPECT_EQ (content->getLightList(), (LightList { { documentLight, &documentLight->shader } }));
}

TEST_F (PalvoSDKLayerPrePassTest, CompositionsAndGroupsThatKeepTheirLightsCollectTheirOwn)
{
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    auto* compoLight = add<TestLight> (compo->layers, "LayerTestLight");
    auto* push = addGroup<layertest::TestPushGroup> (compo->layers, { 0.0f, 0.0f, 0.0f }, pluginClassNames::push3dContentLayer);
    auto* pushedLight = add<TestLight> (push->layers, "LayerTestLight");
    auto* layer = add<TestLayer> (compo->layers, "LayerTestLayer");

    LayerPrePassElementVisitor prePass (glm::mat4 (1.0f));
    acceptElement (*compo, prePass);
    EXPECT_EQ (prePass.getCurrentLightList(), nullptr) << "each list is the current one only inside its owner";
    EXPECT_EQ (compo->getLightList(), (LightList { { compoLight, &compoLight->shader } }));
    EXPECT_EQ (push->getLightList(), (LightList { { pushedLight, &pushedLight->shader } }));

    // The composition's camera pass lights its layers with its own lights.
    SpyGraphicsRenderer renderer;
    CompoLayerInterpreter pass (&compo->rasterizer, nullptr, true);
    renderLayer (pass, renderer, compo->getContentLayer());
    EXPECT_EQ (layer->lightsWhileDrawn, 1);
    EXPECT_TRUE (renderer.lights.empty());
}

/** The deep tree's test runs with an engine, which its elements find once from the top (a tree in no
    engine looks for one level by level at every draw). */
class PalvoSDKLayerDepthTest : public elementtest::ElementTest
{
protected:
    template <class T>
    static T* make (const juce::String& className)      { return layertest::makeLayerTestObject<T> (className); }

    layertest::LayerTestClasses testClasses;
    std::unique_ptr<Scene> scene { make<Scene> ("Scene") };
};

TEST_F (PalvoSDKLayerDepthTest, ATreeDeeperThanADocumentCanHoldIsRefusedBelowThatDepth)
{
    // Groups nested well past the bound, each moved one unit along x, a layer in the deepest one;
    // built from the deepest up, so that each append tells only the group above it.
    const int depth = zek::State::maxNestingDepth + 40;
    std::vector<Group3dLayer*> groups ((size_t) depth);
    auto* deepest = make<TestLayer> ("LayerTestLayer");
    Layer* below = deepest;

    for (int level = depth - 1; level >= 0; --level)
    {
        auto* group = make<Group3dLayer> ("Group3dLayer");
        group->placement.set (new TestPlacement (glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 0.0f, 0.0f))), false);
        group->layers.append (below, false);
        groups[(size_t) level] = group;
        below = group;
    }

    scene->layers.append (below, true);
    auto* shallow = make<TestLayer> ("LayerTestLayer");
    groups[9]->layers.append (shallow, true);

    scene->runPrePass (glm::mat4 (1.0f));
    EXPECT_EQ (translationOf (*shallow), glm::vec3 (10.0f, 0.0f, 0.0f));
    EXPECT_EQ (translationOf (*groups[300]), glm::vec3 (301.0f, 0.0f, 0.0f));
    EXPECT_EQ (translationOf (*deepest), glm::vec3 (0.0f)) << "never reached";

    // Drawing goes as deep, no further; the questions containers ask do too.
    SpyGraphicsRenderer renderer;
    Pure3dLayerInterpreter pass (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    renderLayer (pass, renderer, *scene);
    EXPECT_EQ (shallow->draws, 1);
    EXPECT_EQ (deepest->draws, 0);

    deepest->depth = true;
    EXPECT_FALSE (scene->usesDepthBuffer());
    EXPECT_EQ (deepest->depthQuestions, 0);

    // A draw that throws leaves the depth count as it was: the shallow layer still draws next time.
    shallow->throws = true;
    EXPECT_THROW (renderLayer (pass, renderer, *scene), std::runtime_error);
    shallow->throws = false;
    renderLayer (pass, renderer, *scene);
    EXPECT_EQ (shallow->draws, 3);
}

} // namespace
} // namespace palvo
