// The pipeline's model: the time-base check of its parameters, the invalidator that makes it rebuild,
// the default-target flags, older documents, the export without the manual trigger, the outputs
// made by hand on the session's master, and where an object finds its pipeline.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/View.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** Counts the changes of the objects it observes. */
class PipelineTestChangeCounter : public zek::View
{
public:
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
    int changes = 0;
};

class PalvoSDKPipelineTest : public elementtest::ElementTest
{
protected:
    std::unique_ptr<Pipeline> makePipeline()
    {
        std::unique_ptr<Pipeline> pipeline (make<Pipeline> ("Pipeline"));
        EXPECT_NE (pipeline, nullptr);
        return pipeline;
    }

    /** Loads text into object and answers whether the load succeeded; what it reported goes to reported. */
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "PipelineTests");
        zek::ObjectImporter importer (context, state, false);
        return importer.importObject (object);
    }
};

TEST_F (PalvoSDKPipelineTest, TheParametersWarnWhileTheTimeBaseDiffersFromTheEnginesRateOrItsExternalClock)
{
    const juce::String hint = "\nPlease configure engine in the preferences(F11)";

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

    Pipeline pipeline;
    pipeline.setParent (engine);
    auto& general = engine->configuration.general;

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.project) + " in " + juce::String (c.requested) + " clock " + juce::String (c.externalP));
        pipeline.parameters.timeBase.p.setValue (c.project);
        general.requestedFrameRate.p.setValue (c.requested);
        general.requestedFrameRate.q.setValue (1);
        general.renderingClockAdvancedParameters.externalClockTimeBase.p.setValue (c.externalP);
        general.renderingClockAdvancedParameters.externalClockTimeBase.q.setValue (1);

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

TEST_F (PalvoSDKPipelineTest, ADeclaredChangeFiresTheRebuildOnceUntilDeliveredAndOnlyAfterPreload)
{
    auto pipeline = makePipeline();
    PipelineTestChangeCounter deliveries;
    deliveries.attach (pipeline->pipelineDirty);
    pipeline->invalidator.declare (pipeline->channels);

    pipeline->channels.append (new Channel3d(), true);
    EXPECT_FALSE (pipeline->pipelineDirty.isPending()) << "not preloaded yet";

    ASSERT_TRUE (pipeline->preload());
    pipeline->virtualScreens.clear (true);
    EXPECT_FALSE (pipeline->pipelineDirty.isPending()) << "not read by the last build";

    pipeline->channels.append (new Channel3d(), true);
    pipeline->channels.removeLast (true);
    EXPECT_TRUE (pipeline->pipelineDirty.isPending());

    pipeline->pipelineDirty.perform (zek::Notify::yes);
    pipeline->pipelineDirty.perform (zek::Notify::yes);
    EXPECT_EQ (deliveries.changes, 1) << "two changes before the delivery make one rebuild";

    pipeline->channels.removeLast (true);
    EXPECT_TRUE (pipeline->pipelineDirty.isPending()) << "after the delivery a change fires again";

    // What the last build no longer reads fires nothing.
    pipeline->pipelineDirty.perform (zek::Notify::yes);
    pipeline->invalidator.clearDependencies();
    pipeline->channels.append (new Channel3d(), true);
    EXPECT_FALSE (pipeline->pipelineDirty.isPending());
}

TEST_F (PalvoSDKPipelineTest, TheDefault3dChannelIsTheOnlyChannelMarkedDefaultTarget)
{
    auto pipeline = makePipeline();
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

    pipeline->parameters.default3dChannel.set (nullptr, true);
    EXPECT_FALSE (first->isDefaultTarget.getValue());

    // Off the rendering service's thread the flags wait.
    {
        zek::Service userInterface ("userinterface");
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        pipeline->parameters.default3dChannel.set (second, true);
        EXPECT_FALSE (second->isDefaultTarget.getValue());
    }

    pipeline->updateDefaultTargetFlags();
    EXPECT_TRUE (second->isDefaultTarget.getValue());
}

TEST_F (PalvoSDKPipelineTest, OlderDocumentsLoadIntoTheCurrentVariables)
{
    auto pipeline = makePipeline();
    juce::String reported;

    EXPECT_TRUE (loadText (*pipeline,
                           "{contentProcessors = {=> 'ContentMap {label = \"Front\"}}, "
                           "mappers = {=> 'ProcessorCompo {label = \"Left\"}}, "
                           "videoOutputDeviceWrappers = {1, 2}, "
                           "parameters = {defaultTextureResolution = {width = 64, height = 64}, defaultOutputResolution = 3, "
                           "defaultVideoProjectorResolution = 1, defaultLedScreenResolution = 2, defaultTargetForCompos = 0, "
                           "timeBase = {p = 25, q = 1}}}",
                           reported)) << reported;

    ASSERT_EQ (pipeline->contentMaps.getNumElements(), 1);
    EXPECT_EQ (dynamic_cast<ContentMap*> (pipeline->contentMaps.getElement (0))->label.get(), "Front");
    ASSERT_EQ (pipeline->processors.getNumElements(), 1);
    EXPECT_EQ (dynamic_cast<ProcessorCompo*> (pipeline->processors.getElement (0))->label.get(), "Left");
    EXPECT_EQ (pipeline->findVariable ("compos"), &pipeline->processors);
    EXPECT_EQ (pipeline->parameters.timeBase.p.getValue(), 25);
    EXPECT_FALSE (reported.contains ("defaultTextureResolution")) << reported;
    EXPECT_FALSE (reported.contains ("videoOutputDeviceWrappers")) << reported;
}

TEST_F (PalvoSDKPipelineTest, AnOlderOutputsMapGivesOneOutputPerEntryAndAFailedMapChangesNothing)
{
    auto pipeline = makePipeline();
    pipeline->outputs.append (new VideoOutput(), false);
    PipelineTestChangeCounter changes;
    changes.attach (pipeline->outputs);
    juce::String reported;

    // The map replaces what the outputs held.
    EXPECT_TRUE (loadText (*pipeline,
                           "{outputs = {{key = {deviceName = \"Main\"}, value = void}, {key = {deviceName = \"Side\"}, value = void}}}",
                           reported)) << reported;

    ASSERT_EQ (pipeline->outputs.getNumElements(), 2);
    EXPECT_EQ (dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0))->outputDevice.deviceName.get(), "Main");
    EXPECT_EQ (dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (1))->outputDevice.deviceName.get(), "Side");
    EXPECT_EQ (changes.changes, 1) << "the whole map is one change";

    // A key that is no selector: the load fails and the outputs stay.
    EXPECT_FALSE (loadText (*pipeline, "{outputs = {{key = {deviceName = \"Other\"}}, {key = 5}}}", reported));
    ASSERT_EQ (pipeline->outputs.getNumElements(), 2);
    EXPECT_EQ (dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0))->outputDevice.deviceName.get(), "Main");

    // The current form loads as usual.
    EXPECT_TRUE (loadText (*pipeline, "{outputs = {=> 'VideoOutput {label = \"New\"}}}", reported)) << reported;
    ASSERT_EQ (pipeline->outputs.getNumElements(), 1);
    EXPECT_EQ (dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0))->label.get(), "New");
}

TEST_F (PalvoSDKPipelineTest, TheParametersStartAtTheirDeclaredDefaults)
{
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
    EXPECT_TRUE (made->equals (parameters));
}

TEST_F (PalvoSDKPipelineTest, AnExportWithoutDefaultsLeavesTheManualTriggerOut)
{
    auto pipeline = makePipeline();
    pipeline->manualVideoOutputsCreation.setCount (3, zek::Notify::no);
    pipeline->label.set ("Main");

    auto full = zek::StateObjectExporter::objectToState (*pipeline, 0, false);
    EXPECT_GE (full->indexOfVariable ("manualVideoOutputsCreation"), 0);

    auto lean = zek::StateObjectExporter::objectToState (*pipeline, zek::ObjectExporter::omitDefaultValues, false);
    EXPECT_LT (lean->indexOfVariable ("manualVideoOutputsCreation"), 0);
    EXPECT_GE (lean->indexOfVariable ("label"), 0);
}

TEST_F (PalvoSDKPipelineTest, OnlyTheSessionsMasterMakesTheOutputsByHandAndOnlyWithoutAutomaticOutputs)
{
    auto* root = new DataRootDirectory();
    service.dataSpace.setRootObject (root, true);
    auto* session = new Session();
    root->session.set (session, false);
    auto* master = test::appendSessionServer (*session, "stage", "10.0.0.2", 5190);
    auto* other = test::appendSessionServer (*session, "desk", "10.0.0.3", 5190);
    session->masterServer.set (master, false);

    for (auto [server, name] : { std::pair { master, "Right" }, std::pair { master, "Left" }, std::pair { other, "Main" } })
    {
        auto* record = new PalvoServerDeviceInformation();
        record->name.setValue (name);
        record->deviceClass.setClass (VideoOutputDevice::getStaticClass(), zek::Notify::no);
        server->devices.append (record, false);
    }

    auto* pipeline = make<Pipeline> ("Pipeline");
    pipeline->setParent (root);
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

    struct Case { const char* computer; bool manualOnly; bool makes; };
    const Case cases[] =
    {
        { "desk",  true,  false },  // not the master
        { "stage", false, false },  // automatic outputs enabled
        { "stage", true,  true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.computer) + (c.manualOnly ? " manual" : " automatic"));
        engine->systemStats.computerName.setValue (c.computer);
        pipeline->parameters.disableAutomaticVideoOutput.setValue (c.manualOnly);
        pipeline->manualVideoOutputsCreation.trig();

        if (c.makes)
            EXPECT_EQ (describe(), juce::StringArray ({ "desk:5190 - Main", "stage:5190 - Left", "stage:5190 - Right" }));
        else
            EXPECT_EQ (describe(), before);
    }

    pipeline->setParent (nullptr);
    delete pipeline;
}

TEST_F (PalvoSDKPipelineTest, AnObjectFindsThePipelineAboveItOrThatOfItsProject)
{
    auto pipeline = makePipeline();
    zek::Object inside;
    inside.setParent (&pipeline->stage);
    EXPECT_EQ (findPipeline (*pipeline), pipeline.get());
    EXPECT_EQ (findPipeline (inside), pipeline.get());

    std::unique_ptr<Project> project (make<Project> ("Project"));
    zek::Object inScene;
    inScene.setParent (project.get());
    EXPECT_EQ (findPipeline (inScene), &project->pipeline);
    EXPECT_EQ (findPipeline (*project), &project->pipeline);

    zek::Object loose;
    EXPECT_EQ (findPipeline (loose), nullptr);
    EXPECT_EQ (findPipeline (loose, true), nullptr);

    inside.setParent (nullptr);
    inScene.setParent (nullptr);
}

} // namespace
} // namespace palvo
