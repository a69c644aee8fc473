// A video output: its name follows its device, its device binding is not editable, its status is its
// device selector's, and the pipeline library lends the engine what an output shows.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/ProjectServices.h"
#include "Zek/Network/SuccessStatus.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** Records what is declared to it. */
struct VideoOutputTestDeclarator : public zek::VariableDependenciesDeclarator
{
    // Appends in the order of the calls, which the naming test uses when it asks for the first
    // declared variable.
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    bool has (const zek::Object& variable) const                { return std::find (declared.begin(), declared.end(), &variable) != declared.end(); }
    std::vector<zek::Object*> declared;
};

/** A video output device of the engine that shows nothing. */
class VideoOutputTestDevice : public VideoOutputDevice
{
public:
    // Does nothing, since these tests look up devices and what they show but send no frames.
    void sendFrame (GraphicsRenderer&, Texture&) override {}
};

class PalvoSDKVideoOutputTest : public elementtest::ElementTest
{
protected:
    /** A device of the engine made by the configuration named name. */
    VideoOutputTestDevice& addEngineDevice (const juce::String& name)
    {
        auto* device = new VideoOutputTestDevice();
        // The test type has no meta-class of its own, so it takes that of VideoOutputDevice.
        device->setClass (VideoOutputDevice::getStaticClass());
        // The device is given no name here, just this identifier. The configuration below gets an
        // equal one together with the name that outputs select, so the identifier is what the two
        // have in common.
        device->identifier.set (new StringDeviceIdentifier ("Video Output Test", name), false);
        engine->devices.append (device, false);
        auto* configuration = new VideoOutputDeviceConfiguration();
        configuration->name.set (name);
        configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Video Output Test", name), false);
        engine->configuration.additionalVideoOutputs.append (configuration, true);
        return *device;
    }

    /** A pipeline of the engine with an output selecting deviceName. */
    std::unique_ptr<Pipeline> makePipelineWithOutput (const juce::String& deviceName, VideoOutput*& output)
    {
        std::unique_ptr<Pipeline> pipeline (make<Pipeline> ("Pipeline"));
        // Puts the pipeline under the engine whose devices the output has to find. Both tests that
        // use this helper undo it with setParent (nullptr) before their unique_ptr destroys the
        // pipeline.
        pipeline->setParent (engine);
        // Handed back through the reference as a plain pointer; the test uses it while the
        // pipeline lives and does not delete it.
        output = new VideoOutput();
        output->outputDevice.deviceName.set (deviceName);
        pipeline->outputs.append (output, false);
        return pipeline;
    }
};

TEST_F (PalvoSDKVideoOutputTest, AnOutputIsNamedAfterItsDeviceAndFollowsItsRenaming)
{
    std::unique_ptr<VideoOutput> output (make<VideoOutput> ("VideoOutput"));
    ASSERT_NE (output, nullptr);
    const auto friendlyName = output->getClassFriendlyName();
    EXPECT_FALSE (friendlyName.isEmpty());
    EXPECT_EQ (output->getName(), friendlyName) << "no device: the friendly class name";

    output->outputDevice.deviceName.set ("Main");
    EXPECT_EQ (output->getName(), "Main");

    // Host and port complete the device's address but must not show up in the name.
    output->outputDevice.machine.hostName.setValue ("stage");
    output->outputDevice.machine.port.setValue (5190);
    EXPECT_EQ (output->getName(), "Main") << "the device's name alone, on any machine";

    // The name is declared to follow the device, which renames the output when the device is renamed.
    VideoOutputTestDeclarator declarator;
    output->declareVariableDependencies (declarator);
    ASSERT_FALSE (declarator.declared.empty());
    // Relies on the order of recording: the device comes first, the label after it.
    EXPECT_EQ (declarator.declared.front(), &output->outputDevice);
    EXPECT_TRUE (declarator.has (output->label)) << "then what any element's name depends on";

    output->outputDevice.deviceName.set ("Side");
    EXPECT_EQ (output->getName(), "Side");

    // The device is still called "Side" at this point, so the label is shown to take precedence
    // over a device that has a name.
    output->label.set ("Own");
    EXPECT_EQ (output->getName(), "Own") << "a label still wins";
}

TEST_F (PalvoSDKVideoOutputTest, TheDeviceBindingIsNotEditableTheSourceIs)
{
    VideoOutput output;
    // Needed as an argument; the test does not look at what is declared to it.
    VideoOutputTestDeclarator declarator;
    EXPECT_FALSE (output.isVariableEditable (output.outputDevice, declarator));
    EXPECT_TRUE (output.isVariableEditable (output.source, declarator));
    EXPECT_TRUE (output.isVariableEditable (output.label, declarator));
}

TEST_F (PalvoSDKVideoOutputTest, TheStatusIsTheDeviceSelectorsAndTheDeviceIsTheOneItSelects)
{
    auto& main = addEngineDevice ("Main");

    struct Case { const char* deviceName; bool sound; juce::String message; };
    // An empty name and an unknown one fail with different messages, so nothing being selected can
    // be told from a device that is missing.
    const Case cases[] =
    {
        { "",        false, "No selected Video Output Device" },
        { "Missing", false, "Could not find device Missing" },
        { "Main",    true,  {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.deviceName);
        VideoOutput* output = nullptr;
        auto pipeline = makePipelineWithOutput (c.deviceName, output);

        zek::SuccessStatus status;
        EXPECT_EQ (output->checkStatus (status), c.sound);

        if (! c.sound)
            EXPECT_EQ (status.getMessage(), c.message);

        // A failed status and a null device go together: "Missing" gives null, and "Main" gives
        // the very object that was added to the engine.
        EXPECT_EQ (output->getOutputDevice(), c.sound ? &main : nullptr);
        pipeline->setParent (nullptr);
    }
}

TEST_F (PalvoSDKVideoOutputTest, TheEngineIsLentWhatTheActiveOutputOfADeviceShowsAndThePipelinesRasterizers)
{
    auto& main = addEngineDevice ("Main");
    auto& side = addEngineDevice ("Side");
    VideoOutput* output = nullptr;
    auto pipeline = makePipelineWithOutput ("Main", output);

    auto* area = pipeline->addContentMap (64, 32);
    // addContentMap() returns an area, which serves below as a source in its own right, so the map
    // has to be fetched from the pipeline's list.
    auto* map = dynamic_cast<ContentMap*> (pipeline->contentMaps.getElement (0));
    ASSERT_NE (map, nullptr);
    auto* compo = make<ProcessorCompo> ("ProcessorCompo");
    ASSERT_NE (compo, nullptr);
    pipeline->processors.append (compo, false);

    // The fallback nullptr is also the answer expected when nothing is shown, so the cases that
    // expect an object are what prove that the service answers.
    auto find = [&] (Device& device) { return projectservices::findVideoRasterizerOfDevice.callOr (nullptr, *pipeline, device); };

    EXPECT_EQ (find (main), nullptr) << "an output that shows nothing";

    struct Case { Element* source; zek::Object* shown; };
    // A map or a compo as source is resolved to its rasterizer, while an area or a rasterizer is
    // already something that can be shown and comes back as it is.
    const Case cases[] = { { map, &map->rasterizer }, { compo, &compo->rasterizer }, { area, area }, { &map->rasterizer, &map->rasterizer } };

    for (auto& c : cases)
    {
        output->source.set (c.source, false);
        EXPECT_EQ (find (main), c.shown);
        EXPECT_EQ (find (side), nullptr) << "no output is bound to that device";
    }

    // The source still is the map's rasterizer from the last case, which was found a moment ago,
    // so the activation alone accounts for the null.
    output->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (find (main), nullptr) << "an inactive output shows nothing";

    // An object that is no pipeline: the lookup gives null for it and the collecting service
    // further down answers false.
    zek::Object stranger;
    EXPECT_EQ (projectservices::findVideoRasterizerOfDevice.callOr (nullptr, stranger, main), nullptr);

    juce::Array<zek::Object*> rasterizers;
    EXPECT_TRUE (projectservices::collectVideoRasterizers.callOr (false, *pipeline, rasterizers));
    // Lists the map's rasterizer before the compo's. It does so although the single output is
    // inactive by now, so the list follows the pipeline's nodes and not its outputs.
    EXPECT_EQ (rasterizers, (juce::Array<zek::Object*> { &map->rasterizer, &compo->rasterizer }));
    EXPECT_FALSE (projectservices::collectVideoRasterizers.callOr (false, stranger, rasterizers));

    // Clears the source first, then takes the pipeline out of the engine before it is destroyed.
    output->source.set (nullptr, false);
    pipeline->setParent (nullptr);
}

} // namespace
} // namespace palvo
