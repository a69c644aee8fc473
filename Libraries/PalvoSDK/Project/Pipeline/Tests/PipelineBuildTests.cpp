// The pipeline's build: automatic outputs, the variables it declares, the processors of the stage,
// the connections into a compo and what a machine of a session renders.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** Stands for the extension layer that shows a 3D channel in a compo. */
class PipelineBuildTestChannelLayer : public Layer
{
public:
    PipelineBuildTestChannelLayer()                 { channel.setParent (this); }
    zek::WeakPointer<Channel> channel;

    // Leaves both flags as the caller set them, so this layer claims no kind of content.
    void collectContentKinds (bool&, bool&) override {}
};

// Describes the layer with its `channel` variable. The fixture registers it under the extension's
// class name, by which the pipeline's build recognises a channel layer.
class PipelineBuildTestChannelLayerClass : public zek::CppClassOf<PipelineBuildTestChannelLayer, PipelineBuildTestChannelLayerClass>
{
public:
    PipelineBuildTestChannelLayerClass()
        : CppClassOf ({ "Layer", false, {}, { ZEK_VARIABLE (PipelineBuildTestChannelLayer, channel, "WeakPointer(Channel)", false) } }) {}
};

/** A virtual screen, as a plug-in makes them: a scene target feeding the maps it is told. */
class PipelineBuildTestScreen : public Mapping,
                                public SceneTarget
{
public:
    // Size, resolution and gamma are mere fillers for the interface; the build tests look at which
    // maps the screen feeds.
    glm::vec2 getSize() const override                              { return { 1.0f, 1.0f }; }
    glm::vec2 getResolution() const override                        { return { 16.0f, 16.0f }; }
    zek::Object& asObject() override                                { return *this; }
    juce::String getFullName() const override                       { return getName(); }
    double getRenderingGamma() const override                       { return 2.2; }
    // The set holds non-const pointers, so the const is cast away for the lookup. Just the address
    // is compared; the element is not changed.
    bool isRenderedBy (const Element& root) const override          { return fed.count (const_cast<Element*> (&root)) > 0; }
    // Adds to the caller's set without clearing it, so that the roots of several targets can be
    // gathered in one set.
    void collectRenderRoots (std::set<Element*>& roots) override    { roots.insert (fed.begin(), fed.end()); }
    bool render (GraphicsRenderer&, PipelineRenderer*, Element&, TextureRenderer&, const TextureGenerationResult&, double) override { return false; }

    // Borrowed pointers: the maps belong to the pipeline. A test fills the set before the build
    // that should see the links.
    std::set<Element*> fed;
};

/** Collects the information lines reported. */
class PipelineBuildTestInformation : public zek::ExecutionContextView
{
public:
    explicit PipelineBuildTestInformation (juce::StringArray& target) : lines (target) {}
    void information (const juce::String& text) override    { lines.add (text); }
    juce::StringArray& lines;
};

/** A video output device of the engine that shows nothing. */
class PipelineBuildTestDevice : public VideoOutputDevice
{
public:
    void sendFrame (GraphicsRenderer&, Texture&) override {}
};

class PalvoSDKPipelineBuildTest : public elementtest::ElementTest
{
protected:
    // Sets the pipeline below a data root that the service's data space holds, so that it can
    // reach the session placed in that root. The view is added first, so information lines from
    // the setup would be collected too.
    PalvoSDKPipelineBuildTest()
    {
        service.getExecutionContext().addView (std::make_unique<PipelineBuildTestInformation> (information));
        root = new DataRootDirectory();
        service.dataSpace.setRootObject (root, true);
        pipeline = make<Pipeline> ("Pipeline");
        pipeline->setParent (root);
    }

    // The pipeline was given a parent but was put into no list, so the fixture unlinks and deletes
    // it by itself. This runs before the base class destructor, while service and engine still
    // exist.
    ~PalvoSDKPipelineBuildTest() override
    {
        pipeline->setParent (nullptr);
        delete pipeline;
    }

    // Adds a configuration with a name alone. Without a device identifier it is enough to have an
    // output made, but it stands for no real device.
    void configureOutput (const juce::String& name)
    {
        auto* configuration = new VideoOutputDeviceConfiguration();
        configuration->name.set (name);
        engine->configuration.additionalVideoOutputs.append (configuration, true);
    }

    void removeConfiguredOutput (const juce::String& name)
    {
        auto& list = engine->configuration.additionalVideoOutputs;

        // After a removal the next element moves into slot i, so i steps back to look at that slot
        // again. Without this, the second of two neighbours with the same name would be skipped.
        for (int i = 0; i < list.getNumElements(); ++i)
            if (list.getTypedElement (i)->name.get() == name)
                list.removeAt (i--, true);
    }

    /** The device texts of the outputs, in order, joined by "|". */
    juce::String describeOutputs() const
    {
        juce::StringArray texts;

        for (auto* each : pipeline->outputs.getElements())
            texts.add (dynamic_cast<VideoOutput*> (each)->outputDevice.toString());

        return texts.joinIntoString ("|");
    }

    // `addContentMap` returns a part of the new map, so the map itself is reached as that part's
    // parent.
    ContentMap* addMap()
    {
        return dynamic_cast<ContentMap*> (pipeline->addContentMap (64, 64)->getParent());
    }

    // Tells whether the build declared the variable and whether changing it asks for a new build.
    // Both are needed: a pending rebuild alone could come from another variable that the change
    // touched.
    bool firesAfterRebuild (zek::Object& variable, const std::function<void()>& change)
    {
        pipeline->rebuild();
        // Uses up the request that the setup left pending, so that a pending one afterwards can
        // come from `change` alone.
        pipeline->pipelineDirty.perform (zek::Notify::no);
        // Looked up before the change, so the answer describes what the last build declared.
        const auto observed = pipeline->invalidator.getObservedObjects().count (&variable) > 0;
        change();
        return observed && pipeline->pipelineDirty.isPending();
    }

    // Keeps the layer class registered for as long as the fixture lives. The destructor's body
    // deletes the pipeline with its layers before this member goes.
    const enginetest::ScopedTestClasses buildClasses { "PipelineBuildTests",
        { zek::registerClass<PipelineBuildTestChannelLayerClass> (pluginClassNames::pull3dChannelLayer) } };

    juce::StringArray information;
    DataRootDirectory* root = nullptr;
    Pipeline* pipeline = nullptr;
};

TEST_F (PalvoSDKPipelineBuildTest, OutputsAreMadeForTheConfiguredDevicesOnlyOnceThereIsSomethingToShowSortedAndReported)
{
    // Added in the order Right, Left, so that sorted outputs can be told from outputs in the order
    // of configuration.
    configureOutput ("Right");
    configureOutput ("Left");

    pipeline->rebuild();
    EXPECT_EQ (pipeline->outputs.getNumElements(), 0) << "an empty pipeline makes no outputs";
    EXPECT_TRUE (information.isEmpty());

    addMap();
    pipeline->rebuild();
    EXPECT_EQ (describeOutputs(), "Left|Right") << "sorted by device text";
    // The messages follow the order of creation, Right before Left, while the finished list is
    // sorted. Both are expected to carry the number 1.
    EXPECT_EQ (information.joinIntoString ("|"), juce::StringArray ({ "Pipeline: Auto-create output 1 - Right", "Pipeline: Auto-create output 1 - Left" }).joinIntoString ("|"));

    information.clear();
    pipeline->rebuild();
    EXPECT_EQ (pipeline->outputs.getNumElements(), 2) << "a second build finds them";
    EXPECT_TRUE (information.isEmpty());
}

TEST_F (PalvoSDKPipelineBuildTest, AGoneDeviceLosesItsUnconnectedOutputButKeepsAConnectedOneAndManualModeOrAnotherThreadChangesNothing)
{
    auto* map = addMap();
    configureOutput ("A");
    configureOutput ("B");
    configureOutput ("C");
    pipeline->rebuild();
    ASSERT_EQ (describeOutputs(), "A|B|C");
    // Element 1 of the sorted A, B, C is B. It alone gets a source, which is what protects it when
    // its device goes.
    dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (1))->source.set (&map->rasterizer, true);
    information.clear();

    // Off the rendering service's thread (a view asking for the graph), and with automatic
    // outputs disabled, the outputs stay as they are.
    removeConfiguredOutput ("A");
    removeConfiguredOutput ("B");
    configureOutput ("D");
    {
        zek::Service userInterface ("userinterface");
        // Makes another service current for this block, which stands in for a call from a view's
        // thread. The build can still describe the graph then, but must leave the outputs alone.
        const zek::Service::ScopedCurrent elsewhere (&userInterface);
        zek::IgnoreVariableDependenciesDeclarator ignore;
        // Node and connection lists are optional; with null for both, just the work on the
        // pipeline itself remains.
        pipeline->build (ignore, nullptr, nullptr);
    }
    EXPECT_EQ (describeOutputs(), "A|B|C") << "another thread";

    pipeline->parameters.disableAutomaticVideoOutput.setValue (true);
    pipeline->rebuild();
    EXPECT_EQ (describeOutputs(), "A|B|C") << "automatic outputs disabled";
    EXPECT_TRUE (information.isEmpty());

    pipeline->parameters.disableAutomaticVideoOutput.setValue (false);
    pipeline->rebuild();
    // A had neither device nor source and goes, B has lost its device but is connected and stays,
    // C is unchanged, and D is new.
    EXPECT_EQ (describeOutputs(), "B|C|D");
    // The deletion is reported before the creation. B, kept without its device, is not mentioned.
    EXPECT_EQ (information.joinIntoString ("|"), juce::StringArray ({ "Pipeline: Auto-delete output A", "Pipeline: Auto-create output 1 - D" }).joinIntoString ("|"));
}

TEST_F (PalvoSDKPipelineBuildTest, TheGraphListsNodesByKindAndTheLinksFromSourcesToOutputs)
{
    auto* map = addMap();
    auto* channel = new Channel3d();
    pipeline->channels.append (channel, true);
    auto* compo = make<ProcessorCompo> ("ProcessorCompo");
    pipeline->processors.append (compo, true);
    auto* projector = make<VideoProjector> ("VideoProjector");
    pipeline->stage.elements.append (projector, true);
    configureOutput ("Main");
    pipeline->rebuild();
    ASSERT_EQ (pipeline->outputs.getNumElements(), 1);
    auto* output = dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0));
    // The output shows the map's root area, not its rasterizer, so the link has to be traced back
    // from the area to the map that holds it.
    output->source.set (&map->rootArea, true);

    auto* screen = new PipelineBuildTestScreen();
    screen->fed.insert (map);
    pipeline->virtualScreens.append (screen, true);

    std::vector<PipelineNodeEntry> nodes;
    std::vector<PipelineConnection> connections;
    zek::IgnoreVariableDependenciesDeclarator ignore;
    pipeline->build (ignore, &nodes, &connections);

    // The order of kinds is part of what is checked: virtual screens, channels, content maps,
    // stage processors, the pipeline's own processors, outputs.
    const std::vector<std::pair<int, Element*>> expected { { PipelineNodeType::mapping, screen },
                                                           { PipelineNodeType::channel, channel }, { PipelineNodeType::contentMap, map },
                                                           { PipelineNodeType::stageProcessor, &projector->processor },
                                                           { PipelineNodeType::pipelineProcessor, compo }, { PipelineNodeType::output, output } };
    // Stops the test on a wrong number, because the loop below uses the same index for both lists.
    ASSERT_EQ (nodes.size(), expected.size());

    for (size_t i = 0; i < nodes.size(); ++i)
    {
        EXPECT_EQ (nodes[i].kind, expected[i].first) << i;
        EXPECT_EQ (nodes[i].element, expected[i].second) << i;
    }

    ASSERT_EQ (connections.size(), 2u);
    // For a virtual screen, holder and origin are the same object, since no separate pointer
    // variable holds the link.
    EXPECT_EQ (connections[0], (PipelineConnection { screen, screen, map })) << "a virtual screen feeds its map";
    EXPECT_EQ (connections[1].holder, &pipeline->outputs);
    EXPECT_EQ (connections[1].from, map) << "an area's node is its content map";
    EXPECT_EQ (connections[1].to, output);

    juce::Array<zek::Object*> rasterizers;
    pipeline->collectVideoRasterizers (rasterizers);
    // Same order as the nodes: maps, stage processors, then the pipeline's processors. The screen,
    // the channel and the output add no rasterizer.
    EXPECT_EQ (rasterizers, juce::Array<zek::Object*> ({ &map->rasterizer, &projector->processor.rasterizer, &compo->rasterizer }));
}

TEST_F (PalvoSDKPipelineBuildTest, ADisplayShowingItsOwnProcessorAddsItToTheStageProcessorsOneFedByAnAreaDoesNot)
{
    auto* map = addMap();
    auto* surface = make<Surface> ("Surface");
    ASSERT_NE (surface, nullptr);
    pipeline->stage.elements.append (surface, true);

    std::vector<ProcessorCompo*> compos;
    // Fed by an area of a map, the surface does not need its own processor, so the processor is
    // not listed.
    surface->source.set (&map->rootArea, true);
    pipeline->getProcessorCompos (compos, true, false, nullptr);
    EXPECT_TRUE (compos.empty());

    surface->source.set (&surface->processor.rasterizer, true);
    pipeline->getProcessorCompos (compos, true, false, nullptr);
    // Asks again with the vector still filled: entries already in it must be found, not appended a
    // second time.
    pipeline->getProcessorCompos (compos, true, false, nullptr);
    EXPECT_EQ (compos, std::vector<ProcessorCompo*> { &surface->processor }) << "once, however often asked";
    EXPECT_TRUE (surface->processor.isStageProcessor());
}

TEST_F (PalvoSDKPipelineBuildTest, AChannelLayerOnASubChannelConnectsTheCompoFromTheOutermostChannel)
{
    auto* outer = new Channel3d();
    pipeline->channels.append (outer, true);
    auto* middle = new Channel3d();
    outer->channels.append (middle, true);
    auto* inner = new Channel3d();
    middle->channels.append (inner, true);

    auto* compo = make<ProcessorCompo> ("ProcessorCompo");
    pipeline->processors.append (compo, true);
    auto* layer = make<PipelineBuildTestChannelLayer> (pluginClassNames::pull3dChannelLayer);
    ASSERT_NE (layer, nullptr);
    compo->layers.append (layer, true);
    // The link goes to the channel two levels down, while the graph has nodes for the pipeline's
    // own channels. The connection therefore starts at `outer`, reached by climbing past `middle`.
    layer->channel.set (inner, true);

    std::vector<PipelineConnection> connections;
    zek::IgnoreVariableDependenciesDeclarator ignore;
    pipeline->build (ignore, nullptr, &connections);
    ASSERT_EQ (connections.size(), 1u);
    EXPECT_EQ (connections[0].holder, layer);
    EXPECT_EQ (connections[0].from, outer);
    EXPECT_EQ (connections[0].to, compo);

    // What feeds an output showing the compo: the compo and its channel.
    std::set<ContentMap*> maps;
    std::set<ProcessorCompo*> compos;
    std::set<Channel*> channels;
    PipelineSourceWeakPointer source;
    source.set (&compo->rasterizer, false);
    // Sorts what feeds the source into the three sets. The compo counts as its own feeder, and the
    // channel is again the outermost one, not the one the layer names.
    source.enumerateIncomingConnections (maps, compos, channels);
    EXPECT_TRUE (maps.empty());
    EXPECT_EQ (compos, std::set<ProcessorCompo*> { compo });
    EXPECT_EQ (channels, std::set<Channel*> { outer });
}

TEST_F (PalvoSDKPipelineBuildTest, ACompoLayerListADisplaysSourceAndAnOutputsDeviceFireTheRebuildOnceDeclared)
{
    ASSERT_TRUE (pipeline->preload());
    auto* map = addMap();
    auto* compo = make<ProcessorCompo> ("ProcessorCompo");
    pipeline->processors.append (compo, true);
    auto* surface = make<Surface> ("Surface");
    pipeline->stage.elements.append (surface, true);
    auto* output = new VideoOutput();
    output->source.set (&map->rasterizer, false);  // connected: the build keeps it without device
    pipeline->outputs.append (output, true);
    auto* channel = new Channel3d();
    pipeline->channels.append (channel, true);
    auto* layer = make<PipelineBuildTestChannelLayer> (pluginClassNames::pull3dChannelLayer);
    // The layer must be in the compo before the first check, as the build finds its `channel` by
    // walking the compo's layers.
    compo->layers.append (layer, true);

    EXPECT_TRUE (firesAfterRebuild (compo->layers, [&] { compo->layers.append (new PipelineBuildTestChannelLayer(), true); }));
    EXPECT_TRUE (firesAfterRebuild (layer->channel, [&] { layer->channel.set (channel, true); }));
    EXPECT_TRUE (firesAfterRebuild (surface->source, [&] { surface->source.set (&map->rootArea, true); }));
    // The change is made to the name inside `outputDevice`, while the variable looked up is
    // `outputDevice` itself: observing the whole has to cover its parts.
    EXPECT_TRUE (firesAfterRebuild (output->outputDevice, [&] { output->outputDevice.deviceName.set ("Other"); }));
    EXPECT_TRUE (firesAfterRebuild (engine->devices, [&] { engine->devices.append (new PipelineBuildTestDevice(), true); }));
    // Placed last because it switches the automatic outputs off, which would change what any later
    // build does.
    EXPECT_TRUE (firesAfterRebuild (pipeline->parameters.disableAutomaticVideoOutput,
                                    [&] { pipeline->parameters.disableAutomaticVideoOutput.setValue (true); }));
}

// Walks one pipeline through changing setups: outputs of two machines, a compo as source, a muted
// device, a spare, loading everywhere and a session of one. Each step builds on the state left by
// the one before, so their order matters.
TEST_F (PalvoSDKPipelineBuildTest, AMachineOfATwoServerSessionRendersOnlyWhatItsOutputsShowUnlessContentLoadsEverywhere)
{
    auto* session = new Session();
    root->session.set (session, false);
    auto* localServer = test::appendSessionServer (*session, "here", "", 1);
    auto* stage = test::appendSessionServer (*session, "stage", "10.0.0.2", 5190);
    // Equals the name of the first server, which is how this machine finds itself in the session.
    engine->systemStats.computerName.set ("here");
    engine->configuration.network.runServer.setValue (true);

    // The device is made with `new` rather than through its class, so class, identifier and
    // initialized state are set by hand.
    auto* device = new PipelineBuildTestDevice();
    device->setClass (VideoOutputDevice::getStaticClass());
    device->identifier.set (new StringDeviceIdentifier ("Pipeline Build Test", "screen"), false);
    device->initialized.setValue (true);
    engine->devices.append (device, false);
    auto* configuration = new VideoOutputDeviceConfiguration();
    configuration->name.set ("Main");
    // The same identifier as the device's, which ties the configured name "Main" to that device.
    // The mute step below depends on this tie.
    configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Pipeline Build Test", "screen"), false);
    engine->configuration.additionalVideoOutputs.append (configuration, true);

    auto* a = addMap();
    auto* b = addMap();
    auto* shownCompo = make<ProcessorCompo> ("ProcessorCompo");
    auto* otherCompo = make<ProcessorCompo> ("ProcessorCompo");
    pipeline->processors.append (shownCompo, true);
    pipeline->processors.append (otherCompo, true);

    auto* here = new VideoOutput();
    // A default machine selector means this machine. Both outputs call their device "Main", so the
    // machine is all that tells them apart.
    here->outputDevice.setMachineAndDeviceName (RemoteMachineSelector(), "Main");
    here->source.set (&a->rasterizer, false);
    pipeline->outputs.append (here, true);
    auto* there = new VideoOutput();
    RemoteMachineSelector stageMachine;
    stageMachine.setMachine (stage->hostName, stage->address.port);
    there->outputDevice.setMachineAndDeviceName (stageMachine, "Main");
    there->source.set (&b->rasterizer, false);
    pipeline->outputs.append (there, true);

    auto* screen = new PipelineBuildTestScreen();
    screen->fed.insert (b);
    pipeline->virtualScreens.append (screen, true);

    pipeline->rebuild();
    EXPECT_TRUE (a->isRequiredLocally.getValue());
    EXPECT_FALSE (b->isRequiredLocally.getValue()) << "only another machine's output shows it";
    EXPECT_FALSE (pipeline->isSubElementEnabled (*screen)) << "it feeds only a map rendered elsewhere";
    // No output shows the compo yet, so it is not needed although it belongs to the pipeline.
    EXPECT_FALSE (shownCompo->isRequiredLocally.getValue());
    EXPECT_TRUE (pipeline->isSubElementEnabled (*a));
    EXPECT_FALSE (pipeline->isSubElementEnabled (*b)) << "not loaded on this machine";
    EXPECT_TRUE (pipeline->isSubElementEnabled (*here));
    EXPECT_FALSE (pipeline->isSubElementEnabled (*there));

    // The output of this machine showing a compo: the compo is needed, the other is not.
    here->source.set (&shownCompo->rasterizer, true);
    pipeline->rebuild();
    EXPECT_TRUE (shownCompo->isRequiredLocally.getValue());
    EXPECT_FALSE (otherCompo->isRequiredLocally.getValue());
    // The flag of `a` falls back to false: each rebuild works out anew what is needed and does not
    // add to the earlier result.
    EXPECT_FALSE (a->isRequiredLocally.getValue());

    // A muted device shows nothing: nothing is needed for it.
    device->mute.setValue (true);
    pipeline->rebuild();
    EXPECT_FALSE (shownCompo->isRequiredLocally.getValue());
    // Sound again before the next step, so that a missing map there could not be blamed on the
    // muted device.
    device->mute.setValue (false);

    // Standing in as the stage's spare, this machine drives the stage's outputs: what they show
    // is needed here.
    pipeline->outputs.remove (here, true);
    // As the spare of `stage`, this machine takes over the output `there`, which shows `b`. The
    // output `here` has been removed, so nothing asks for the compo any more.
    localServer->spareOf.set (stage, true);
    pipeline->rebuild();
    EXPECT_TRUE (b->isRequiredLocally.getValue());
    EXPECT_FALSE (shownCompo->isRequiredLocally.getValue());
    EXPECT_TRUE (pipeline->isSubElementEnabled (*there));
    EXPECT_TRUE (pipeline->isSubElementEnabled (*screen)) << "the map it feeds is rendered here now";

    engine->configuration.network.disablePerServerContentLoading.setValue (true);
    pipeline->rebuild();

    // Includes `a` and `otherCompo`, which no output shows at this point: with loading per server
    // switched off, the outputs no longer decide.
    for (auto* flag : { &a->isRequiredLocally, &b->isRequiredLocally, &shownCompo->isRequiredLocally, &otherCompo->isRequiredLocally })
        EXPECT_TRUE (flag->getValue());

    EXPECT_TRUE (pipeline->isSubElementEnabled (*there)) << "everything loads everywhere";

    // Alone in its session a machine loads every map, even one no rebuild has flagged yet.
    engine->configuration.network.disablePerServerContentLoading.setValue (false);
    // The last server is `stage`, appended second, so one server remains.
    session->servers.removeLast (true);
    // Cleared by hand with no rebuild after it, so the answer below has to come from the session's
    // size and not from the flag.
    b->isRequiredLocally.setValue (false);
    EXPECT_TRUE (pipeline->isSubElementEnabled (*b));
}

TEST_F (PalvoSDKPipelineBuildTest, InASessionTheOutputsAreThoseOfThisMachinesServerAndTheOtherServersAreSentThem)
{
    test::SessionTestPeer peer;
    // The peer plays the other server on this computer. Without its open port nothing sent could
    // arrive, so the test ends here.
    ASSERT_TRUE (peer.isListening());

    auto* session = new Session();
    root->session.set (session, false);
    auto* here = test::appendSessionServer (*session, "here", "", 1);
    // Points at the peer's port on the loopback address, so what is sent to `stage` ends up in the
    // peer's list.
    auto* stage = test::appendSessionServer (*session, "stage", "127.0.0.1", peer.getPort());
    engine->systemStats.computerName.set ("here");
    engine->configuration.network.runServer.setValue (true);
    // A decoy: in a session the device records of the servers count, so this name must not appear
    // among the outputs.
    configureOutput ("Configured");

    // Gives each server one recorded video device, "Main" here and "Side" on the stage. Of the
    // two, just "Main" may become an output.
    for (auto [server, name] : { std::pair { here, "Main" }, std::pair { stage, "Side" } })
    {
        auto* record = new PalvoServerDeviceInformation();
        record->name.setValue (name);
        record->deviceClass.setClass (VideoOutputDevice::getStaticClass(), zek::Notify::no);
        server->devices.append (record, false);
    }

    addMap();
    pipeline->rebuild();

    // Only this machine's device makes an output: not the configured one, not the other server's.
    ASSERT_EQ (pipeline->outputs.getNumElements(), 1);
    auto* output = dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (0));
    EXPECT_EQ (output->outputDevice.machine.hostName.get(), "here");
    EXPECT_EQ (output->outputDevice.deviceName.get(), "Main");
    // Sending does not finish within the rebuild, so the test waits for the first envelope instead
    // of looking once.
    EXPECT_TRUE (test::SessionTestPeer::waitFor ([&] { return ! peer.getSessionEnvelopes().empty(); }))
        << "the other server is sent the new outputs";

    const auto sent = peer.getSessionEnvelopes().size();
    pipeline->rebuild();
    // That nothing arrives cannot be waited for, so a fixed 100 ms gives an unwanted message time
    // to show up before the count is compared.
    juce::Thread::sleep (100);
    EXPECT_EQ (peer.getSessionEnvelopes().size(), sent) << "an unchanged build sends nothing";
}

} // namespace
} // namespace palvo
