// Scene targets: what a scene document tells of them at each header write, the target a renderer
// must name inside a scene and loses outside one, the passes it is drawn in, the gamma targets that
// disagree render with, and the layers a server of a session leaves unloaded because no content map
// it renders draws their targets.

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Project.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

/** A layer that draws into the targets it is given. */
class TargetTestLayer : public layertest::TestLayer
{
public:
    // An empty list adds nothing, which is how a test makes an untargeted layer. The flag is
    // ignored.
    void collectTargets (SceneTargetSet& targets, bool) override     { targets.insert (aimedAt.begin(), aimedAt.end()); }
    // Not owned: these point at the root areas of maps held by the fixture, which outlives the
    // scenes made inside a test body.
    std::vector<SceneTarget*> aimedAt;
};

class TargetTestLayerClass : public zek::CppClassOf<TargetTestLayer, TargetTestLayerClass>
{ public: TargetTestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

/** A content mapping holding a scene. */
class TargetTestMapping : public Mapping
{
public:
    // Links the held scene to the mapping as its parent, so that a layer in the scene has a
    // mapping above it.
    TargetTestMapping()                 { scene.setParent (this); }
    zek::OwnedPointer<Scene> scene;
};

class TargetTestMappingClass : public zek::CppClassOf<TargetTestMapping, TargetTestMappingClass>
{ public: TargetTestMappingClass() : CppClassOf ({ "Mapping", false, {}, { ZEK_VARIABLE (TargetTestMapping, scene, "OwnedPointer(Scene)", false) } }) {} };

// The maps live in the fixture and not in a pipeline, so each test sets by hand what it needs of
// them, such as resolution, gamma or whether they are required locally.
class PalvoSDKSceneTargetTest : public layertest::LayerTest
{
protected:
    const enginetest::ScopedTestClasses targetClasses { "SceneTargetTests",
        { zek::registerClass<TargetTestLayerClass> ("SceneTargetTestLayer"),
          zek::registerClass<TargetTestMappingClass> ("SceneTargetTestMapping") } };

    /** A content map of that name and resolution. */
    ContentMap& addMap (const juce::String& name, int width, int height)
    {
        // The vector stores pointers, so the returned reference and the address of its rootArea
        // stay valid when more maps are added. The tests keep such addresses in layers and target
        // sets.
        maps.emplace_back (make<ContentMap> ("ContentMap"));
        maps.back()->label.set (name);
        maps.back()->rasterizer.resolution.setSize (width, height);
        return *maps.back();
    }

    std::vector<std::unique_ptr<ContentMap>> maps;
};

// Creating the document state does two things checked here: it writes the targets into the
// returned state, and it rebuilds document.targets from what the scene's layers collect.
TEST_F (PalvoSDKSceneTargetTest, ASceneDocumentTellsEachTargetOfItsSceneAtEachHeaderWrite)
{
    SceneDocument document;
    auto* scene = make<Scene> ("Scene");
    document.content.set (scene, true);
    auto* layer = make<TargetTestLayer> ("SceneTargetTestLayer");
    scene->layers.append (layer, true);

    for (auto [name, width] : { std::pair { "Left", 1920 }, { "Centre", 1280 }, { "Right", 640 } })
        layer->aimedAt.push_back (&addMap (name, width, 480).rootArea);

    // Must come before document.targets is read, because this call fills the list.
    auto state = document.createDocumentState();
    auto written = state->findVariableValue ("targets");
    ASSERT_NE (written, nullptr);
    for (auto* name : { "\"Left\"", "\"Centre\"", "\"Right\"" })
        EXPECT_TRUE (written->toString().contains (name)) << written->toString();

    // An ASSERT, since the loop below indexes three entries.
    ASSERT_EQ (document.targets.getNumElements(), 3);

    juce::StringArray labels;

    // The order of the entries is not taken for granted. Each one is compared with the target it
    // names, the width through that target and the height with the 480 all three maps share; the
    // labels are checked as a sorted list afterwards.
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
    // The returned state is dropped; the call is made for its effect on document.targets. Resizing
    // to one has kept the first target, Left.
    document.createDocumentState();
    ASSERT_EQ (document.targets.getNumElements(), 1);
    EXPECT_EQ (document.targets.getTypedElement (0)->label.get(), "Left");
}

// The same kind of renderer is checked in two places: under a scene, where a missing target is an
// error, and in a layer with no scene above it, where checkStatus itself removes the target.
TEST_F (PalvoSDKSceneTargetTest, ARendererInsideASceneNeedsATargetAndLosesItOutsideOne)
{
    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto* layer = make<TextureLayer> ("TextureLayer");
    layer->renderer.set (new SingleTextureRenderer(), true);
    // The scene must be above the renderer before the check, because the same check passes without
    // a target when there is none.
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
    // Given a real target on purpose, so that finding null after the check proves the check
    // cleared it.
    looseRenderer->target.setSceneTarget (&map.rootArea);
    zek::SuccessStatus outside;
    EXPECT_TRUE (looseRenderer->target.checkStatus (outside));
    EXPECT_EQ (looseRenderer->target.getSceneTarget(), nullptr);
    EXPECT_TRUE (looseRenderer->target.checkStatus (outside)) << "no target needed outside a scene";
}

// Two things decide here: the map whose root area is the target, and, when there is no target,
// whether a compo lies above the layer.
TEST_F (PalvoSDKSceneTargetTest, ATargetIsDrawnOnlyInThePassOfItsMapAndNoTargetOnlyInsideACompo)
{
    auto& mapA = addMap ("A", 64, 64);
    auto& mapB = addMap ("B", 64, 64);
    // The two passes are built alike except for their map, so a different answer can come only
    // from the map.
    SceneLayerInterpreter passA (&mapA, nullptr, SceneLayerInterpreter::Content::twoDimensionalOnly, SceneLayerInterpreter::Blending::useRenderers);
    SceneLayerInterpreter passB (&mapB, nullptr, SceneLayerInterpreter::Content::twoDimensionalOnly, SceneLayerInterpreter::Blending::useRenderers);

    // The layer holding this renderer has no parent until the compo takes it below, so the first
    // answers depend on the target alone.
    auto* inScene = new SingleTextureRenderer();
    std::unique_ptr<TextureLayer> layer (make<TextureLayer> ("TextureLayer"));
    layer->renderer.set (inScene, true);
    inScene->target.setSceneTarget (&mapA.rootArea);
    EXPECT_TRUE (inScene->target.acceptsInterpreter (passA));
    EXPECT_FALSE (inScene->target.acceptsInterpreter (passB));

    // Without a target: drawn in a compo's passes, whatever the map, and nowhere else.
    inScene->target.setSceneTarget (nullptr);
    EXPECT_FALSE (inScene->target.acceptsInterpreter (passA));
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    // The compo takes over the layer and the renderer in it, so inScene stays usable. Nothing else
    // changes between the two questions put to passA, which was refused before and is accepted
    // now.
    compo->layers.append (layer.release(), true);
    EXPECT_TRUE (inScene->target.acceptsInterpreter (passA));
}

TEST_F (PalvoSDKSceneTargetTest, TargetsThatDisagreeRenderAtTheirPipelinesGammaElseLinearly)
{
    auto& sRGB = addMap ("sRGB", 64, 64);
    auto& alsoSRGB = addMap ("Also sRGB", 64, 64);
    auto& darker = addMap ("Darker", 64, 64);
    for (auto* map : { &sRGB, &alsoSRGB })
        map->rasterizer.quality.gammaValue.setValue (2.2);
    darker.rasterizer.quality.gammaValue.setValue (1.8);

    std::unique_ptr<Project> project (make<Project> ("Project"));
    // Different from 2.2, 1.8 and 1.0, so the result tells which source it came from.
    project->pipeline.parameters.defaultContentQuality.gammaValue.setValue (1.6);
    // A bare object outside any project, standing for an owner with no pipeline to ask.
    zek::Object loose;

    // With maps at 2.2 and 2.2 the result is 2.2 whoever the owner is. With 2.2 and 1.8 it is the
    // project's 1.6, or 1.0 when the owner has no pipeline. The owner is held by reference, so
    // project and loose are declared before the table.
    struct Case { const char* what; SceneTargetSet targets; const zek::Object& owner; double gamma; };
    const Case cases[] = {
        { "agreeing", { &sRGB.rootArea, &alsoSRGB.rootArea }, loose, 2.2 },
        { "agreeing, in a project", { &sRGB.rootArea, &alsoSRGB.rootArea }, *project, 2.2 },
        { "disagreeing, in a project", { &sRGB.rootArea, &darker.rootArea }, *project, 1.6 },
        { "disagreeing, no pipeline", { &sRGB.rootArea, &darker.rootArea }, loose, 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (getTargetsRenderingGamma (c.targets, c.owner), c.gamma) << c.what;
}

// The remote layer is left out only while several conditions hold together: the engine runs a
// server, per-server loading is on, the session has more than one server, each target's map is not
// required locally, the layer has no tools and no mapping lies above it. The test sets up that
// state, then breaks the conditions one at a time.
TEST_F (PalvoSDKSceneTargetTest, OnAServerOfASessionALayerAimedOnlyAtMapsRenderedElsewhereIsNotLoaded)
{
    // An engine serving a session of two servers, the rendering service current.
    RenderingService service { "rendering", { true, {} } };
    // isSubElementEnabled is passed neither engine nor session, so the service holding both has to
    // be current during the calls.
    const zek::Service::ScopedCurrent onRendering { &service };
    auto* engine = new Engine();
    service.engineSpace.setRootObject (engine, true);
    auto* root = new DataRootDirectory();
    service.dataSpace.setRootObject (root, true);
    auto* session = new Session();
    root->session.set (session, true);
    session->servers.append (new SessionServer(), true);
    session->servers.append (new SessionServer(), true);
    auto& network = engine->configuration.network;
    network.runServer.setValue (true);
    // The variable is a negative: false leaves per-server loading on.
    network.disablePerServerContentLoading.setValue (false);

    auto& elsewhere = addMap ("Elsewhere", 64, 64);
    auto& here = addMap ("Here", 64, 64);
    // Set directly, as no pipeline works out here which maps this machine renders.
    elsewhere.isRequiredLocally.setValue (false);
    here.isRequiredLocally.setValue (true);

    std::unique_ptr<Scene> scene (make<Scene> ("Scene"));
    auto addLayer = [&scene, this] (std::vector<SceneTarget*> targets)
    {
        auto* layer = make<TargetTestLayer> ("SceneTargetTestLayer");
        layer->aimedAt = std::move (targets);
        scene->layers.append (layer, true);
        return layer;
    };

    auto* remote = addLayer ({ &elsewhere.rootArea });
    auto* local = addLayer ({ &here.rootArea });
    // One target on a locally required map is enough to keep a layer loaded.
    auto* both = addLayer ({ &elsewhere.rootArea, &here.rootArea });
    auto* untargeted = addLayer ({});
    auto* nested = make<Scene> ("Scene");
    scene->layers.append (nested, true);

    EXPECT_FALSE (scene->isSubElementEnabled (*remote)) << "only aimed at a map this machine does not render";
    EXPECT_TRUE (scene->isSubElementEnabled (*local));
    EXPECT_TRUE (scene->isSubElementEnabled (*both));
    EXPECT_TRUE (scene->isSubElementEnabled (*untargeted)) << "no target: always loaded";
    EXPECT_TRUE (scene->isSubElementEnabled (*nested)) << "a scene is always loaded";
    EXPECT_TRUE (scene->isSubElementEnabled (elsewhere.rootArea)) << "not a layer";

    // Whatever keeps the whole content on every machine loads the remote layer too.
    struct Case { const char* what; bool runServer, disabled; int servers; bool expected; };
    // The first three rows each break one condition of the starting state. The last restores them
    // all, to show that the answer follows the current settings and is not kept from an earlier
    // call.
    const Case cases[] =
    {
        { "the engine runs no server", false, false, 2, true },
        { "per-server content loading is off", true, true, 2, true },
        { "a session of one server", true, false, 1, true },
        { "two servers again", true, false, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        network.runServer.setValue (c.runServer);
        network.disablePerServerContentLoading.setValue (c.disabled);

        // At most one of the two loops runs for a row. The third row goes from two servers to one
        // by removing the last, and the fourth appends one again.
        while (session->servers.getNumElements() > c.servers)
            session->servers.removeAt (session->servers.getNumElements() - 1, true);

        while (session->servers.getNumElements() < c.servers)
            session->servers.append (new SessionServer(), true);

        EXPECT_EQ (scene->isSubElementEnabled (*remote), c.expected);
    }

    root->session.set (nullptr, true);
    EXPECT_TRUE (scene->isSubElementEnabled (*remote)) << "no session";
    // The variable is reassigned together with the root's session, because the old pointer
    // belonged to the session just taken out.
    root->session.set (session = new Session(), true);
    session->servers.append (new SessionServer(), true);
    session->servers.append (new SessionServer(), true);
    // Confirms that the layer is left out again; otherwise the tool check that follows would prove
    // nothing.
    ASSERT_FALSE (scene->isSubElementEnabled (*remote));

    // A layer with tools is loaded whatever its targets.
    auto* tool = new DescriptionTool();
    remote->tools.append (tool, true);
    EXPECT_TRUE (scene->isSubElementEnabled (*remote)) << "with tools";
    remote->tools.removeAt (0, true);
    EXPECT_FALSE (scene->isSubElementEnabled (*remote));

    // Inside a content mapping, whose layers load on every server: the same layer is loaded.
    std::unique_ptr<TargetTestMapping> mapping (make<TargetTestMapping> ("SceneTargetTestMapping"));
    auto* mapped = make<Scene> ("Scene");
    mapping->scene.set (mapped, true);
    auto* inMapping = make<TargetTestLayer> ("SceneTargetTestLayer");
    // Aimed at the same remote map, with the engine and session still in the state that leaves
    // such a layer out, so the mapping is what makes the difference.
    inMapping->aimedAt = { &elsewhere.rootArea };
    mapped->layers.append (inMapping, true);
    EXPECT_TRUE (mapped->isSubElementEnabled (*inMapping)) << "inside a mapping";

    // Scene and mapping go first, while the service is still current and its engine and session
    // exist. The spaces are emptied next, data before engine, the reverse of the order they were
    // filled in.
    scene.reset();
    mapping.reset();
    service.dataSpace.clear();
    service.engineSpace.clear();
}

} // namespace
} // namespace palvo
