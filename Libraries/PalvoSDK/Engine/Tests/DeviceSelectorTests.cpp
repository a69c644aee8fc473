/*
 * Checks how a selector turns a machine and a device name into a device, and what checkStatus
 * answers when it cannot. A local selector goes from its name to a configuration of the engine,
 * then to the device whose identifier equals the configured one; a remote selector looks for a
 * proxy device whose identifier equals the selector itself. Answers are cached, so some tests pair
 * lookups with changes that are announced or kept silent. The fixture supplies an engine, two
 * selectors under it, and helpers that add devices and configurations sharing the factory text
 * "Selector Test".
 */
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/MidiControlDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Core/StateObject.h"

namespace palvo::enginetest
{
namespace
{

/** A device of the engine whose class the test chooses (a kind of device). */
class SelectorTestDevice : public Device {};

/** Counts the changes of what it observes. */
class SelectorTestChangeSpy : public zek::View
{
public:
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
    int changes = 0;
};

class PalvoSDKDeviceSelectorTest : public EngineModelTest
{
protected:
    // The selectors go first because they have the engine as their parent. Spelled out like this,
    // the order holds even if the members are rearranged.
    ~PalvoSDKDeviceSelectorTest() override
    {
        outputSelector.reset();
        selector.reset();
        engine.reset();
    }

    // Must stay declared before the selectors: members are initialized in declaration order, and
    // makeUnder is given engine.get().
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    /** Both live under the engine, so that they find it. */
    std::unique_ptr<DeviceSelector> selector = makeUnder<DeviceSelector> (engine.get());
    std::unique_ptr<VideoOutputDeviceSelector> outputSelector = makeUnder<VideoOutputDeviceSelector> (engine.get());

    template <class T>
    static std::unique_ptr<T> makeUnder (zek::Object* owner)
    {
        auto made = std::make_unique<T>();
        made->setParent (owner);
        return made;
    }

    /** A device of the given kind in the engine, identified by value. */
    Device& addDevice (zek::Class* kind, const juce::String& value)
    {
        // The C++ type is the same for every kind; setClass alone makes it pass as, say, a video
        // output. The lookup therefore has to judge by the zek class, not by a C++ cast.
        auto* device = new SelectorTestDevice();
        device->setClass (kind);
        device->identifier.set (new StringDeviceIdentifier ("Selector Test", value), false);
        // The false keeps the addition silent, so it does not refresh a cached lookup; a test that
        // needs the refresh has to announce a change itself.
        engine->devices.append (device, false);
        return *device;
    }

    /** A configuration named name for the device identified by value, in list. */
    template <class ConfigurationType>
    ConfigurationType& addConfiguration (zek::OwnedVector<ConfigurationType>& list, const juce::String& name, const juce::String& value)
    {
        // The identifier is built like the one in addDevice, so equal values bind the
        // configuration to the device. The value may also match no device at all.
        auto* configuration = new ConfigurationType();
        configuration->name.set (name);
        configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Selector Test", value), false);
        // Announced, unlike the append in addDevice, so a selector that cached a failed lookup
        // tries again.
        list.append (configuration, true);
        return *configuration;
    }

    /** checkStatus's answer: "ok" or the error message. */
    static juce::String statusOf (DeviceSelector& s, Engine* e, bool reportEmpty)
    {
        // Also checks on every call that the returned flag and the status agree, so a test
        // comparing the text covers both.
        zek::SuccessStatus status;
        const auto usable = s.checkStatus (e, status, reportEmpty);
        EXPECT_EQ (usable, ! status.isError());
        return usable ? juce::String ("ok") : status.message.get();
    }
};

//==============================================================================
TEST_F (PalvoSDKDeviceSelectorTest, ALocalSelectorFindsTheBoundDeviceOfItsConfigurationWhenItsClassIsAccepted)
{
    auto& output = addDevice (VideoOutputDevice::getStaticClass(), "screen");
    addDevice (AudioDevice::getStaticClass(), "speakers");
    auto& outputs = engine->configuration.additionalVideoOutputs;
    auto& main = addConfiguration (outputs, "Main", "screen");
    auto& unbound = addConfiguration (outputs, "Unbound", "not made yet");
    // Configured among the control devices although its device is an AudioDevice: the name and the
    // device are both found, but a video output selector must turn the device down.
    auto& audio = addConfiguration (engine->configuration.controlDevices, "Audio named like an output", "speakers");

    struct Case { juce::String name; Device* any; Device* output; DeviceConfiguration* configuration; const char* status; };
    // The two device columns are the answers of the general and the video output selector. The
    // status follows the configuration, not the device: "Unbound" is ok with no device at all.
    // "main" does not find "Main", so names are case sensitive, and the empty name is ok because
    // reportEmpty is false.
    const Case cases[] =
    {
        { "Main", &output, &output, &main, "ok" },
        { "Unbound", nullptr, nullptr, &unbound, "ok" },                  // configured, its device not made yet
        { "Audio named like an output", engine->findDevice (audio.deviceIdentifier.get()), nullptr, &audio, "ok" },
        { "main", nullptr, nullptr, nullptr, "Could not find device main" },
        { "", nullptr, nullptr, nullptr, "ok" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name.toStdString());
        selector->deviceName.set (c.name);
        outputSelector->deviceName.set (c.name);

        EXPECT_EQ (selector->getDevice(), c.any);
        EXPECT_EQ (outputSelector->getDevice(), c.output) << "a device of another kind is never returned";

        EXPECT_EQ (outputSelector->getConfiguration (*engine), c.configuration) << "the class plays no part";

        EXPECT_EQ (statusOf (*outputSelector, nullptr, false), c.status);
    }
}

TEST_F (PalvoSDKDeviceSelectorTest, TheStatusSaysWhySelectionFails)
{
    DeviceSelector alone;   // no engine anywhere
    EXPECT_EQ (statusOf (alone, nullptr, false), "No Engine");
    // With reportEmpty the empty name is reported ahead of the missing engine; without it the
    // engine is what is missed.
    EXPECT_EQ (statusOf (alone, nullptr, true), "No selected Device");

    EXPECT_EQ (statusOf (*outputSelector, nullptr, true), "No selected Video Output Device");
    EXPECT_EQ (statusOf (*outputSelector, nullptr, false), "ok");

    outputSelector->deviceName.set ("Projector");
    // The engine has no device of this kind, which gets a message of its own. Once addDevice
    // supplies one below, the same name is reported as not found, though still no configuration
    // exists.
    EXPECT_EQ (statusOf (*outputSelector, nullptr, false), "No Video Output Device configured. Check your preferences");
    EXPECT_EQ (statusOf (alone, engine.get(), true), "No selected Device") << "an empty name is reported first";

    addDevice (VideoOutputDevice::getStaticClass(), "screen");
    EXPECT_EQ (statusOf (*outputSelector, nullptr, false), "Could not find device Projector");
}

TEST_F (PalvoSDKDeviceSelectorTest, AChangeOfTheConfigurationItsVectorOrTheEngineConfigurationMakesTheNextLookupRecompute)
{
    auto& output = addDevice (VideoOutputDevice::getStaticClass(), "screen");
    auto& second = addDevice (VideoOutputDevice::getStaticClass(), "second");
    auto& outputs = engine->configuration.additionalVideoOutputs;

    // Not found: the whole engine configuration is watched.
    outputSelector->deviceName.set ("Main");
    EXPECT_EQ (outputSelector->getDevice(), nullptr);
    auto& main = addConfiguration (outputs, "Main", "screen");
    EXPECT_EQ (outputSelector->getDevice(), &output);

    // Setting the name announces a change, so a rename breaks the link and renaming back restores
    // it, with the vector itself untouched.
    main.name.set ("Renamed");
    EXPECT_EQ (outputSelector->getDevice(), nullptr);
    main.name.set ("Main");
    EXPECT_EQ (outputSelector->getDevice(), &output);

    // A configuration of the same name inserted before it in its vector wins.
    auto* earlier = new VideoOutputDeviceConfiguration();
    earlier->name.set ("Main");
    earlier->deviceIdentifier.set (new StringDeviceIdentifier ("Selector Test", "second"), false);
    // Two configurations are now called Main, and the one at index 0 decides: the answer moves
    // from output to second. The true announces the insertion.
    outputs.insert (0, earlier, true);
    EXPECT_EQ (outputSelector->getDevice(), &second);

    outputs.removeAt (0, true);
    EXPECT_EQ (outputSelector->getDevice(), &output);

    // Nothing changed: the cached answer, computed once.
    EXPECT_EQ (outputSelector->getDevice(), &output);
}

TEST_F (PalvoSDKDeviceSelectorTest, AStringStateIsALocalNameAndTheTextShowsTheMachineOfARemoteSelector)
{
    selector->machine.hostName.set ("H");
    selector->machine.port.setValue (5186);
    selector->deviceName.set ("N");
    EXPECT_EQ (selector->toString(), "H:5186 - N");

    zek::ToStringExecutionContext context;
    // A bare text replaces the name and resets the machine: H:5186 goes back to local, so just the
    // name is printed.
    ASSERT_TRUE (zek::loadObjectFromState (*selector, context, zek::State::readFromText (context, "\"Stage Left\"", "selector"), false));
    EXPECT_TRUE (selector->machine.isLocalMachine());
    EXPECT_EQ (selector->toString(), "Stage Left");

    // A State of variables keeps the machine it stores.
    DeviceSelector stored;
    stored.machine.hostName.set ("far");
    stored.machine.port.setValue (5190);
    stored.deviceName.set ("Out");
    ASSERT_TRUE (zek::loadObjectFromState (*selector, context, zek::Object::exportState (stored, false, false), false));
    EXPECT_EQ (selector->toString(), "far:5190 - Out");
    EXPECT_TRUE (selector->equals (stored));
}

TEST_F (PalvoSDKDeviceSelectorTest, TheFactoryNameIsRemoteAndTheKindAndTheFactoryIsHidden)
{
    // Made by class name, as documents load them.
    struct Case { const char* className; zek::Class* deviceClass; const char* factory; };
    // The factory text is "Remote" followed by the name of the device kind, not of the selector
    // class: UniverseControlDeviceSelector accepts ControlDevice and shares the text of
    // ControlDeviceSelector.
    const Case cases[] =
    {
        { "DeviceSelector", Device::getStaticClass(), "Remote Device" },
        { "VideoOutputDeviceSelector", VideoOutputDevice::getStaticClass(), "Remote Video Output" },
        { "VideoInputDeviceSelector", VideoInputDevice::getStaticClass(), "Remote Video Input" },
        { "ClockDeviceSelector", ClockDevice::getStaticClass(), "Remote Clock" },
        { "ControlDeviceSelector", ControlDevice::getStaticClass(), "Remote Control" },
        { "UniverseControlDeviceSelector", ControlDevice::getStaticClass(), "Remote Control" },
        { "MidiControlDeviceSelector", MidiControlDevice::getStaticClass(), "Remote Midi Control" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto made = createAs<DeviceSelector> (c.className);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getDeviceClass(), c.deviceClass);
        made->updateFactoryName();
        EXPECT_EQ (made->factory.get(), c.factory);
        EXPECT_FALSE (made->factory.isVisible());
        EXPECT_TRUE (made->deviceName.isVisible());
    }
}

TEST_F (PalvoSDKDeviceSelectorTest, SelectingFromAnIdentifierOrTheFirstCompatibleDevice)
{
    auto& audio = addDevice (AudioDevice::getStaticClass(), "speakers");
    auto& output = addDevice (VideoOutputDevice::getStaticClass(), "screen");
    addDevice (VideoOutputDevice::getStaticClass(), "unconfigured");
    addConfiguration (engine->configuration.additionalVideoOutputs, "Main", "screen");
    addConfiguration (engine->configuration.controlDevices, "Speakers", "speakers");

    // The first device is audio and is passed over; the next, screen, fits. The selector then
    // takes the configuration's name, Main, not the text of the device's identifier.
    outputSelector->selectFirstCompatibleDevice();
    EXPECT_EQ (outputSelector->toString(), "Main");
    EXPECT_EQ (outputSelector->factory.get(), "Remote Video Output");
    EXPECT_EQ (outputSelector->getDevice(), &output);

    selector->setFromDevice (&audio);
    EXPECT_EQ (selector->toString(), "Speakers");
    // Index 2 is the device "unconfigured", third in the order of the addDevice calls above. With
    // no configuration there is no name to select it by, so the name is cleared.
    selector->setFromIdentifier (engine->devices.getTypedElement (2)->identifier.get());
    EXPECT_EQ (selector->toString(), "") << "a device no configuration points to";

    RemoteDeviceIdentifier remote;
    remote.machine.hostName.set ("far");
    remote.machine.port.setValue (5190);
    remote.deviceName.set ("Out");
    selector->setFromIdentifier (&remote);
    EXPECT_EQ (selector->toString(), "far:5190 - Out");
    selector->setFromIdentifier (selector.get());
    EXPECT_EQ (selector->toString(), "far:5190 - Out") << "itself";

    const StringDeviceIdentifier unknown ("Selector Test", "nowhere");
    selector->setFromIdentifier (&unknown);
    // A failed match leaves nothing of the earlier far:5190 behind: the machine goes back to local
    // and the name to empty.
    EXPECT_TRUE (selector->machine.isLocalMachine());
    EXPECT_EQ (selector->toString(), "");

    selector->setFromIdentifier (&remote);
    selector->setFromIdentifier (nullptr);
    EXPECT_TRUE (selector->machine.isLocalMachine());
    EXPECT_FALSE (selector->isSet());

    // Nothing compatible: nothing changes.
    ClockDeviceSelector clock;
    clock.setParent (engine.get());
    clock.deviceName.set ("Kept");
    // No device in the engine is a clock. Unlike setFromIdentifier, a fruitless search here leaves
    // the old name in place.
    clock.selectFirstCompatibleDevice();
    EXPECT_EQ (clock.toString(), "Kept");
}

TEST_F (PalvoSDKDeviceSelectorTest, ARemoteSelectorFindsTheEnginesProxyWhoseIdentifierEqualsIt)
{
    outputSelector->machine.hostName.set ("far");
    outputSelector->machine.port.setValue (5186);
    outputSelector->deviceName.set ("Out");
    outputSelector->updateFactoryName();
    EXPECT_EQ (outputSelector->getDevice(), nullptr);
    EXPECT_EQ (statusOf (*outputSelector, nullptr, false), "Remote device not created");

    auto* proxy = new SelectorTestDevice();
    proxy->setClass (VideoOutputDevice::getStaticClass());
    // The engine's proxy carries a copy of the selector as its identifier.
    proxy->identifier.set (dynamic_cast<DeviceIdentifier*> (outputSelector->clone (nullptr)), false);
    EXPECT_EQ (outputSelector->getDevice(), nullptr);
    engine->devices.append (proxy, false);
    EXPECT_EQ (outputSelector->getDevice(), nullptr) << "cached: nothing said the list changed";

    // The append was silent, so the cached null stood; this announces the change, and the next
    // lookup finds the proxy.
    engine->devices.changed();
    EXPECT_EQ (outputSelector->getDevice(), proxy) << "the device list is watched";
    EXPECT_EQ (statusOf (*outputSelector, nullptr, false), "ok");

    engine->devices.removeAt (engine->devices.getNumElements() - 1, true);
    EXPECT_EQ (outputSelector->getDevice(), nullptr);
}

TEST_F (PalvoSDKDeviceSelectorTest, ARemoteVideoOutputIsCheckedAgainstTheSessionItsServerAndItsAnnouncedDevices)
{
    DataRootDirectory root;
    root.session.set (new Session(), false);
    auto& session = *root.getSession();
    session.label.set ("Show");
    auto* server = new SessionServer();
    // The selector is matched by this host name, not by the host of the address: "far" is found
    // below while the address says 10.0.0.2.
    server->hostName.set ("far");
    server->address.host.set ("10.0.0.2");
    server->address.port.setValue (5186);
    session.servers.append (server, false);

    VideoOutputDeviceSelector remoteOutput;
    // Its parent is the data root, through which the session is found. The engine is not above it,
    // so statusOf is given one.
    remoteOutput.setParent (&root);
    remoteOutput.machine.hostName.set ("other");
    remoteOutput.machine.port.setValue (5186);
    remoteOutput.deviceName.set ("Out");
    EXPECT_EQ (statusOf (remoteOutput, engine.get(), false), "other:5186 is not part of session Show");

    DeviceSelector remoteClock;
    remoteClock.setParent (&root);
    remoteOutput.copyTo (remoteClock);
    EXPECT_EQ (statusOf (remoteClock, engine.get(), false), "Remote device not created")
        << "for other kinds a missing server is no error by itself";

    remoteOutput.machine.hostName.set ("far");
    EXPECT_EQ (statusOf (remoteOutput, engine.get(), false), "far:5186 has no device called Out");

    auto* announced = new PalvoServerDeviceInformation();
    announced->name.set ("Out");
    // The announced class has to fit as well as the name. As a video output it is usable with no
    // proxy in the engine; changed to a clock below, the check falls back to looking for a proxy
    // and finds none.
    announced->deviceClass.setClass (VideoOutputDevice::getStaticClass(), zek::Notify::no);
    server->devices.append (announced, false);
    EXPECT_EQ (statusOf (remoteOutput, engine.get(), false), "ok") << "used through the session, no proxy";

    announced->deviceClass.setClass (ClockDevice::getStaticClass(), zek::Notify::no);
    EXPECT_EQ (statusOf (remoteOutput, engine.get(), false), "Remote device not created");
}

TEST_F (PalvoSDKDeviceSelectorTest, OnTheRenderingThreadARemoteSelectorJoinsTheEnginesSetOnce)
{
    SelectorTestChangeSpy spy;
    spy.attach (engine->pendingDeviceSelectors);

    // Elsewhere, nothing is registered.
    outputSelector->machine.hostName.set ("far");
    EXPECT_EQ (engine->pendingDeviceSelectors.size(), 0u);
    EXPECT_EQ (spy.changes, 0);

    RenderingService rendering (RenderingService::serviceName, {});
    // Makes the rendering service current for the rest of the test, which is what the selectors
    // take as being on the rendering thread.
    const zek::Service::ScopedCurrent current (&rendering);

    outputSelector->machine.hostName.set ("farther");
    // Registering also fills in the factory text, with no call to updateFactoryName here.
    EXPECT_EQ (outputSelector->factory.get(), "Remote Video Output");
    ASSERT_EQ (engine->pendingDeviceSelectors.size(), 1u);
    EXPECT_EQ (engine->pendingDeviceSelectors.get (0), outputSelector.get());
    const auto afterFirst = spy.changes;
    EXPECT_GT (afterFirst, 0);

    outputSelector->machine.hostName.set ("farthest");
    EXPECT_EQ (engine->pendingDeviceSelectors.size(), 1u) << "not added twice";
    EXPECT_GT (spy.changes, afterFirst) << "the engine still hears of it";

    const auto beforeName = spy.changes;
    outputSelector->deviceName.set ("Out");
    EXPECT_GT (spy.changes, beforeName);

    const auto beforePort = spy.changes;
    outputSelector->machine.port.setValue (5190);
    EXPECT_EQ (spy.changes, beforePort) << "a port only invalidates the caches";

    // A device's own selector is not registered.
    auto& device = addDevice (VideoOutputDevice::getStaticClass(), "screen");
    DeviceSelector ownSelector;
    // Its parent is a device of the engine, and that keeps it out of the set even though its host
    // is remote and the rendering service is current.
    ownSelector.setParent (&device);
    ownSelector.machine.hostName.set ("far");
    EXPECT_FALSE (engine->pendingDeviceSelectors.contains (&ownSelector));
    // The fixture destroys outputSelector before the engine, so the set is emptied here and keeps
    // no pointer to it.
    engine->pendingDeviceSelectors.clear (false);
}

} // namespace
} // namespace palvo::enginetest
