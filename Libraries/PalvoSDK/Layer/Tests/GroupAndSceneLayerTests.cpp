// Groups, layer-based layers and scenes: the window matrix a group pushes, its repaired zero scale,
// its boxes and its older lists; the warning of modifiers under pass-through and the direct draw of
// a composited layer in a pass without 2D content; the targets a scene asks its layers for.

#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

using layertest::TestLayer;

/** The spy renderer, counting the window matrices pushed and popped. */
class WindowSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    // A pop lowers the depth but leaves the pushed list alone, so the matrices can still be
    // examined after the draw.
    void pushWindowMatrix (const glm::mat4& matrix) override   { pushed.push_back (matrix); ++depth; }
    void popWindowMatrix() override                             { ++pops; --depth; }

    std::vector<glm::mat4> pushed;
    // The -1 marks a spy under which no window test layer was drawn; a draw without any pushed
    // matrix gives 0.
    int pops = 0, depth = 0, depthWhileDrawn = -1;
};

/** A test layer that notes how many window matrices were pushed while it was drawn. */
class WindowTestLayer : public TestLayer
{
public:
    // The depth is noted in the spy and not in the layer, so each new spy starts without a trace
    // of earlier draws. If several layers are drawn, the last one's depth remains.
    void render (GraphicsRenderer& renderer, LayerInterpreter& interpreter) override
    {
        TestLayer::render (renderer, interpreter);

        if (auto* spy = dynamic_cast<WindowSpyRenderer*> (&renderer))
            spy->depthWhileDrawn = spy->depth;
    }

    // The box is whatever the test sets, which makes the group's resulting box predictable.
    Box2d getBoundingBox() override     { return box; }
    // Only counts the question and leaves the set untouched; the scene test is about who is asked,
    // not about the answers.
    void collectTargets (SceneTargetSet&, bool) override   { ++targetQuestions; }

    Box2d box { Box2d::Initial::unit };
    int targetQuestions = 0;
};

class WindowTestLayerClass : public zek::CppClassOf<WindowTestLayer, WindowTestLayerClass>
{ public: WindowTestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

/** A modifier that changes nothing. */
class GroupTestModifier : public TextureModifier
{
public:
    // Reports success without touching the result, so what the tests see depends on the modifier's
    // presence and intensity alone.
    bool modifyTexture (TextureGenerationResult&) override     { return true; }
};

class GroupTestModifierClass : public zek::CppClassOf<GroupTestModifier, GroupTestModifierClass>
{ public: GroupTestModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };

class PalvoSDKGroupAndSceneLayerTest : public layertest::LayerTest
{
protected:
    const enginetest::ScopedTestClasses groupClasses { "GroupAndSceneLayerTests",
        { zek::registerClass<WindowTestLayerClass> ("GroupWindowTestLayer"),
          zek::registerClass<GroupTestModifierClass> ("GroupTestModifier") } };

    // Needs a group whose placement is set, as a newly made group's is here. A placement of
    // another type ends in std::bad_cast, because the cast is to a reference.
    static Parametric2dPlacement& parametric (GroupLayer& group)   { return dynamic_cast<Parametric2dPlacement&> (*group.placement.get()); }
};

// Three draws of one group, each into a spy of its own: with the placement it was made with,
// scaled by half, and with no placement. Only the second may push a matrix.
TEST_F (PalvoSDKGroupAndSceneLayerTest, AGroupPushesItsPlacementOnlyWhenItMovesSomethingAndDrawsItsActiveLayersInside)
{
    std::unique_ptr<GroupLayer> group (make<GroupLayer> ("GroupLayer"));
    ASSERT_NE (group, nullptr);
    auto* shown = make<WindowTestLayer> ("GroupWindowTestLayer");
    auto* hidden = make<WindowTestLayer> ("GroupWindowTestLayer");
    group->layers.append (shown, true);
    group->layers.append (hidden, true);
    hidden->activation.setValue (zek::ActivationState::inactive);

    Pure3dLayerInterpreter pass (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);

    WindowSpyRenderer identity;
    group->render (identity, pass);
    EXPECT_TRUE (identity.pushed.empty()) << "the identity placement pushes nothing";
    EXPECT_EQ (shown->draws, 1);
    EXPECT_EQ (hidden->draws, 0);
    // The group registers just itself as a helper, even though it pushed no matrix.
    EXPECT_EQ (identity.helpers, std::vector<Element*> { group.get() });

    // With anchor and position both at the origin, the placement is a pure scale about that point
    // and adds no shift.
    parametric (*group).anchor.setVec2 ({ 0.0f, 0.0f });
    parametric (*group).position.setVec2 ({ 0.0f, 0.0f });
    parametric (*group).scale->setScaleFactor ({ 0.5f, 0.5f });
    WindowSpyRenderer scaled;
    group->render (scaled, pass);
    // Guards the access to the first matrix below; exactly one push also rules out a push for each
    // child.
    ASSERT_EQ (scaled.pushed.size(), 1u);
    EXPECT_EQ (scaled.pops, 1);
    EXPECT_EQ (scaled.depthWhileDrawn, 1) << "the children are drawn inside the placement";
    // glm indexes the column first, so this is the x scale, the 0.5 set above.
    EXPECT_FLOAT_EQ (scaled.pushed[0][0][0], 0.5f);

    // Without a placement: the identity.
    group->placement.set (nullptr, true);
    WindowSpyRenderer none;
    group->render (none, pass);
    EXPECT_TRUE (none.pushed.empty());
}

// Only x is zero, yet the whole scale is replaced: the 2 along y is not kept, and the factor
// afterwards is 1 both ways.
TEST_F (PalvoSDKGroupAndSceneLayerTest, AZeroScaleFactorBecomesASizeScaleOfTheWholeCanvasAtTheNextDraw)
{
    std::unique_ptr<GroupLayer> group (make<GroupLayer> ("GroupLayer"));
    parametric (*group).scale->setScaleFactor ({ 0.0f, 2.0f });
    // Makes sure that the scale is not yet a size scale, so finding one later proves that the draw
    // put it there.
    ASSERT_EQ (dynamic_cast<SizePlacement2dScale*> (parametric (*group).scale.get()), nullptr);

    WindowSpyRenderer renderer;
    Pure3dLayerInterpreter pass (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    group->render (renderer, pass);

    // The scale is fetched anew because the draw has put another object in its place; a pointer
    // kept from before would not show the new one.
    auto* size = dynamic_cast<SizePlacement2dScale*> (parametric (*group).scale.get());
    ASSERT_NE (size, nullptr);
    EXPECT_EQ (size->getScaleFactor(), glm::vec2 (1.0f, 1.0f));
}

// The same layers are measured twice. The layer's box reaches (0.5, 1), so through the half scale
// the group's box ends at (0.25, 0.5), while the source canvas keeps (0.5, 1).
TEST_F (PalvoSDKGroupAndSceneLayerTest, AGroupsBoxIsItsActiveLayersBoxesThroughItsPlacementAndItsSourceCanvasLeavesThePlacementOut)
{
    std::unique_ptr<GroupLayer> group (make<GroupLayer> ("GroupLayer"));
    EXPECT_TRUE (group->getBoundingBox().isEmpty()) << "no layer";
    EXPECT_TRUE (group->getSourceCanvas().getBounds().isEmpty());

    auto* layer = make<WindowTestLayer> ("GroupWindowTestLayer");
    layer->box = Box2d::fromCorners (glm::vec2 (0.0f, 0.0f), glm::vec2 (0.5f, 1.0f));
    group->layers.append (layer, true);
    // Keeps the unit box it was made with. If it counted despite being inactive, the source canvas
    // would reach 1 along x instead of 0.5.
    auto* off = make<WindowTestLayer> ("GroupWindowTestLayer");
    off->activation.setValue (zek::ActivationState::inactive);
    group->layers.append (off, true);
    EXPECT_TRUE (group->getBoundingBox().isEmpty() == false);

    parametric (*group).anchor.setVec2 ({ 0.0f, 0.0f });
    parametric (*group).position.setVec2 ({ 0.0f, 0.0f });
    parametric (*group).scale->setScaleFactor ({ 0.5f, 0.5f });
    const auto placed = group->getBoundingBox();
    EXPECT_NEAR (placed.maximum.x, 0.25f, 1.0e-6f);
    EXPECT_NEAR (placed.maximum.y, 0.5f, 1.0e-6f);
    const auto source = group->getSourceCanvas().getBounds();
    EXPECT_NEAR (source.maximum.x, 0.5f, 1.0e-6f);
    EXPECT_NEAR (source.maximum.y, 1.0f, 1.0e-6f);
    // Compared by address: the child must be given the group's own source canvas, not an equal
    // copy.
    EXPECT_EQ (group->getSecondCanvasOfChild (*layer), &group->getSourceCanvas());
}

// One renderable and four sound tracks must give five layers. The repeated class names show that
// duplicates survive and that the tracks keep their order behind the renderables.
TEST_F (PalvoSDKGroupAndSceneLayerTest, StoredSoundTracksJoinTheRenderablesAfterThemInOrder)
{
    zek::ExecutionContext context;
    const auto state = zek::State::readFromText (context,
        "{renderables = {=> 'LayerTestLayer void}, preserveDepth = true, "
        "soundTracks = {=> 'NullLayer void, => 'GroupWindowTestLayer void, => 'LayerTestLayer void, => 'NullLayer void}}", "test");
    ASSERT_NE (state, nullptr);

    // Both holders load from the same State in turn, so the first load must not use up or alter
    // its lists.
    for (auto* className : { "GroupLayer", "Scene" })
    {
        SCOPED_TRACE (className);
        std::unique_ptr<Layer> holder (make<Layer> (className));
        // The list is reached by its older name, so one loop serves both classes without knowing
        // their members; a variable of another type would give null and stop the test.
        auto* layers = dynamic_cast<zek::OwnedVector<Layer>*> (holder->findVariable ("renderables"));
        ASSERT_NE (layers, nullptr);
        ASSERT_TRUE (zek::loadObjectFromState (*holder, context, state, false));
        juce::StringArray loaded;

        for (int i = 0; i < layers->getNumElements(); ++i)
            loaded.add (layers->getElement (i)->getClassName());

        EXPECT_EQ (loaded.joinIntoString (" "), "LayerTestLayer NullLayer GroupWindowTestLayer LayerTestLayer NullLayer");
    }

    // Joining the lists must work on something other than the State that was passed in: its four
    // sound tracks are still there after two loads.
    EXPECT_EQ (state->findVariableValue ("soundTracks")->getNumVariables(), 4) << "the State read stays as it was";
}

// The warning needs both conditions, pass-through blending and an intensity above zero. Each of
// the last two cases takes one of them away.
TEST_F (PalvoSDKGroupAndSceneLayerTest, ModifiersUnderPassThroughAreReportedWhileOneOfThemActs)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    EXPECT_EQ (scene->blendingMode.getValue(), BlendingMode::passThrough) << "a layer-based layer passes through";
    auto* modifier = make<GroupTestModifier> ("GroupTestModifier");
    scene->modifiers.append (modifier, true);

    struct Case { const char* name; double intensity; juce::int64 blending; bool warns; };
    const Case cases[] = {
        { "half, passing through", 0.5, BlendingMode::passThrough, true },
        { "off, passing through", 0.0, BlendingMode::passThrough, false },
        { "half, composited", 0.5, BlendingMode::normal, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        modifier->intensity.setValue (c.intensity);
        scene->blendingMode.setValue (c.blending);
        zek::SuccessStatus status;
        // A warning also makes checkStatus() return false, so the result is the opposite of warns.
        EXPECT_EQ (scene->checkStatus (status), ! c.warns);
        // Compares two truths rather than two texts: the message must be there when a warning is
        // expected and must be absent otherwise.
        EXPECT_EQ (status.getMessage() == "Modifiers are ignored with pass-through blending", c.warns) << status.getMessage();
    }

    // Modifiers and opacity are editable only when the picture is composited.
    zek::IgnoreVariableDependenciesDeclarator ignored;
    scene->blendingMode.setValue (BlendingMode::passThrough);
    EXPECT_FALSE (scene->isVariableEditable (scene->modifiers, ignored));
    EXPECT_FALSE (scene->isVariableEditable (scene->opacity, ignored));
    scene->blendingMode.setValue (BlendingMode::normal);
    EXPECT_TRUE (scene->isVariableEditable (scene->modifiers, ignored));
    EXPECT_TRUE (scene->isVariableEditable (scene->opacity, ignored));
}

// Normal blending would call for an off-screen picture, but a walk without 2D content cannot take
// one, so the layers have to be drawn into the pass itself.
TEST_F (PalvoSDKGroupAndSceneLayerTest, ACompositedSceneInAPassWithout2dContentDrawsItsLayersDirectly)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto* layer = make<TestLayer> ("LayerTestLayer");
    scene->layers.append (layer, true);
    scene->blendingMode.setValue (BlendingMode::normal);

    // Not preloaded, the scene has nothing to composite with: only a direct draw shows its layers.
    CompoVideoRasterizer rasterizer;
    Pure3dLayerInterpreter pure3d (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    // The last argument, false, is what makes this a pass without 2D content. It has a rasterizer
    // all the same, so having one must not lead to compositing.
    CompoLayerInterpreter threeDimensionalCamera (&rasterizer, nullptr, false);

    for (auto* pass : std::initializer_list<LayerInterpreter*> { &pure3d, &threeDimensionalCamera })
    {
        // Both passes draw the same layer, so the count starts again for each.
        layer->draws = 0;
        layertest::SpyGraphicsRenderer renderer;
        scene->render (renderer, *pass);
        EXPECT_EQ (layer->draws, 1) << (pass == &pure3d ? "pure 3D" : "a camera of 3D content, with a rasterizer");
        // Compositing would push a blending mode on the renderer, so an empty list shows that it
        // did not happen.
        EXPECT_TRUE (renderer.blendingModes.empty()) << "nothing composited";
    }
}

// The flag given to collectTargets() decides about inactive layers: with true they are passed
// over, with false they are asked too.
TEST_F (PalvoSDKGroupAndSceneLayerTest, ASceneAsksForTargetsEveryLayerThatIsNotInactiveAndANestedSceneIsNoRoot)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto* active = make<WindowTestLayer> ("GroupWindowTestLayer");
    auto* requested = make<WindowTestLayer> ("GroupWindowTestLayer");
    auto* inactive = make<WindowTestLayer> ("GroupWindowTestLayer");
    scene->layers.append (active, true);
    scene->layers.append (requested, true);
    scene->layers.append (inactive, true);
    // Not active yet, but not inactive either. This state separates "skip the inactive" from "ask
    // only the active", and the test expects the former.
    requested->activation.setValue (zek::ActivationState::activationRequested);
    inactive->activation.setValue (zek::ActivationState::inactive);

    SceneTargetSet targets;
    scene->collectTargets (targets, true);
    EXPECT_EQ (active->targetQuestions, 1);
    EXPECT_EQ (requested->targetQuestions, 1) << "waiting for activation: asked";
    EXPECT_EQ (inactive->targetQuestions, 0);
    // A second round over the same layers, so the inactive layer's count rises from 0 to 1 through
    // this call alone.
    scene->collectTargets (targets, false);
    EXPECT_EQ (inactive->targetQuestions, 1);

    auto* nested = make<Scene> ("Scene");
    scene->layers.append (nested, true);
    // Checked only after the scene was appended, because being inside another scene is what keeps
    // it from being a root.
    EXPECT_FALSE (nested->isRootScene()) << "inside another scene";
    EXPECT_EQ (scene->findVariable ("renderables"), &scene->layers);
}

} // namespace
} // namespace palvo
