// A project holds its pipeline and its master scene ("Show") as members, is the time base of what
// lies below it, rebuilds its pipeline at preload and on each delivered `pipelineDirty` once it
// runs, and converts older documents while they load.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

// Loads projects from State text and keeps the outcome in loadResult and loadLog. Each loadProject
// call overwrites both, so they have to be checked before the next one.
class PalvoSDKProjectTest : public elementtest::ElementTest
{
protected:
    /** A new project loaded from State text; the lines its context reported go to loadLines. */
    std::unique_ptr<Project> loadProject (const juce::String& text)
    {
        zek::ToStringExecutionContext context;
        const auto state = zek::State::readFromText (context, text, "test");
        // Not fatal, so the function goes on; the null test below then makes an unreadable text a
        // failed load.
        EXPECT_NE (state, nullptr) << context.getText();

        std::unique_ptr<Project> project (make<Project> ("Project"));
        // Anything the loading reports goes to the same context as the reading of the text, so
        // loadLog covers both steps.
        loadResult = state != nullptr && zek::loadObjectFromState (*project, context, state, false);
        loadLog = context.getText();
        return project;
    }

    static AnimationBank* findBank (Scene& scene)
    {
        // Answers the first bank in the order of the tools, or null if there is none.
        for (int i = 0; i < scene.tools.getNumElements(); ++i)
            if (auto* bank = dynamic_cast<AnimationBank*> (scene.tools.getElement (i)))
                return bank;

        return nullptr;
    }

    /** The path of the file an element referencer's address names. */
    static juce::String referencedPath (zek::Object& holder)
    {
        auto* referencer = holder.findVariable ("referencer");
        auto* address = referencer != nullptr ? referencer->findVariable ("address") : nullptr;
        auto* file = address != nullptr ? dynamic_cast<FileReference*> (address->findVariable ("file")) : nullptr;
        return file != nullptr ? file->getPath() : "<none>";
    }

    bool loadResult = false;
    juce::String loadLog;
};

// Looks at a project as it is made, with nothing loaded: who owns its members, under which names
// they are found, and which values they start with.
TEST_F (PalvoSDKProjectTest, APipelineAndAShowAreMembersOfTheProjectFromTheStart)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->pipeline.getParent(), project.get());
    EXPECT_EQ (project->masterScene.getParent(), project.get());
    // The older name finds the same object as "pipeline" in the next line, not a second one.
    EXPECT_EQ (project->findVariable ("setup"), &project->pipeline);
    EXPECT_EQ (project->findVariable ("pipeline"), &project->pipeline);
    EXPECT_EQ (project->findVariable ("masterScene"), &project->masterScene);
    EXPECT_EQ (project->getMasterSceneVariable(), &project->masterScene);

    auto* cls = Project::getStaticClass();
    // The fallback is the opposite of what is expected, so a missing attribute fails here too; the
    // empty fallback of the next line works the same way.
    EXPECT_FALSE (cls->getBooleanAttribute ("canHavePresets", true));
    EXPECT_EQ (cls->getStringAttribute ("documentExtension", {}), "project");
    EXPECT_TRUE (Element::displayInElementTree (project->pipeline));
    EXPECT_TRUE (Element::displayInElementTree (project->masterScene));

    auto* sceneDeclaration = project->getVariableDeclaration (project->masterScene);
    ASSERT_NE (sceneDeclaration, nullptr);
    EXPECT_EQ (sceneDeclaration->getStringAttribute ("friendlyName", {}), "Show");

    // An empty pipeline at its declared defaults.
    EXPECT_EQ (project->pipeline.outputs.getNumElements(), 0);
    EXPECT_EQ (project->pipeline.contentMaps.getNumElements(), 0);
    EXPECT_EQ (project->pipeline.parameters.timeBase.p.getValue(), 50);
    EXPECT_EQ (project->pipeline.parameters.timeBase.q.getValue(), 1);
    EXPECT_EQ (project->masterScene.layers.getNumElements(), 0);
}

// Puts a time value deep inside the show and changes the project's time base twice; the value has
// to give the new rate straight away, with no frame run in between.
TEST_F (PalvoSDKProjectTest, TheTimeBaseOfTheProjectReachesASecondsValueBelowItAtOnce)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    auto* compo = make<Compo> ("Compo");
    ASSERT_NE (compo, nullptr);
    auto* layer = make<TextureLayer> ("TextureLayer");
    ASSERT_NE (layer, nullptr);
    // Makes the chain that the time value looks up through: composition, texture layer, master
    // scene, project.
    layer->generator.set (compo, true);
    project->masterScene.layers.append (layer, true);

    zek::Seconds moment (2.5);
    moment.setParent (compo);
    EXPECT_EQ (project->getTimeBase (moment), &project->pipeline.parameters.timeBase);
    EXPECT_EQ (moment.getFrameRate(), 50.0);
    // At 50 frames a second, 2.5 seconds are 2 whole seconds and 0.5 × 50 = 25 frames.
    EXPECT_EQ (moment.toString(), "0:00:02:25");

    project->pipeline.parameters.timeBase.p.setValue (30000);
    project->pipeline.parameters.timeBase.q.setValue (1001);
    // 30000 / 1001 is 29.97003, not a round number, hence the tolerance.
    EXPECT_NEAR (moment.getFrameRate(), 29.97, 0.001);

    project->pipeline.parameters.timeBase.p.setValue (25);
    project->pipeline.parameters.timeBase.q.setValue (1);
    EXPECT_EQ (moment.getFrameRate(), 25.0);
    // Half a second at 25 frames a second is 12.5 frames, shown as 12: the part of a frame is
    // dropped, not rounded up.
    EXPECT_EQ (moment.toString(), "0:00:02:12");
    // The value lives on the stack and is no part of the composition, so it is taken off its
    // parent before either of them is destroyed.
    moment.setParent (nullptr);
}

// Sets different defaults for content and for processors, then checks which pair an automatic
// quality takes at two places in the project.
TEST_F (PalvoSDKProjectTest, AutomaticQualitiesInsideTheProjectComeFromItsPipeline)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    auto& parameters = project->pipeline.parameters;
    // The four numbers all differ, so a value taken from the wrong default shows up in the checks.
    parameters.defaultContentQuality.multiSampling.setValue (8);
    parameters.defaultContentQuality.gammaValue.setValue (1.8);
    parameters.defaultProcessorQuality.multiSampling.setValue (4);
    parameters.defaultProcessorQuality.gammaValue.setValue (2.4);

    // A content map of the pipeline: the processor quality.
    auto* map = make<ContentMap> ("ContentMap");
    ASSERT_NE (map, nullptr);
    project->pipeline.contentMaps.append (map, true);
    map->rasterizer.quality.automatic.setValue (true);
    // Applied by hand, with no engine running; what the map then holds has to be the processor
    // pair, 4 and 2.4.
    map->rasterizer.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), false);
    EXPECT_EQ (map->rasterizer.quality.multiSampling.getValue(), 4);
    EXPECT_EQ (map->rasterizer.quality.gammaValue.getValue(), 2.4);

    // A composition of the show: the content quality.
    auto* compo = make<Compo> ("Compo");
    ASSERT_NE (compo, nullptr);
    auto* layer = make<TextureLayer> ("TextureLayer");
    layer->generator.set (compo, true);
    project->masterScene.layers.append (layer, true);
    compo->rasterizer.quality.automatic.setValue (true);
    compo->rasterizer.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), false);
    // The same call on a composition below the master scene gives the other pair, so the place in
    // the project decides.
    EXPECT_EQ (compo->rasterizer.quality.multiSampling.getValue(), 8);
    EXPECT_EQ (compo->rasterizer.quality.gammaValue.getValue(), 1.8);
}

//==============================================================================
TEST_F (PalvoSDKProjectTest, AnOlderProjectLoadsItsSetupAnimationAndRenderingStackIntoTheCurrentForm)
{
    auto project = loadProject (
        "{setup = {parameters = {timeBase = {p = 25, q = 1}}},"
        " animation = => 'TimelineCue {},"
        " renderingStack = {renderables = {"
        "     => 'SceneRenderingStackItem {file = \"Media/Intro.scene\"},"
        "     => 'UnknownRenderingStackItem {file = \"Media/Skipped.scene\"},"
        "     => 'CompoRenderingStackItem {file = \"Media/Logo.compo\"}}},"
        " currentSetup = 3, setupContent = {anything = 1}}");

    // Loads in full and without a complaint, although the text holds a stack item of an unknown
    // class and two entries that are simply dropped.
    EXPECT_TRUE (loadResult) << loadLog;
    EXPECT_FALSE (loadLog.containsIgnoreCase ("warning")) << loadLog;
    EXPECT_FALSE (loadLog.containsIgnoreCase ("error")) << loadLog;

    // "setup" is the pipeline.
    EXPECT_EQ (project->pipeline.parameters.timeBase.p.getValue(), 25);

    // The animation joins a bank made for it on the master scene, named for what it was.
    auto* bank = findBank (project->masterScene);
    ASSERT_NE (bank, nullptr);
    ASSERT_EQ (bank->animations.getNumElements(), 1);
    // The stored animation has no label, so it gets this one; the next test shows that a stored
    // label is kept.
    EXPECT_EQ (bank->animations.getTypedElement (0)->label.get(), "Main Animation");
    EXPECT_EQ (bank->animations.getTypedElement (0)->getParent(), &bank->animations);

    // The scene and the composition become layers of the master scene, in their stored order.
    auto& layers = project->masterScene.layers;
    // Three items were stored, two arrive: the unknown one between them leaves no gap and does not
    // disturb the order.
    ASSERT_EQ (layers.getNumElements(), 2);
    auto* reference = dynamic_cast<ReferenceScene*> (layers.getTypedElement (0));
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (referencedPath (*reference), "Media/Intro.scene");

    // A composition is not a layer by itself, so it comes as a texture layer whose generator
    // refers to the file and whose renderer shows a single texture.
    auto* textureLayer = dynamic_cast<TextureLayer*> (layers.getTypedElement (1));
    ASSERT_NE (textureLayer, nullptr);
    ASSERT_NE (textureLayer->generator.get(), nullptr);
    EXPECT_EQ (textureLayer->generator->getClass()->getClassExpressionText(), "ReferenceTextureGenerator");
    EXPECT_EQ (referencedPath (*textureLayer->generator.get()), "Media/Logo.compo");
    EXPECT_NE (dynamic_cast<SingleTextureRenderer*> (textureLayer->renderer.get()), nullptr);

    // Nothing of the dropped entries is kept: what the project writes is the current form.
    const auto written = zek::Object::exportState (*project, true, true);
    ASSERT_NE (written, nullptr);
    // A negative index means that the State has no variable of that name.
    for (auto* legacyName : { "setup", "animation", "renderingStack", "currentSetup", "setupContent" })
        EXPECT_LT (written->indexOfVariable (legacyName), 0) << legacyName;
}

TEST_F (PalvoSDKProjectTest, AnOlderAnimationKeepsItsLabelAndJoinsTheBankTheSceneHasAlready)
{
    auto project = loadProject (
        "{masterScene = {tools = {=> 'AnimationBank {animations = {=> 'TimelineCue {label = \"First\"}}}}},"
        " animation = => 'TimelineCue {label = \"Intro\"}}");
    EXPECT_TRUE (loadResult) << loadLog;

    // Still one tool: the older animation went into the stored bank instead of bringing a second
    // one.
    ASSERT_EQ (project->masterScene.tools.getNumElements(), 1);
    auto* bank = findBank (project->masterScene);
    ASSERT_NE (bank, nullptr);
    ASSERT_EQ (bank->animations.getNumElements(), 2);
    EXPECT_EQ (bank->animations.getTypedElement (0)->label.get(), "First");
    // Added behind the animation that was there, with its own label rather than "Main Animation".
    EXPECT_EQ (bank->animations.getTypedElement (1)->label.get(), "Intro");

    // An animation entry that makes no animation adds no bank.
    auto empty = loadProject ("{animation = {}}");
    EXPECT_EQ (findBank (empty->masterScene), nullptr);
}

// Runs four odd stacks through the loader. None of them may make the load fail; they differ in
// whether a warning is given.
TEST_F (PalvoSDKProjectTest, AnOlderRenderingStackOfAnUnexpectedShapeIsSkippedWithAWarning)
{
    struct Case { const char* label; const char* stack; bool warns; };
    // A value of the wrong kind warns, while a missing list or a pointer without a class passes
    // quietly.
    const Case cases[] =
    {
        { "renderables not a list",  "{renderables = 3}",                                                     true },
        { "an item not a pointer",   "{renderables = {4, => 'SceneRenderingStackItem {file = \"A.scene\"}}}", true },
        { "no renderables",          "{}",                                                                    false },
        { "an item of no class",     "{renderables = {=> {file = \"A.scene\"}}}",                            false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto project = loadProject ("{renderingStack = " + juce::String (c.stack) + "}");
        EXPECT_TRUE (loadResult) << loadLog;
        EXPECT_EQ (loadLog.containsIgnoreCase ("warning"), c.warns) << loadLog;

        // Only the item that is a stored scene is kept.
        const auto expected = juce::String (c.stack).contains ("SceneRenderingStackItem") ? 1 : 0;
        // The text decides the number: in the second case the 4 is passed over and the scene after
        // it still becomes a layer, while the other three cases give none.
        EXPECT_EQ (project->masterScene.layers.getNumElements(), expected);
    }
}

TEST_F (PalvoSDKProjectTest, AShowStoredAsAnOwnedSceneLoadsIntoTheShowAndAnythingElseIsRefused)
{
    // Earlier versions of the program wrote the show as an owned scene.
    auto project = loadProject ("{masterScene = => 'Scene {layers = {=> 'GroupLayer {label = \"Front\"}}}}");
    EXPECT_TRUE (loadResult) << loadLog;
    ASSERT_EQ (project->masterScene.layers.getNumElements(), 1);
    // The layer hangs below the project's own scene member: the stored scene was read into that
    // member and did not replace it.
    EXPECT_EQ (project->masterScene.layers.getTypedElement (0)->getParent(), &project->masterScene.layers);

    // The current form.
    project = loadProject ("{masterScene = {layers = {=> 'GroupLayer {}, => 'GroupLayer {}}}}");
    EXPECT_TRUE (loadResult) << loadLog;
    EXPECT_EQ (project->masterScene.layers.getNumElements(), 2);

    // An owned object that is no scene.
    project = loadProject ("{masterScene = => 'GroupLayer {}}");
    // Here the load as a whole fails, unlike the odd rendering stacks, and the show stays empty.
    EXPECT_FALSE (loadResult) << loadLog;
    EXPECT_EQ (project->masterScene.layers.getNumElements(), 0);
}

// Writes a project, loads the result into a new one and writes that again; the two States have to
// be equal.
TEST_F (PalvoSDKProjectTest, WhatAProjectWritesLoadsBackToTheSameState)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    project->label.set ("Show");
    project->pipeline.parameters.timeBase.p.setValue (60);
    // The content gives each part something to lose: a time base, a labelled map, a composition
    // nested in a layer and a label on the scene itself.
    project->pipeline.contentMaps.append (make<ContentMap> ("ContentMap", "Front"), true);
    auto* compo = make<Compo> ("Compo");
    auto* layer = make<TextureLayer> ("TextureLayer", "Logo");
    layer->generator.set (compo, true);
    project->masterScene.layers.append (layer, true);
    project->masterScene.label.set ("Main show");

    // With defaults left out, the new project has to supply them itself; with every value written,
    // each one has to be readable again.
    for (const bool omitDefaults : { true, false })
    {
        SCOPED_TRACE (omitDefaults ? "defaults omitted" : "every value");
        const auto written = zek::Object::exportState (*project, omitDefaults, true);
        ASSERT_NE (written, nullptr);

        zek::ToStringExecutionContext context;
        std::unique_ptr<Project> loaded (make<Project> ("Project"));
        EXPECT_TRUE (zek::loadObjectFromState (*loaded, context, written, false)) << context.getText();
        const auto again = zek::Object::exportState (*loaded, omitDefaults, true);
        EXPECT_TRUE (again->equals (*written)) << again->toText() << "\n---\n" << written->toText();
        // Equal States could both lack something, so two values are looked up in the loaded
        // project as well.
        EXPECT_EQ (loaded->masterScene.label.get(), "Main show");
        EXPECT_EQ (loaded->pipeline.contentMaps.getNumElements(), 1);
    }
}

//==============================================================================
TEST_F (PalvoSDKProjectTest, PreloadAndEachDeliveredDirtySignalRebuildThePipelineOnceTheProjectRuns)
{
    // A rebuild cannot be seen directly, so the test watches one of its effects: it makes the
    // invalidator forget the variables declared to it. If a change of the watched variable no
    // longer fires the signal, a rebuild has taken place since it was declared.
    auto* project = make<Project> ("Project");
    ASSERT_NE (project, nullptr);
    auto& dirty = project->pipeline.pipelineDirty;
    zek::Boolean watched;
    // Declares the variable as a build does for what it reads. The declaration lasts until the
    // next rebuild, hence the repeated calls below.
    const auto declareWatched = [&] { project->pipeline.invalidator.declare (watched); };
    // Whether a change of the watched variable fires the pipeline's signal; delivers what it fired
    // (as the rendering service does at its next update).
    const auto changeFires = [&]
    {
        // Delivers anything still waiting first, so that the pending state read below can come
        // from this change alone.
        dirty.perform (zek::Notify::yes);
        // Flipping the value makes each call a real change.
        watched.setValue (! watched.getValue());
        const auto fired = dirty.isPending();
        // In a running project this delivery rebuilds too, so a second call gives false unless the
        // variable was declared again.
        dirty.perform (zek::Notify::yes);
        return fired;
    };

    // Before the project runs, a delivered signal rebuilds nothing: what the build read stays observed.
    declareWatched();
    // No build has run yet, so the invalidator is pointed at its pipeline by hand.
    project->pipeline.invalidator.pipeline = &project->pipeline;
    dirty.trig();
    // The call first delivers the signal set off above. Had that rebuilt the pipeline, the
    // declaration would be gone and the answer false.
    EXPECT_TRUE (changeFires());

    // Running, each delivery rebuilds: the invalidator forgets what the last build read.
    install (project);
    runFrame();
    // The variable is still declared from before the project ran; this delivery is the one that
    // has to make the invalidator forget it.
    dirty.perform (zek::Notify::yes);
    EXPECT_FALSE (changeFires());

    declareWatched();
    ASSERT_TRUE (changeFires()) << "the delivery of this change rebuilds";
    // Nothing was declared since, and the delivery inside the call above has rebuilt, so the
    // change goes unnoticed.
    EXPECT_FALSE (changeFires());

    // So does the preload.
    declareWatched();
    EXPECT_TRUE (project->preload());
    EXPECT_FALSE (changeFires());

    // What a rebuild adds is attached to the engine at once.
    auto* map = make<ContentMap> ("ContentMap", "Added");
    project->pipeline.contentMaps.append (map, false);
    // Fatal on purpose: if the map were loaded already, the check after the rebuild would prove
    // nothing.
    ASSERT_FALSE (map->isLoaded());
    dirty.trig();
    dirty.perform (zek::Notify::yes);
    EXPECT_TRUE (map->isLoaded());
    EXPECT_EQ (map->getEngine(), engine);

    // Off the rendering service's thread, a delivery rebuilds nothing.
    declareWatched();
    {
        // Leaves the thread without a current service for this block, which is how the project
        // tells that it is not on the rendering service's thread.
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        // Called directly with the arguments a delivered signal brings: the member it came
        // through, then the signal itself.
        project->variableChanged (project->pipeline, dirty);
    }
    // The variable is still observed, so the call above has rebuilt nothing.
    EXPECT_TRUE (changeFires());
}

//==============================================================================
TEST_F (PalvoSDKProjectTest, TheProjectOfAnObjectIsFoundAboveItThenThroughItsDocument)
{
    // Goes through the places a project can be found from: its own member, a layer further down,
    // the project itself, the document that holds it and an object with no parent.
    std::unique_ptr<Project> project (make<Project> ("Project"));
    auto* layer = make<TextureLayer> ("TextureLayer");
    project->masterScene.layers.append (layer, true);

    EXPECT_EQ (findProject (project->masterScene), project.get()) << "the parent";
    EXPECT_EQ (findProject (*layer), project.get()) << "an ancestor";
    // The search starts above the object it is given, so a project does not find itself.
    EXPECT_EQ (findProject (*project), nullptr) << "nothing above a loose project";

    std::unique_ptr<ProjectDocument> document (dynamic_cast<ProjectDocument*> (ProjectDocument::getStaticClass()->createObject()));
    ASSERT_NE (document, nullptr);
    auto* held = make<Project> ("Project");
    document->content.set (held, true);
    EXPECT_EQ (findProject (document->content), held) << "the content of the parent document";
    // The same question gave null for the loose project; here the document above leads back to the
    // project it holds.
    EXPECT_EQ (findProject (*held), held) << "the content of the document above";

    zek::Object loose;
    EXPECT_EQ (findProject (loose), nullptr);
    // With neither a parent nor a document to go through, the second argument makes no difference.
    EXPECT_EQ (findProject (loose, true), nullptr);
}

} // namespace
} // namespace palvo
