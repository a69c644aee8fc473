// What a layer vector scene answers for its owner's layers, the layers that have no content, the
// rendering root that decides which layer preloads, and layers read from hostile States.

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/NonRenderedLayer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

using layertest::LayerTest;
using layertest::SpyGraphicsRenderer;
using layertest::TestLayer;

/** An owner of layers with a background colour, as a composition will have. */
class VectorSceneTestOwner : public AnnotatedElement
{
public:
    // The vector scene is built with no reference to the layers or the background. The parent link
    // set in the body is what ties it to this owner, whose layers it walks and whose colour it
    // answers.
    VectorSceneTestOwner() : content (std::make_unique<LayerVectorScene>())
    {
        layers.setParent (this);
        background.setParent (this);
        content->setParent (this);
    }

    // Destroys the vector scene while the layers and the background are still alive, whatever
    // order the members are declared in.
    ~VectorSceneTestOwner() override    { content.reset(); }

    zek::OwnedVector<Layer> layers;
    zek::ColorWithAlpha background;
    std::unique_ptr<LayerVectorScene> content;
};

class VectorSceneTestOwnerClass : public zek::CppClassOf<VectorSceneTestOwner, VectorSceneTestOwnerClass>
{
public:
    // Only the layers and the background are variables of the class. The vector scene is a plain
    // C++ member, made and destroyed by the owner itself.
    VectorSceneTestOwnerClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (VectorSceneTestOwner, layers, "OwnedVector(Layer)", false),
                          ZEK_VARIABLE (VectorSceneTestOwner, background, "ColorWithAlpha", false) } }) {}
};

class PalvoSDKLayerVectorSceneTest : public LayerTest
{
protected:
    // The activation is set before the layer joins the list, and without notification, so the list
    // receives it already in its final state. The list owns the layer; the returned pointer is for
    // setting flags and reading counters, and must not be deleted.
    TestLayer* addLayer (zek::ObjectOwnedVector& layers, int activation)
    {
        auto* layer = make<TestLayer> ("LayerTestLayer");
        layer->activation.setValue (activation, zek::Notify::no);
        layers.append (layer, true);
        return layer;
    }

    // As a member of the derived fixture, this registration is made after the test layer classes
    // of the base and undone before them. Owners made in a test body are locals, so they are gone
    // before their class is.
    const enginetest::ScopedTestClasses ownerClass { "LayerVectorSceneTests",
        { zek::registerClass<VectorSceneTestOwnerClass> ("VectorSceneTestOwner") } };
};

TEST_F (PalvoSDKLayerVectorSceneTest, OnlyActiveLayersAreDrawnAndAskedForDepthButEveryLayerTellsItsContent)
{
    std::unique_ptr<VectorSceneTestOwner> owner (make<VectorSceneTestOwner> ("VectorSceneTestOwner"));
    ASSERT_NE (owner, nullptr);
    auto* active = addLayer (owner->layers, zek::ActivationState::active);
    auto* requested = addLayer (owner->layers, zek::ActivationState::activationRequested);
    auto* inactive = addLayer (owner->layers, zek::ActivationState::inactive);
    // The flags sit on the layers that are not active, so a wrong walk shows: 2D and 3D can both
    // come out true only if the requested and the inactive layer are asked, while a depth answer
    // of true would mean that one of them was asked when it should be skipped.
    requested->threeDimensional = true;
    inactive->twoDimensional = true;
    requested->depth = inactive->depth = true;
    auto& content = *owner->content;

    SpyGraphicsRenderer renderer;
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    content.render (renderer, pass);
    EXPECT_EQ (active->draws, 1);
    EXPECT_EQ (requested->draws + inactive->draws, 0);

    // False although two of the three layers would answer true. The next call turns true once the
    // active layer itself uses depth.
    EXPECT_FALSE (content.usesDepthBuffer());
    EXPECT_EQ (active->depthQuestions, 1);
    EXPECT_EQ (requested->depthQuestions + inactive->depthQuestions, 0);
    active->depth = true;
    EXPECT_TRUE (content.usesDepthBuffer());

    bool has2d = false, has3d = false;
    content.collectContentKinds (has2d, has3d);
    EXPECT_TRUE (has2d && has3d);
    EXPECT_EQ (active->kindQuestions + requested->kindQuestions + inactive->kindQuestions, 3);

    // The colour a consumer clears to is the owner's background.
    owner->background.setRGBA (0.25, 0.5, 0.75, 0.5);
    // These components are exact binary fractions, so they compare equal after the conversion from
    // double to float; a value such as 0.1 would make the result depend on rounding.
    EXPECT_EQ (content.getBackgroundColor(), glm::vec4 (0.25f, 0.5f, 0.75f, 0.5f));

    // Its change count is its owner's.
    EXPECT_EQ (content.getChangeCount(), owner->getChangeCount());
}

TEST_F (PalvoSDKLayerVectorSceneTest, ASceneClearsToTransparentBlackAndALayerWithoutContentHasNone)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    EXPECT_EQ (scene->getContentLayer().getBackgroundColor(), glm::vec4 (0.0f));
    EXPECT_EQ (scene->getBackgroundColor(), glm::vec4 (0.0f));
    EXPECT_EQ (scene->getBoundingBox(), Box2d (Box2d::Initial::unit));
    EXPECT_TRUE (scene->isRenderable());

    // A content kind comes from the layers of the scene; none without any.
    bool has2d = false, has3d = false;
    scene->collectContentKinds (has2d, has3d);
    EXPECT_FALSE (has2d || has3d);
    // The same two flags are passed again without a reset, which is sound because the empty scene
    // left both false. The null layer then raises the 3D one alone.
    scene->layers.append (make<Layer> ("NullLayer"), true);
    scene->collectContentKinds (has2d, has3d);
    EXPECT_TRUE (has3d);
    EXPECT_FALSE (has2d);

    EXPECT_EQ (make<Layer> ("NonRenderedLayer"), nullptr) << "abstract";
    // A null from make could also mean that the name is not registered. Finding the class here
    // shows that it exists and merely cannot be instantiated.
    EXPECT_TRUE (zek::findClass ("NonRenderedLayer")->inheritsFrom (Layer::getStaticClass()));
}

TEST_F (PalvoSDKLayerVectorSceneTest, OnlyTheRenderingRootOfATreePreloadsIt)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto* layer = addLayer (scene->layers, zek::ActivationState::active);
    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap"));
    std::unique_ptr<ProcessorCompo> processor (make<ProcessorCompo> ("ProcessorCompo"));
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    std::unique_ptr<TestLayer> loose (make<TestLayer> ("LayerTestLayer"));

    // The nearest element of a scope class above (or the element itself), else the top of its tree.
    EXPECT_EQ (scene->getRenderingRoot(), scene.get());
    EXPECT_EQ (layer->getRenderingRoot(), scene.get());
    EXPECT_EQ (loose->getRenderingRoot(), loose.get());
    EXPECT_EQ (processor->getRenderingRoot(), processor.get());

    // The nested scene answers the processor composition, not itself: a scene is no scope class,
    // and was its own root above only as the top of its tree.
    processor->layers.append (make<Layer> ("Scene"), true);
    auto* insideProcessor = processor->layers.getTypedElement (0);
    EXPECT_EQ (insideProcessor->getRenderingRoot(), processor.get());
    compo->layers.append (make<Layer> ("Scene"), true);
    EXPECT_EQ (compo->layers.getTypedElement (0)->getRenderingRoot(), compo.get());

    // Only the parent link changes; the unique_ptr still owns the layer. That is why the link is
    // undone at the end of the test.
    loose->setParent (&map->rootArea);
    EXPECT_EQ (loose->getRenderingRoot(), map.get()) << "under a content map, the map is the root";

    // The nearest scope element, not the top of the tree: a processor composition shown by a scene.
    auto* shown = make<TextureLayer> ("TextureLayer");
    auto* shownProcessor = make<ProcessorCompo> ("ProcessorCompo");
    shown->generator.set (shownProcessor, true);
    scene->layers.append (shown, true);
    shownProcessor->layers.append (make<Layer> ("Scene"), true);
    EXPECT_EQ (shownProcessor->layers.getTypedElement (0)->getRenderingRoot(), shownProcessor);
    // The processor composition is the root only for what lies beneath it. The texture layer that
    // shows it sits above, so its search still ends at the outer scene.
    EXPECT_EQ (shown->getRenderingRoot(), scene.get());

    // A layer that is not its tree's root preloads nothing and succeeds.
    EXPECT_TRUE (layer->preload());
    // This layer was its own root until it was put under the content map, so the result relies on
    // the parent set above.
    EXPECT_TRUE (loose->preload());
    EXPECT_EQ (layer->draws + loose->draws, 0);
    loose->setParent (nullptr);
}

TEST_F (PalvoSDKLayerVectorSceneTest, AStateNamingAnUnknownOrAbstractLayerIsReportedAndTheRestLoads)
{
    zek::ExecutionContext context;
    juce::StringArray errors;
    context.addView (std::make_unique<test::ErrorsView> (errors));
    const auto state = zek::State::readFromText (context, "{layers = {=> 'NullLayer void, => 'NoSuchLayerAtAll void, "
                                                          "=> 'NonRenderedLayer void, => 'LayerTestLayer void}}", "test");
    ASSERT_NE (state, nullptr);

    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    zek::loadObjectFromState (*scene, context, state, false);

    EXPECT_EQ (errors.size(), 2) << errors.joinIntoString ("\n");
    // Two of the four entries fail and leave no gap: the fourth one, the test layer, ends up at
    // index 1. The check is fatal because the lines below read both positions.
    ASSERT_EQ (scene->layers.getNumElements(), 2);
    EXPECT_NE (dynamic_cast<Layer*> (scene->layers.getElement (0)), nullptr);
    EXPECT_NE (dynamic_cast<TestLayer*> (scene->layers.getElement (1)), nullptr);
}

} // namespace
} // namespace palvo
