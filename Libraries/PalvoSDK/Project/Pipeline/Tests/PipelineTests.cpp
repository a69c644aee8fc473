// The pipeline's model: the time-base check of its parameters, the invalidator that makes it rebuild,
// the default-target flags, older documents, the export without the manual trigger, the outputs
// made by hand on the session's master, and where an object finds its pipeline.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/VariableAddress.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** Counts the changes of the objects it observes. */
class PipelineTestChangeCounter : public zek::View
{
public:
    // Both arguments are ignored, so a change reported from inside the observed object counts just
    // like one of the object itself. Tests compare the count with exact numbers, which also
    // catches surplus notifications.
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
    int changes = 0;
};

// Builds on the service, the engine and make() that come with ElementTest. The fixture's service
// plays the rendering service; a test that needs another thread makes a different service current
// for a while instead of starting a thread.
class PalvoSDKPipelineTest : public elementtest::ElementTest
{
protected:
    // The caller owns the result, which has no parent yet; a test that needs the session sets the
    // parent itself. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value, so a null pointer would still be returned.
    std::unique_ptr<Pipeline> makePipeline()
    {
        std::unique_ptr<Pipeline> pipeline (make<Pipeline> ("Pipeline"));
        EXPECT_NE (pipeline, nullptr);
        return pipeline;
    }

    /** A data root made the root of the data space, where a pipeline finds its session. */
    DataRootDirectory* installDataRoot()
    {
        // The tests never delete the root they get back, but they do detach and delete the
        // pipelines they put below it.
        auto* root = new DataRootDirectory();
        service.dataSpace.setRootObject (root, true);
        return root;
    }

    /** Loads text into object and answers whether the load succeeded; what it reported goes to reported. */
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        // Parsing and importing share this context, so the messages of both end up in the caller's
        // string.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "PipelineTests");
        zek::ObjectImporter importer (context, state, false);
        // Only the import decides the answer; anything the parser reports shows in the text alone.
        return importer.importObject (object);
    }
};

// checkStatus returns true when the rates agree and otherwise leaves a warning in the status. The
// project's time base is compared first, then the external clock's, both with the requested frame
// rate of the engine.
TEST_F (PalvoSDKPipelineTest, TheParametersWarnWhileTheTimeBaseDiffersFromTheEnginesRateOrItsExternalClock)
{
    // Every warning ends with this text, line break included, so the table below holds just the
    // part that differs.
    const juce::String hint = "\nPlease configure engine in the preferences(F11)";

    // A null message stands for a sound result. In the third case the project passes, 60 against
    // 60, and the check goes on to the clock, where 25/1 differs from 60/1. An external value of 0
    // means there is no clock to compare.
    struct Case { int project, requested, externalP; const char* message; };
    const Case cases[] =
    {
        { 50, 60, 0,  "Project Timebase 50/1 does not match requested frame rate 60/1" },
        // The project's own mismatch is told first, whatever the clock.
        { 50, 60, 25, "Project Timebase 50/1 does not match requested frame rate 60/1" },
        { 60, 60, 25, "External Clock Timebase 25/1 does not match requested frame rate 60/1" },
        // No external clock, or one at the requested rate: sound.
        { 60, 60, 0,  nullptr },
        { 60, 60, 60, nullptr },
    };

    // A local object placed below the fixture's engine, so the last line of the test has to take
    // it out again before it is destroyed.
    Pipeline pipeline;
    pipeline.setParent (engine);
    auto& general = engine->configuration.general;

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.project) + " in " + juce::String (c.requested) + " clock " + juce::String (c.externalP));
        // Only the numerator is written: the denominator keeps its default of 1, which is why the
        // messages read 50/1 and 60/1.
        pipeline.parameters.timeBase.p.setValue (c.project);
        // The engine's configuration keeps its values from one case to the next, so each case
        // writes all the rates it depends on.
        general.requestedFrameRate.p.setValue (c.requested);
        general.requestedFrameRate.q.setValue (1);
        general.renderingClockAdvancedParameters.externalClockTimeBase.p.setValue (c.externalP);
        general.renderingClockAdvancedParameters.externalClockTimeBase.q.setValue (1);

        // A new status for each case, so that no message of an earlier case can be taken for this
        // one's.
        zek::SuccessStatus status;
        const auto sound = pipeline.parameters.checkStatus (status);

        EXPECT_EQ (sound, c.message == nullptr);

        if (c.message != nullptr)
        {
            EXPECT_TRUE (status.isWarning());
            EXPECT_EQ (status.message.get(), c.message + hint);
        }
    }

    pipeline.setParent (nullptr);
}

// The invalidator observes what a build declared as read. A change of it makes pipelineDirty
// pending, and perform() delivers that to the views. The steps share one pipeline and one channel
// list, so their order matters: each expectation starts from the pending state the step before it
// left.
TEST_F (PalvoSDKPipelineTest, ADeclaredChangeFiresTheRebuildOnceUntilDeliveredAndOnlyAfterPreload)
{
    // Stands for another thread's service. It gets current only inside the loop further down,
    // through ScopedCurrent.
    zek::Service userInterface ("userinterface");
    auto pipeline = makePipeline();
    PipelineTestChangeCounter deliveries;
    deliveries.attach (pipeline->pipelineDirty);
    // Declared by hand, in the way a build would do it, so that the test decides what counts as
    // read.
    pipeline->invalidator.declare (pipeline->channels);

    pipeline->channels.append (new Channel3d(), true);
    EXPECT_FALSE (pipeline->pipelineDirty.isPending()) << "not preloaded yet";

    ASSERT_TRUE (pipeline->preload());
    pipeline->virtualScreens.clear (true);
    EXPECT_FALSE (pipeline->pipelineDirty.isPending()) << "not read by the last build";

    // The removal undoes the append, and the list ends as it began. The rebuild is pending all the
    // same, because the notifications count and not a comparison of the contents.
    pipeline->channels.append (new Channel3d(), true);
    pipeline->channels.removeLast (true);
    EXPECT_TRUE (pipeline->pipelineDirty.isPending());

    // The first call delivers and clears the pending state; the second finds nothing pending and
    // notifies nobody, so the counter stays at 1.
    pipeline->pipelineDirty.perform (zek::Notify::yes);
    pipeline->pipelineDirty.perform (zek::Notify::yes);
    EXPECT_EQ (deliveries.changes, 1) << "two changes before the delivery make one rebuild";

    // This takes out the channel appended before the preload and leaves the list empty.
    pipeline->channels.removeLast (true);
    EXPECT_TRUE (pipeline->pipelineDirty.isPending()) << "after the delivery a change fires again";

    // Off the rendering service's thread nothing fires: the user interface's service (or a thread
    // without one) would deliver the rebuild itself, or never.
    pipeline->pipelineDirty.perform (zek::Notify::yes);

    // The null entry stands for a thread without a service. ScopedCurrent lasts for one pass, so
    // the rendering service is current again after the loop.
    for (auto* elsewhere : { (zek::Service*) nullptr, (zek::Service*) &userInterface })
    {
        const zek::Service::ScopedCurrent onOtherThread (elsewhere);
        pipeline->channels.append (new Channel3d(), true);
        EXPECT_FALSE (pipeline->pipelineDirty.isPending()) << (elsewhere != nullptr ? "user interface" : "no service");
    }

    // The trigger must not have been queued either: a queued one would be delivered by the user
    // interface's service even though the expectation in the loop held.
    EXPECT_EQ (userInterface.getNumQueuedAsyncTriggers(), 0);
    // The list is the same one the loop changed without effect; only the current service differs.
    // The removal also leaves the trigger pending, which is why it is delivered before the next
    // step.
    pipeline->channels.removeLast (true);
    EXPECT_TRUE (pipeline->pipelineDirty.isPending()) << "back on the rendering thread";

    // What the last build no longer reads fires nothing; what it reads (the channels) fires.
    pipeline->pipelineDirty.perform (zek::Notify::yes);
    // The declaration comes before the rebuild on purpose: rebuild() starts the set of observed
    // objects afresh, and with nothing in the pipeline that reads the time base, this one drops
    // out.
    pipeline->invalidator.declare (pipeline->parameters.timeBase.p);
    pipeline->rebuild();
    // 60 differs from the default of 50, so this is a real change that would fire if the variable
    // were still observed.
    pipeline->parameters.timeBase.p.setValue (60);
    EXPECT_FALSE (pipeline->pipelineDirty.isPending());
    pipeline->channels.append (new Channel3d(), true);
    EXPECT_TRUE (pipeline->pipelineDirty.isPending());
}

// The pipeline derives the flags from parameters.default3dChannel. Setting the parameter on the
// rendering thread updates them at once; elsewhere the parameter changes and the flags follow with
// a later updateDefaultTargetFlags().
TEST_F (PalvoSDKPipelineTest, TheDefault3dChannelIsTheOnlyChannelMarkedDefaultTarget)
{
    auto pipeline = makePipeline();
    // The channel list owns what is appended, so these pointers stay valid while the pipeline
    // lives and are not deleted here.
    auto* first = make<Channel3d> ("Channel3d");
    auto* second = make<Channel3d> ("Channel3d");
    pipeline->channels.append (first, true);
    pipeline->channels.append (second, true);

    pipeline->parameters.default3dChannel.set (second, true);
    EXPECT_FALSE (first->isDefaultTarget.getValue());
    EXPECT_TRUE (second->isDefaultTarget.getValue());

    pipeline->parameters.default3dChannel.set (first, true);
    EXPECT_TRUE (first->isDefaultTarget.getValue());
    EXPECT_FALSE (second->isDefaultTarget.getValue());

    // Without a default channel no flag may stay set. The second channel's was already cleared by
    // the step before.
    pipeline->parameters.default3dChannel.set (nullptr, true);
    EXPECT_FALSE (first->isDefaultTarget.getValue());

    // Off the rendering service's thread the flags wait.
    {
        zek::Service userInterface ("userinterface");
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        // The parameter itself does take the new channel here; it is just the flag that stays
        // behind. The update after this block relies on that, as it is given no channel.
        pipeline->parameters.default3dChannel.set (second, true);
        EXPECT_FALSE (second->isDefaultTarget.getValue());
    }

    // Called after the scope has ended, with the rendering service current again. It reads the
    // stored parameter and catches up on the change made elsewhere.
    pipeline->updateDefaultTargetFlags();
    EXPECT_TRUE (second->isDefaultTarget.getValue());
}

// Variables that were renamed are still read under their old names: contentProcessors fills
// contentMaps, mappers fills processors and defaultTargetInScenes fills defaultTarget. Variables
// that no longer exist are skipped without a message and without failing the load.
TEST_F (PalvoSDKPipelineTest, OlderDocumentsLoadIntoTheCurrentVariables)
{
    auto pipeline = makePipeline();
    juce::String reported;
    // The test creates no object for this address. A weak pointer keeps an address it cannot
    // resolve, and that is all the check further down compares.
    const zek::VariableAddress target (0x2e);
    SceneTargetWeakPointer stored;
    stored.setAddress (target, false);
    // The exporter writes the text of the pointer, so the test does not depend on how an address
    // looks in a document.
    const auto targetText = zek::StateObjectExporter::objectToState (stored, 0, false)->toText();

    EXPECT_TRUE (loadText (*pipeline,
                           "{contentProcessors = {=> 'ContentMap {label = \"Front\"}}, "
                           "mappers = {=> 'ProcessorCompo {label = \"Left\"}}, "
                           "videoOutputDeviceWrappers = {1, 2}, "
                           "parameters = {defaultTextureResolution = {width = 64, height = 64}, defaultOutputResolution = 3, "
                           "defaultVideoProjectorResolution = 1, defaultLedScreenResolution = 2, defaultTargetForCompos = 0, "
                           "timeBase = {p = 25, q = 1}, defaultTargetInScenes = " + targetText + "}}",
                           reported)) << reported;

    ASSERT_EQ (pipeline->contentMaps.getNumElements(), 1);
    EXPECT_EQ (dynamic_cast<ContentMap*> (pipeline->contentMaps.getElement (0))->label.get(), "Front");
    ASSERT_EQ (pipeline->processors.getNumElements(), 1);
    EXPECT_EQ (dynamic_cast<ProcessorCompo*> (pipeline->processors.getElement (0))->label.get(), "Left");
    // A further old name of the same variable: the lookup has to give the address of processors
    // itself, not a copy or a second list.
    EXPECT_EQ (pipeline->findVariable ("compos"), &pipeline->processors);
    EXPECT_EQ (pipeline->parameters.timeBase.p.getValue(), 25);
    EXPECT_EQ (pipeline->parameters.defaultTarget.getAddress(), target);
    // A successful load is not enough here, since a dropped variable could still be reported; the
    // text must not mention it either.
    EXPECT_FALSE (reported.contains ("defaultTextureResolution")) << reported;
    EXPECT_FALSE (reported.contains ("videoOutputDeviceWrappers")) << reported;
}

// The older form stored outputs as a map from a device selector to a source element. Each entry
// becomes a VideoOutput: the key goes into outputDevice and the value into source, in the order of
// the map, and a void value gives a null source.
TEST_F (PalvoSDKPipelineTest, AnOlderOutputsMapGivesOneOutputPerEntryAndAFailedMapChangesNothing)
{
    auto pipeline = makePipeline();
    // An output that must be gone after the load, since otherwise three would be counted instead
    // of two. It is added before the counter is attached, so it does not add to the changes.
    pipeline->outputs.append (new VideoOutput(), false);
    PipelineTestChangeCounter changes;
    changes.attach (pipeline->outputs);
    juce::String reported;

    // The map replaces what the outputs held; each source keeps the address the map stored.
    const zek::VariableAddress address (0x1f);
    zek::WeakPointer<Element> stored;
    stored.setAddress (address, false);
    const auto addressText = zek::StateObjectExporter::objectToState (stored, 0, false)->toText();

    EXPECT_TRUE (loadText (*pipeline,
                           "{outputs = {{key = {deviceName = \"Main\"}, value = " + addressText + "}, "
                           "{key = {deviceName = \"Side\"}, value = void}}}",
                           reported)) << reported;

    ASSERT_EQ (pipeline->outputs.getNumElements(), 2);
    auto* main = dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0));
    auto* side = dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (1));
    EXPECT_EQ (main->outputDevice.deviceName.get(), "Main");
    EXPECT_EQ (main->source.getAddress(), address) << addressText;
    EXPECT_EQ (side->outputDevice.deviceName.get(), "Side");
    EXPECT_TRUE (side->source.isNull());
    EXPECT_EQ (changes.changes, 1) << "the whole map is one change";

    // A key that is no selector: the load fails and the outputs stay.
    EXPECT_FALSE (loadText (*pipeline, "{outputs = {{key = {deviceName = \"Other\"}}, {key = 5}}}", reported));
    // The first entry of the broken map is valid and only the second is not. That the outputs
    // still start with Main shows that the whole map is converted before the list is touched;
    // replacing entry by entry would have left Other here.
    ASSERT_EQ (pipeline->outputs.getNumElements(), 2);
    EXPECT_EQ (dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0))->outputDevice.deviceName.get(), "Main");

    // The current form loads as usual.
    EXPECT_TRUE (loadText (*pipeline, "{outputs = {=> 'VideoOutput {label = \"New\"}}}", reported)) << reported;
    // The two outputs from the map are replaced by the one in the text, so the current form
    // replaces the list as well and does not add to it.
    ASSERT_EQ (pipeline->outputs.getNumElements(), 1);
    EXPECT_EQ (dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0))->label.get(), "New");
}

TEST_F (PalvoSDKPipelineTest, TheParametersStartAtTheirDeclaredDefaults)
{
    // Built by the C++ constructor alone, without the class registry, which is compared with it at
    // the end of the test.
    PipelineParameters parameters;
    EXPECT_EQ (parameters.timeBase.p.getValue(), 50);
    EXPECT_EQ (parameters.timeBase.q.getValue(), 1);
    EXPECT_EQ (parameters.defaultContentQuality.gammaValue.getValue(), 1.0);
    EXPECT_EQ (parameters.defaultContentQuality.pixelType.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_EQ (parameters.defaultProcessorQuality.gammaValue.getValue(), 2.2);
    EXPECT_EQ (parameters.defaultProcessorQuality.pixelType.getValue(), graphics::PixelType::clamped8Bits);
    EXPECT_FALSE (parameters.defaultContentQuality.isAutomaticAvailable()) << "the pipeline's qualities are never automatic";

    // The class's defaults agree with the constructor's.
    std::unique_ptr<zek::Object> made (zek::findClass ("PipelineParameters")->createObject());
    // Compares an object made through its class with the one made by the constructor. A default
    // changed in just one of these two places fails here, even if the values checked above still
    // hold.
    EXPECT_TRUE (made->equals (parameters));
}

// A negative index means that the state does not hold the variable. The full export serves as the
// control: it proves that the trigger can be exported and that only the option leaves it out.
TEST_F (PalvoSDKPipelineTest, AnExportWithoutDefaultsLeavesTheManualTriggerOut)
{
    auto pipeline = makePipeline();
    // A count other than the initial one makes sure the trigger is left out for what it is and not
    // because it happens to be at its default. It is set silently, so nothing fires.
    pipeline->manualVideoOutputsCreation.setCount (3, zek::Notify::no);
    // Gives the lean export a value that is not a default and so has to stay in it.
    pipeline->label.set ("Main");

    auto full = zek::StateObjectExporter::objectToState (*pipeline, 0, false);
    EXPECT_GE (full->indexOfVariable ("manualVideoOutputsCreation"), 0);

    auto lean = zek::StateObjectExporter::objectToState (*pipeline, zek::ObjectExporter::omitDefaultValues, false);
    EXPECT_LT (lean->indexOfVariable ("manualVideoOutputsCreation"), 0);
    EXPECT_GE (lean->indexOfVariable ("label"), 0);
}

// Firing manualVideoOutputsCreation replaces the outputs by one for each video device recorded in
// the session. That happens only on the master, with automatic outputs disabled and on the
// rendering thread; each refused case below breaks exactly one of these conditions.
TEST_F (PalvoSDKPipelineTest, OnlyTheSessionsMasterMakesTheOutputsByHandAndOnlyWithoutAutomaticOutputs)
{
    auto* root = installDataRoot();
    auto* session = new Session();
    root->session.set (session, false);
    auto* master = test::appendSessionServer (*session, "stage", "10.0.0.2", 5190);
    auto* other = test::appendSessionServer (*session, "desk", "10.0.0.3", 5190);
    auto* spare = test::appendSessionServer (*session, "backup", "10.0.0.4", 5190);
    spare->spareOf.set (master, false);
    session->masterServer.set (master, false);

    // Right is recorded before Left, and stage stands before desk in the session. The expected
    // list has desk first and Left before Right, which shows that the outputs come sorted and not
    // in the order of the records.
    for (auto [server, name] : { std::pair { master, "Right" }, std::pair { master, "Left" }, std::pair { other, "Main" },
                                 std::pair { spare, "Right" } })
    {
        auto* record = new PalvoServerDeviceInformation();
        record->name.setValue (name);
        record->deviceClass.setClass (VideoOutputDevice::getStaticClass(), zek::Notify::no);
        server->devices.append (record, false);
    }

    auto* pipeline = make<Pipeline> ("Pipeline");
    pipeline->setParent (root);
    // A placeholder that lets the test tell both results apart: it stays after a refused trigger,
    // and it is gone after one that makes the outputs.
    pipeline->outputs.append (new VideoOutput(), false);

    auto describe = [pipeline]
    {
        juce::StringArray outputs;

        for (auto* each : pipeline->outputs.getElements())
            if (auto* output = dynamic_cast<VideoOutput*> (each))
                outputs.add (output->outputDevice.toString());

        return outputs;
    };

    const auto before = describe();

    zek::Service userInterface ("userinterface");
    ASSERT_TRUE (pipeline->preload());
    // Serves as a marker. A rebuild drops declarations it does not make itself, so the stage stays
    // observed exactly as long as no rebuild has run. It has to be declared after the preload, so
    // that nothing done there can remove it.
    pipeline->invalidator.declare (pipeline->stage);

    struct Case { const char* computer; bool manualOnly; zek::Service* elsewhere; bool makes; };
    const Case cases[] =
    {
        { "desk",  true,  nullptr,        false },  // not the master
        { "stage", false, nullptr,        false },  // automatic outputs enabled
        { "stage", true,  &userInterface, false },  // off the rendering thread: it arrives there by mirroring
        { "stage", true,  nullptr,        true },
    };

    // The cases run on the same pipeline, so the one that makes the outputs must come last: it
    // replaces the placeholder and removes the marker that the refused cases check.
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.computer) + (c.manualOnly ? " manual" : " automatic") + (c.elsewhere != nullptr ? " elsewhere" : ""));
        // The engine finds its place in the session by this name: with stage it is the master,
        // with desk the other server.
        engine->systemStats.computerName.setValue (c.computer);
        pipeline->parameters.disableAutomaticVideoOutput.setValue (c.manualOnly);

        {
            // The scope covers just the trigger, so the checks that follow run with the fixture's
            // service current again.
            const zek::Service::ScopedCurrent onThread (c.elsewhere != nullptr ? c.elsewhere : &service);
            pipeline->manualVideoOutputsCreation.trig();
        }

        if (c.makes)
        {
            // The spare's device is its master's: no output of its own.
            EXPECT_EQ (describe(), juce::StringArray ({ "desk:5190 - Main", "stage:5190 - Left", "stage:5190 - Right" }));
            EXPECT_FALSE (pipeline->invalidator.isObserving (pipeline->stage)) << "the outputs were made, then the pipeline rebuilt";
        }
        else
        {
            EXPECT_EQ (describe(), before);
            EXPECT_TRUE (pipeline->invalidator.isObserving (pipeline->stage));
        }
    }

    // The mirror of a trigger fired elsewhere fires it here, where it makes the outputs.
    pipeline->outputs.clear (true);
    // Plays the pipeline of another thread, and is needed only to produce the state of a fired
    // trigger.
    auto* remote = make<Pipeline> ("Pipeline");

    {
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        // Takes over the local count silently before firing, so the state exported below is ahead
        // of the local trigger by this one firing and nothing else.
        remote->manualVideoOutputsCreation.setCount (pipeline->manualVideoOutputsCreation.getCount(), zek::Notify::no);
        remote->manualVideoOutputsCreation.trig();
    }

    // The state is exported while the remote pipeline exists and is used after its deletion, so it
    // must not refer back to it.
    const auto mirrored = zek::StateObjectExporter::objectToState (remote->manualVideoOutputsCreation, 0, false);
    delete remote;
    juce::String reported;
    zek::ToStringExecutionContext context (reported);
    zek::ObjectImporter importer (context, mirrored, false);
    ASSERT_TRUE (importer.importObject (pipeline->manualVideoOutputsCreation)) << reported;
    // The outputs were cleared before, so all three were made by the import. The engine still has
    // the settings of the last case: master, and automatic outputs disabled.
    EXPECT_EQ (describe().size(), 3);

    // This pipeline is held by a plain pointer; it leaves its parent first and is then deleted.
    pipeline->setParent (nullptr);
    delete pipeline;
}

// The search starts at the object itself and goes up through its parents. A project answers with
// the pipeline it holds, even though that pipeline is not above the object that asked.
TEST_F (PalvoSDKPipelineTest, AnObjectFindsThePipelineAboveItOrThatOfItsProject)
{
    auto pipeline = makePipeline();
    zek::Object inside;
    // The stage is a member of the pipeline, so the search has to pass through it and climb more
    // than one level.
    inside.setParent (&pipeline->stage);
    EXPECT_EQ (findPipeline (*pipeline), pipeline.get());
    EXPECT_EQ (findPipeline (inside), pipeline.get());

    std::unique_ptr<Project> project (make<Project> ("Project"));
    zek::Object inScene;
    inScene.setParent (project.get());
    // Going up from this object leads to the project and never to a pipeline; the result is the
    // project's member.
    EXPECT_EQ (findPipeline (inScene), &project->pipeline);
    EXPECT_EQ (findPipeline (*project), &project->pipeline);

    zek::Object loose;
    // With no parent, the search ends without a result and gives null, whatever the second
    // argument.
    EXPECT_EQ (findPipeline (loose), nullptr);
    EXPECT_EQ (findPipeline (loose, true), nullptr);

    // Both objects are locals that were only linked below their parents, so the links are cut
    // before anything is destroyed.
    inside.setParent (nullptr);
    inScene.setParent (nullptr);
}


TEST_F (PalvoSDKPipelineTest, TheClassesCarryTheAttributesAndHolderTypesOfTheirTables)
{
    auto* pipelineClass = zek::findClass ("Pipeline");
    auto* parametersClass = zek::findClass ("PipelineParameters");
    ASSERT_NE (pipelineClass, nullptr);
    ASSERT_NE (parametersClass, nullptr);

    // Each attribute is read with the default opposite to the value the table gives.
    struct Case { zek::Class* cls; const char* variable; const char* attribute; bool value; };
    const Case cases[] =
    {
        { pipelineClass,   nullptr,                   "enableCopyPaste",      false },
        { pipelineClass,   nullptr,                   "canHavePresets",       false },
        { pipelineClass,   "parameters",              "displayInElementTree", true },
        { pipelineClass,   "stage",                   "displayInElementTree", true },
        { pipelineClass,   "pipelineDirty",           "displayInParameters",  false },
        { parametersClass, nullptr,                   "canHavePresets",       false },
        { parametersClass, "defaultContentQuality",   "canBeAutomatic",       false },
        { parametersClass, "defaultProcessorQuality", "canBeAutomatic",       false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.cls->getName() + " " + (c.variable != nullptr ? c.variable : "") + " " + c.attribute);
        const auto* declaration = c.variable != nullptr ? c.cls->getVariableDeclaration (c.variable) : nullptr;

        if (c.variable != nullptr)
            ASSERT_NE (declaration, nullptr);

        // The opposite default makes an undeclared attribute fail: enableCopyPaste should be false
        // and is read with true as the default, so it gives true if the class does not set it.
        EXPECT_EQ (c.cls->getBooleanAttribute (declaration, c.attribute, ! c.value), c.value);
    }

    // The holders the pipeline uses are made by name from their template and the class they hold.
    for (auto* holder : { "OwnedVector(Channel)", "OwnedVector(Mapping)", "OwnedVector(ContentMap)", "OwnedVector(ProcessorCompo)",
                          "OwnedVector(VideoOutput)", "Selection(ContentArea)", "Selection(ProcessorCompo)", "WeakPointer(Channel3d)" })
    {
        auto* cls = zek::findClass (holder);
        ASSERT_NE (cls, nullptr) << holder;
        std::unique_ptr<zek::Object> made (cls->createObject());
        ASSERT_NE (made, nullptr) << holder;
        // The name of a made holder has to be the full one it was asked for by, including the
        // class in the parentheses, as this is how its class is found again.
        EXPECT_EQ (made->getClassName(), holder);
    }

    // The class pointers are compared, so the declaration and the lookup by name must lead to one
    // and the same class object.
    EXPECT_EQ (parametersClass->getVariableDeclaration ("default3dChannel")->getDeclaredClass(), zek::findClass ("WeakPointer(Channel3d)"));

    // The flags the pipeline keeps are not the user's to edit.
    for (auto* name : { "ContentArea", "Mapping", "Channel" })
    {
        // Read-only concerns editing: the pipeline's own code goes on setting these flags when the
        // default target changes.
        auto* declaration = zek::findClass (name)->getVariableDeclaration ("isDefaultTarget");
        ASSERT_NE (declaration, nullptr) << name;
        EXPECT_TRUE (declaration->isReadOnly()) << name;
        EXPECT_TRUE (zek::findClass (name)->getBooleanAttribute (declaration, "advanced", false)) << name;
    }
}

// The view is attached to the pipeline, while the change happens in the device selector of an
// output in its list, so the notification has to travel up through every level between them.
TEST_F (PalvoSDKPipelineTest, AChangeInsideAnOutputIsAChangeOfThePipeline)
{
    auto pipeline = makePipeline();
    auto* output = make<VideoOutput> ("VideoOutput");
    pipeline->outputs.append (output, false);
    PipelineTestChangeCounter changes;
    changes.attach (*pipeline);

    output->outputDevice.deviceName.set ("Main");
    // Asks for at least one notification and not for an exact number, as the test is only about
    // the change arriving at all.
    EXPECT_GT (changes.changes, 0);
}

/** A virtual screen: no kind of mapping exists, the pipeline holds whatever derives from it. */
class PipelineTestScreen : public Mapping {};

TEST_F (PalvoSDKPipelineTest, TheDefaultTargetIsTheOnlyAreaOrScreenMarkedAndOnlyChangedFlagsNotify)
{
    auto pipeline = makePipeline();
    // addContentMap returns the root area of the new map, not the map, so areas can be appended to
    // it directly and its own flag can be tested.
    auto* front = pipeline->addContentMap (64, 32);
    auto* back = pipeline->addContentMap (16, 16);
    ASSERT_NE (front, nullptr);
    ASSERT_NE (back, nullptr);

    // The areas are nested, inner in left and left in front, so the update of the flags has to
    // descend through the whole tree of a map and not just visit the root areas.
    auto* left = new ContentArea();
    auto* inner = new ContentArea();
    front->areas.append (left, true);
    left->areas.append (inner, true);
    auto* screen = new PipelineTestScreen();
    pipeline->virtualScreens.append (screen, true);

    const std::vector<std::pair<const char*, zek::Boolean*>> flags =
        { { "front", &front->isDefaultTarget }, { "left", &left->isDefaultTarget }, { "inner", &inner->isDefaultTarget },
          { "back", &back->isDefaultTarget }, { "screen", &screen->isDefaultTarget } };

    PipelineTestChangeCounter backChanges;
    backChanges.attach (back->isDefaultTarget);

    // Each target directly replaces the one before, with no reset in between, so every pass checks
    // both that the new flag is set and that the old one is cleared. The null at the end has to
    // clear them all.
    for (auto* target : std::initializer_list<Element*> { inner, back, screen, front, nullptr })
    {
        pipeline->parameters.defaultTarget.set (target, true);

        // A flag is a member of the element it marks, so its parent is that element, and it must
        // be true exactly if this is the target. With null as the target no parent matches.
        for (auto& [name, flag] : flags)
            EXPECT_EQ (flag->getValue(), flag->getParent() == target) << name << " with target " << (target != nullptr ? target->getName() : "none");
    }

    // Traced through the loop: inner leaves the flag false, back sets it, screen clears it, and
    // front and null leave it false again. That makes two notifications in five updates.
    EXPECT_EQ (backChanges.changes, 2) << "set once and cleared once: the other updates left it as it was";
}

TEST_F (PalvoSDKPipelineTest, AnAddedContentMapHasThePixelSizeAndTheCanvasesComeMapByMapThenScreens)
{
    auto pipeline = makePipeline();
    PipelineTestChangeCounter changes;
    changes.attach (pipeline->contentMaps);

    auto* first = pipeline->addContentMap (1920, 1080);
    ASSERT_NE (first, nullptr);
    // The size is set as part of adding the map, yet the list reports a single change.
    EXPECT_EQ (changes.changes, 1);
    ASSERT_EQ (pipeline->contentMaps.getNumElements(), 1);
    auto* map = dynamic_cast<ContentMap*> (pipeline->contentMaps.getElement (0));
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (first, &map->rootArea);
    EXPECT_EQ (first->getParent(), map);
    EXPECT_EQ (map->rasterizer.resolution.width.getValue(), 1920);
    EXPECT_EQ (map->rasterizer.resolution.height.getValue(), 1080);
    EXPECT_EQ (first->getResolution(), glm::vec2 (1920.0f, 1080.0f));

    auto* second = pipeline->addContentMap (8, 8);
    // Makes a tree in which a holds aa, and b follows a. The expected order first, a, aa, b shows
    // that an area comes before its children and that a branch is finished before the next one
    // starts.
    auto* a = new ContentArea();
    auto* aa = new ContentArea();
    auto* b = new ContentArea();
    first->areas.append (a, true);
    a->areas.append (aa, true);
    first->areas.append (b, true);
    auto* screen = new PipelineTestScreen();
    pipeline->virtualScreens.append (screen, true);

    // The null in front is not a canvas but a mark: it must still be the first entry afterwards,
    // which shows that collecting does not clear the list.
    std::vector<Canvas*> canvases { nullptr };
    pipeline->collectCanvases (canvases);
    const std::vector<Canvas*> expected { nullptr, first, a, aa, b, second };
    EXPECT_EQ (canvases, expected) << "appended after what the list held; a screen that is no canvas gives none";
}

TEST_F (PalvoSDKPipelineTest, AnAddedContentMapIsAttachedToThePipelinesSpace)
{
    auto* root = installDataRoot();
    auto* pipeline = make<Pipeline> ("Pipeline");
    pipeline->setParent (root);
    // The pipeline has to be in the data space before the map is added, because the new objects
    // take the space over from it at that moment.
    pipeline->attach (&service.dataSpace, Pipeline::getStaticClass(), root);

    auto* area = pipeline->addContentMap (32, 32);
    ASSERT_NE (area, nullptr);
    // Checked on the root area and not on the map, so the attachment has to have reached the map's
    // members too.
    EXPECT_EQ (area->getSpace(), &service.dataSpace);
    EXPECT_EQ (area->getClass(), ContentArea::getStaticClass());

    pipeline->setParent (nullptr);
    delete pipeline;
}

// findLocalSessionServer first looks for the session's entry that matches this machine and then
// follows spareOf until it reaches a server that is no spare. That last server is the answer,
// since a spare acts for the one it replaces.
TEST_F (PalvoSDKPipelineTest, TheLocalSessionServerIsTheOneThisMachineStandsForAlongItsSpares)
{
    auto* root = installDataRoot();
    auto* session = new Session();
    root->session.set (session, false);
    auto* pipeline = make<Pipeline> ("Pipeline");
    pipeline->setParent (root);

    EXPECT_EQ (pipeline->findLocalSessionServer(), nullptr) << "no server stands for this machine";

    // This machine: an empty host and port 1.
    auto* local = test::appendSessionServer (*session, "here", "", 1);
    auto* stage = test::appendSessionServer (*session, "stage", "10.0.0.2", 5190);
    auto* desk = test::appendSessionServer (*session, "desk", "10.0.0.3", 5190);

    struct Case { const char* what; SessionServer* localSpareOf; SessionServer* stageSpareOf; bool runServer; SessionServer* expected; };
    // In the third case the search goes from local to stage and on to desk, which is no spare. In
    // the fourth it goes from local to stage and back to local, so it never reaches a primary; it
    // has to notice this, end and give null.
    const Case cases[] =
    {
        { "a primary",             nullptr, nullptr, true,  local },
        { "a spare",               stage,   nullptr, true,  stage },
        { "a spare of a spare",    stage,   desk,    true,  desk },
        { "a cycle of spares",     stage,   local,   true,  nullptr },
        { "no engine server",      nullptr, nullptr, false, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set silently: a loaded session is not checked for cycles.
        local->spareOf.set (c.localSpareOf, false);
        // Both links are written in every case, null included, so no link of an earlier case
        // survives into the next.
        stage->spareOf.set (c.stageSpareOf, false);
        // Without an engine server the machine stands for no entry, even though local would match
        // as it does in the first case.
        engine->configuration.network.runServer.setValue (c.runServer);
        EXPECT_EQ (pipeline->findLocalSessionServer(), c.expected);
    }

    pipeline->setParent (nullptr);
    delete pipeline;
}

/** A video output device of the engine that shows nothing. */
class PipelineTestDevice : public VideoOutputDevice
{
public:
    void sendFrame (GraphicsRenderer&, Texture&) override {}
};

// The search has two steps: an output whose selector means the device on this machine, and
// otherwise one that names the session server this machine stands for together with the device's
// configured name.
TEST_F (PalvoSDKPipelineTest, AnEngineDeviceFindsTheOutputSelectingItOrTheOutputOfTheServerThisMachineStandsFor)
{
    auto* device = new PipelineTestDevice();
    device->setClass (VideoOutputDevice::getStaticClass());
    // The configuration below gets a separate identifier with the same two strings. They match by
    // value, and this is what gives the device the name Main that the outputs select it by.
    device->identifier.set (new StringDeviceIdentifier ("Pipeline Test", "screen"), false);
    engine->devices.append (device, false);
    auto* configuration = new VideoOutputDeviceConfiguration();
    configuration->name.set ("Main");
    configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Pipeline Test", "screen"), false);
    engine->configuration.additionalVideoOutputs.append (configuration, true);

    auto* root = installDataRoot();
    auto* session = new Session();
    root->session.set (session, false);
    auto* local = test::appendSessionServer (*session, "here", "", 1);
    auto* stage = test::appendSessionServer (*session, "stage", "10.0.0.2", 5190);
    // Makes this machine stand for stage, so outputs are looked up under stage and port 5190
    // instead of under its own entry.
    local->spareOf.set (stage, false);

    auto* pipeline = make<Pipeline> ("Pipeline");
    pipeline->setParent (root);

    // The list owns the output; the returned pointer serves only for comparing with the result.
    auto addOutput = [pipeline] (const juce::String& host, int port, const juce::String& name)
    {
        auto* output = new VideoOutput();
        output->outputDevice.machine.hostName.setValue (host);
        output->outputDevice.machine.port.setValue (port);
        output->outputDevice.deviceName.set (name);
        pipeline->outputs.append (output, false);
        return output;
    };

    // The first two outputs are near misses: this one has the right server but another device
    // name, and the next has the right name but port 1 instead of 5190. Only the third matches in
    // host, port and name.
    addOutput ("stage", 5190, "Side");
    addOutput ("stage", 1, "Main");
    auto* standIn = addOutput ("stage", 5190, "Main");
    EXPECT_EQ (pipeline->findVideoOutputForDevice (*device), standIn) << "a spare drives the outputs of the server it replaces";

    // Without its server this machine stands for no entry of the session, so the output of stage
    // no longer matches although it is still in the list.
    engine->configuration.network.runServer.setValue (false);
    EXPECT_EQ (pipeline->findVideoOutputForDevice (*device), nullptr);

    // An output that selects the device itself comes first, server or not.
    auto* selecting = addOutput ("", 1, "Main");
    // An empty host with port 1 means this machine, so the output selects the device directly and
    // needs no session server.
    EXPECT_EQ (pipeline->findVideoOutputForDevice (*device), selecting);
    engine->configuration.network.runServer.setValue (true);
    // Now both outputs match. The direct one wins although it was appended last, so the order in
    // the list does not decide.
    EXPECT_EQ (pipeline->findVideoOutputForDevice (*device), selecting);

    pipeline->setParent (nullptr);
    delete pipeline;
}

} // namespace
} // namespace palvo
