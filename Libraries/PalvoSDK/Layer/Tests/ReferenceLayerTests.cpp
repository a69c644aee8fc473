// Reference layers and scenes: they draw what they reference with the same interpreter, forward the
// questions about its content, draw nothing and recurse not when a chain of references comes back to
// them (the referencer that finds itself busy reports the cycle, once), and are named after their
// address; a reference scene composites only for a video rasterizer unless it passes through.

#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/ReferenceLayer.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

/** A test layer that reports one scene target. */
class ReferenceTestTargetLayer : public layertest::TestLayer
{
public:
    // Ignores the flag and inserts a single value, so whatever a reference adds to a target set in
    // these tests can be compared with one known entry.
    void collectTargets (SceneTargetSet& targets, bool) override    { targets.insert (target); }
    // An identity only: the layer's own address gives each instance a distinct value to compare.
    // No SceneTarget lives there, so the pointer may be compared and stored but must not be
    // dereferenced.
    SceneTarget* target = reinterpret_cast<SceneTarget*> (this);
};

class ReferenceTestTargetLayerClass : public zek::CppClassOf<ReferenceTestTargetLayer, ReferenceTestTargetLayerClass>
{ public: ReferenceTestTargetLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

// Builds the separate trees the tests need: referenceTo makes a reference that is not yet in a
// tree, and holdInScene puts a layer under a root scene that lives as long as the test.
class PalvoSDKReferenceLayerTest : public layertest::LayerTest
{
protected:
    // Returns a raw pointer that nothing owns yet; the caller passes it to a scene. The target
    // must already exist, which is why one link of a cycle has to be set by hand.
    template <class Reference>
    Reference* referenceTo (const char* className, AnnotatedElement& target, bool shared)
    {
        auto* reference = make<Reference> (className);
        reference->referencer.shared.setValue (shared);
        reference->referencer.address.setDirectPointer (&target);
        // Setting the pointer is followed by resolving at each place where these tests change an
        // address; the reference is used only after both steps.
        reference->referencer.address.resolveTarget();
        return reference;
    }

    /** A root scene holding layer, kept for the test. */
    Scene& holdInScene (Layer* layer)
    {
        // The vector holds pointers, so the returned Scene& stays valid when later calls make the
        // vector grow.
        roots.emplace_back (make<Scene> ("Scene"));
        roots.back()->layers.append (layer, true);
        return *roots.back();
    }

    // Declared before roots, and members are destroyed in reverse order: the scenes and their
    // layers are gone before the scope of the test classes ends.
    const enginetest::ScopedTestClasses referenceClasses { "ReferenceLayerTests",
        { zek::registerClass<ReferenceTestTargetLayerClass> ("ReferenceTestTargetLayer") } };
    std::vector<std::unique_ptr<Scene>> roots;
};

// Target and reference sit in two different root scenes, so the target can be drawn here only by
// way of the reference. Its draw count and its answers are then compared before and after the
// address is emptied.
TEST_F (PalvoSDKReferenceLayerTest, AReferenceLayerDrawsAndForwardsToTheLayerItHoldsWhateverItsActivation)
{
    auto* target = make<ReferenceTestTargetLayer> ("ReferenceTestTargetLayer");
    // Only the 3D and depth answers are switched on. The 2D answer expected to be false below
    // shows that the reference passes on the target's own answers instead of claiming both kinds.
    target->threeDimensional = true;
    target->depth = true;
    holdInScene (target);
    // Set after the target is in its scene and left so for the whole test: the draw counted below
    // happens although the target itself is inactive.
    target->activation.setValue (zek::ActivationState::inactive);

    auto* reference = referenceTo<ReferenceLayer> ("ReferenceLayer", *target, true);
    holdInScene (reference);

    layertest::SpyGraphicsRenderer renderer;
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    renderLayer (pass, renderer, *reference);
    EXPECT_EQ (target->draws, 1);

    bool has2d = false, has3d = false;
    reference->collectContentKinds (has2d, has3d);
    EXPECT_FALSE (has2d);
    EXPECT_TRUE (has3d);
    EXPECT_TRUE (reference->usesDepthBuffer());

    SceneTargetSet targets;
    reference->collectTargets (targets, true);
    EXPECT_EQ (targets, SceneTargetSet { target->target });

    // Nothing referenced: nothing drawn, nothing answered.
    reference->referencer.address.setDirectPointer (nullptr);
    // The address is resolved again after the pointer is cleared. The draw count is cumulative, so
    // it staying at 1 means that the second render added nothing.
    reference->referencer.address.resolveTarget();
    renderLayer (pass, renderer, *reference);
    EXPECT_EQ (target->draws, 1);
    EXPECT_FALSE (reference->usesDepthBuffer());
    // Emptied first, because collectTargets adds to the set it is given and the earlier entry
    // would otherwise hide the result.
    targets.clear();
    reference->collectTargets (targets, true);
    EXPECT_TRUE (targets.empty());
}

// The chain is first, second, first. Rendering and the content questions start at first, so first
// is the one found busy when the chain closes, and the status checks come afterwards because they
// report what those walks met.
TEST_F (PalvoSDKReferenceLayerTest, AReferenceCycleAcrossTwoTreesDrawsNothingRecursesNotAndIsReportedOnceByTheReferenceItCameBackTo)
{
    auto* first = make<ReferenceLayer> ("ReferenceLayer");
    holdInScene (first);
    auto* second = referenceTo<ReferenceLayer> ("ReferenceLayer", *first, true);
    holdInScene (second);
    // The link back is made by hand with the same three steps as referenceTo, since second did not
    // exist when first was made.
    first->referencer.shared.setValue (true);
    first->referencer.address.setDirectPointer (second);
    first->referencer.address.resolveTarget();

    layertest::SpyGraphicsRenderer renderer;
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    renderLayer (pass, renderer, *first);
    // The spy recorded no blending mode, and the call having returned at all shows that the
    // recursion ended.
    EXPECT_TRUE (renderer.blendingModes.empty());

    // The questions about content stop too.
    EXPECT_FALSE (first->usesDepthBuffer());
    bool has2d = false, has3d = false;
    first->collectContentKinds (has2d, has3d);
    EXPECT_FALSE (has2d || has3d);

    // Each check gets a fresh status, so a message from one cannot be taken for the answer of
    // another. The order matters too: the first check of first uses up the report, and the last
    // one finds it gone.
    zek::SuccessStatus status;
    EXPECT_FALSE (first->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Cyclic reference dependencies");

    zek::SuccessStatus other;
    EXPECT_TRUE (second->checkStatus (other)) << other.getMessage();

    zek::SuccessStatus again;
    EXPECT_TRUE (first->checkStatus (again)) << "reported once, until the cycle is met again";

    // Both references draw again once the chain is broken.
    auto* leaf = make<layertest::TestLayer> ("LayerTestLayer");
    holdInScene (leaf);
    // Only the second link moves. The chain is now first, second, leaf, so the one draw of the
    // leaf has passed through both references.
    second->referencer.address.setDirectPointer (leaf);
    second->referencer.address.resolveTarget();
    renderLayer (pass, renderer, *first);
    EXPECT_EQ (leaf->draws, 1);
}

// Both references share one target, so their names can differ only in the brackets.
TEST_F (PalvoSDKReferenceLayerTest, ReferencesAreNamedAfterTheirAddressInDoubleBracketsWhenShared)
{
    auto* target = make<layertest::TestLayer> ("LayerTestLayer");
    holdInScene (target);
    auto* shared = referenceTo<ReferenceLayer> ("ReferenceLayer", *target, true);
    auto* local = referenceTo<ReferenceLayer> ("ReferenceLayer", *target, false);
    holdInScene (shared);
    holdInScene (local);

    const auto sharedName = shared->getDefaultName();
    const auto localName = local->getDefaultName();
    EXPECT_TRUE (sharedName.startsWith ("[[") && sharedName.endsWith ("]]")) << sharedName;
    EXPECT_TRUE (localName.startsWith ("[") && localName.endsWith ("]")) << localName;
    // Needed because a name in double brackets also starts and ends with a single one and would
    // pass the check above.
    EXPECT_FALSE (localName.startsWith ("[[") || localName.endsWith ("]]")) << localName;
    // Ties the two forms together: if the local name is [X], the shared one must be [[X]] with the
    // same X.
    EXPECT_EQ (sharedName, "[" + localName + "]");
}

TEST_F (PalvoSDKReferenceLayerTest, AReferenceSceneWithoutARasterizerDrawsOnlyWhenPassingThrough)
{
    auto* scene = make<Scene> ("Scene");
    auto* inner = make<layertest::TestLayer> ("LayerTestLayer");
    scene->layers.append (inner, true);
    holdInScene (scene);

    auto* reference = referenceTo<ReferenceScene> ("ReferenceScene", *scene, true);
    holdInScene (reference);
    // The defaults are checked first, since a reference that passed through from the start would
    // make the table below mean something else.
    EXPECT_EQ (reference->blendingMode.getValue(), BlendingMode::normal);
    EXPECT_DOUBLE_EQ (reference->opacity.getValue(), 1.0);

    PreloadLayerInterpreter preload;
    Pure3dLayerInterpreter pure3d (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    CompoVideoRasterizer rasterizer;
    CompoLayerInterpreter compo (&rasterizer, nullptr, true);

    // Pointers to the base interpreter let one loop run three kinds of pass. The two preload rows
    // differ only in blending mode, 0 draws against 1, and so do the two pure 3D rows.
    struct Row { const char* pass; LayerInterpreter* interpreter; juce::int64 mode; int draws; };
    const Row rows[] =
    {
        { "preload, multiply",          &preload, BlendingMode::multiply,    0 },
        { "pure 3D, normal",            &pure3d,  BlendingMode::normal,      0 },
        // Named, but the scene is not preloaded: it has no pipeline renderer to ask.
        { "compo, normal",              &compo,   BlendingMode::normal,      0 },
        { "preload, pass-through",      &preload, BlendingMode::passThrough, 1 },
        { "pure 3D, pass-through",      &pure3d,  BlendingMode::passThrough, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.pass);
        // The count is reset and the spy is new for each row, so a row sees its own draws and
        // blending modes only.
        inner->draws = 0;
        reference->blendingMode.setValue (row.mode);
        layertest::SpyGraphicsRenderer renderer;
        renderLayer (*row.interpreter, renderer, *reference);
        EXPECT_EQ (inner->draws, row.draws);
        EXPECT_TRUE (renderer.blendingModes.empty());
    }
}

TEST_F (PalvoSDKReferenceLayerTest, AReferenceScenesOpacityIsEditableOnlyWithoutPassThrough)
{
    std::unique_ptr<ReferenceScene> reference (make<ReferenceScene> ("ReferenceScene"));

    struct Declared : public zek::VariableDependenciesDeclarator
    {
        // Collects each declared variable and is never emptied, so the search further down covers
        // both opacity questions asked before it.
        void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
        std::vector<zek::Object*> declared;
    } declarator;

    EXPECT_TRUE (reference->isVariableEditable (reference->opacity, declarator));
    reference->blendingMode.setValue (BlendingMode::passThrough);
    EXPECT_FALSE (reference->isVariableEditable (reference->opacity, declarator));
    // The answer for opacity changed with the blending mode, so the mode has to be declared as a
    // dependency; without that, whoever relies on the declarations could not know when to ask
    // again.
    EXPECT_NE (std::find (declarator.declared.begin(), declarator.declared.end(), &reference->blendingMode), declarator.declared.end());
    EXPECT_TRUE (reference->isVariableEditable (reference->blendingMode, declarator));
}

} // namespace
} // namespace palvo
