// Scene targets: what a scene document tells of them at each header write, and the target a
// renderer must name inside a scene and loses outside one.

#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

/** A layer that draws into the targets it is given. */
class TargetTestLayer : public layertest::TestLayer
{
public:
    void collectTargets (SceneTargetSet& targets, bool) override     { targets.insert (aimedAt.begin(), aimedAt.end()); }
    std::vector<SceneTarget*> aimedAt;
};

class TargetTestLayerClass : public zek::CppClassOf<TargetTestLayer, TargetTestLayerClass>
{ public: TargetTestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

class PalvoSDKSceneTargetTest : public layertest::LayerTest
{
protected:
    const enginetest::ScopedTestClasses targetClasses { "SceneTargetTests",
        { zek::registerClass<TargetTestLayerClass> ("SceneTargetTestLayer") } };

    /** A content map of that name and resolution. */
    ContentMap& addMap (const juce::String& name, int width, int height)
    {
        maps.emplace_back (make<ContentMap> ("ContentMap"));
        maps.back()->label.set (name);
        maps.back()->rasterizer.resolution.setSize (width, height);
        return *maps.back();
    }

    std::vector<std::unique_ptr<ContentMap>> maps;
};

TEST_F (PalvoSDKSceneTargetTest, ASceneDocumentTellsEachTargetOfItsSceneAtEachHeaderWrite)
{
    SceneDocument document;
    auto* scene = make<Scene> ("Scene");
    document.content.set (scene, true);
    auto* layer = make<TargetTestLayer> ("SceneTargetTestLayer");
    scene->layers.append (layer, true);

    for (auto [name, width] : { std::pair { "Left", 1920 }, { "Centre", 1280 }, { "Right", 640 } })
        layer->aimedAt.push_back (&addMap (name, width, 480).rootArea);

    auto state = document.createDocumentState();
    auto written = state->findVariableValue ("targets");
    ASSERT_NE (written, nullptr);
    for (auto* name : { "\"Left\"", "\"Centre\"", "\"Right\"" })
        EXPECT_TRUE (written->toString().contains (name)) << written->toString();

    ASSERT_EQ (document.targets.getNumElements(), 3);

    juce::StringArray labels;

    for (int i = 0; i < 3; ++i)
    {
        auto* entry = document.targets.getTypedElement (i);
        auto* target = entry->target.getSceneTarget();
        ASSERT_NE (target, nullptr);
        EXPECT_EQ (entry->label.get(), target->getFullName());
        EXPECT_EQ (entry->resolution.width.getValue(), (juce::int32) target->getResolution().x);
        EXPECT_EQ (entry->resolution.height.getValue(), 480);
        labels.add (entry->label.get());
    }

    labels.sort (false);
    EXPECT_EQ (labels.joinIntoString (","), "Centre,Left,Right");

    // The next write follows the scene: fewer targets, fewer entries.
    layer->aimedAt.resize (1);
    document.createDocumentState();
    ASSERT_EQ (document.targets.getNumElements(), 1);
    EXPECT_EQ (document.targets.getTypedElement (0)->label.get(), "Left");
}

TEST_F (PalvoSDKSceneTargetTest, ARendererInsideASceneNeedsATargetAndLosesItOutsideOne)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto* layer = make<TextureLayer> ("TextureLayer");
    layer->renderer.set (new SingleTextureRenderer(), true);
    scene->layers.append (layer, true);
    auto* renderer = dynamic_cast<SingleTextureRenderer*> (layer->renderer.get());
    ASSERT_NE (renderer, nullptr);

    zek::SuccessStatus status;
    EXPECT_FALSE (renderer->target.checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_EQ (status.getMessage(), "Target is not specified");

    auto& map = addMap ("Main", 64, 64);
    renderer->target.setSceneTarget (&map.rootArea);
    zek::SuccessStatus aimed;
    EXPECT_TRUE (renderer->target.checkStatus (aimed));
    EXPECT_EQ (renderer->target.getSceneTarget(), &map.rootArea) << "kept inside the scene";

    // Out of any scene, a target means nothing: it goes, and the check passes.
    std::unique_ptr<TextureLayer> loose (make<TextureLayer> ("TextureLayer"));
    auto* looseRenderer = new SingleTextureRenderer();
    loose->renderer.set (looseRenderer, true);
    looseRenderer->target.setSceneTarget (&map.rootArea);
    zek::SuccessStatus outside;
    EXPECT_TRUE (looseRenderer->target.checkStatus (outside));
    EXPECT_EQ (looseRenderer->target.getSceneTarget(), nullptr);
    EXPECT_TRUE (looseRenderer->target.checkStatus (outside)) << "no target needed outside a scene";
}

} // namespace
} // namespace palvo
