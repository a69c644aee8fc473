/*
 * Checks how a device configuration finds its device and keeps that device's settings between
 * creations. The configuration holds an identifier, a pointer to the device in the engine's list
 * with an equal identifier, and a snapshot of the device's settings. The fixture registers small
 * device, server and factory classes, and its helpers add configurations to an engine and create
 * devices for them through the rendering service. Tests then change settings, identifiers or the
 * device list and look at the snapshot and the pointer. The last ones cover loading configurations
 * with an unknown variable and the choices of a graphics window.
 */
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** A control device with two settings (`gain`, `label`) and a read-only `level`; its factory
    ("Configuration Test") makes it with gain 5. A shared kind of it has a concrete server
    class; a bare device (of no kind) has no variable beyond those of every device. */
class ConfigurationTestDevice : public ControlDevice
{
public:
    ConfigurationTestDevice()
    {
        // The members are plain C++ fields, so each needs the device set as its parent to belong
        // to it.
        for (auto* variable : std::initializer_list<zek::Object*> { &gain, &label, &level })
            variable->setParent (this);
    }

    zek::Integer gain;
    zek::StringObject label;
    zek::Integer level;
};

// These classes add no members. They exist to be registered under their own names, so that a
// device's kind decides whether it can be shared and whether it has settings.
class ConfigurationTestSharedDevice : public ConfigurationTestDevice {};
class ConfigurationTestSharedDeviceServer : public DeviceServer {};
class ConfigurationTestBareDevice : public Device {};

class ConfigurationTestFactory : public DeviceFactory
{
public:
    juce::String getDeviceTypeName() const override    { return "Configuration Test"; }

    Device* createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext*) override
    {
        // Only the identifier value "Shared" selects the shared kind; others, such as "Pad" and
        // "Knob", give the plain device.
        auto* device = identifier.toString() == "Shared" ? new ConfigurationTestSharedDevice() : new ConfigurationTestDevice();
        // Set before the device is returned, and without a notification, so 5 is already in place
        // when the configuration records its first snapshot.
        device->gain.setValue (5, zek::Notify::no);
        return device;
    }
};

// Describes the device to the class system: the base class by name, then the variables. Their
// order is the order in snapshots, and the last flag marks level as read-only, which keeps it out
// of them.
class ConfigurationTestDeviceClass : public zek::CppClassOf<ConfigurationTestDevice, ConfigurationTestDeviceClass>
{
public:
    ConfigurationTestDeviceClass()
        : CppClassOf ({ "ControlDevice", false, {},
                        { ZEK_VARIABLE (ConfigurationTestDevice, gain, "Integer", false),
                          ZEK_VARIABLE (ConfigurationTestDevice, label, "String", false),
                          ZEK_VARIABLE (ConfigurationTestDevice, level, "Integer", true) } }) {}
};
// Inherits gain, label and level through its base class and declares none of its own.
class ConfigurationTestSharedDeviceClass : public zek::CppClassOf<ConfigurationTestSharedDevice, ConfigurationTestSharedDeviceClass>
{ public: ConfigurationTestSharedDeviceClass() : CppClassOf ({ "ConfigurationTestDevice", false, {}, {} }) {} };
class ConfigurationTestSharedDeviceServerClass : public zek::CppClassOf<ConfigurationTestSharedDeviceServer, ConfigurationTestSharedDeviceServerClass>
{ public: ConfigurationTestSharedDeviceServerClass() : CppClassOf ({ "DeviceServer", false, {}, {} }) {} };
class ConfigurationTestBareDeviceClass : public zek::CppClassOf<ConfigurationTestBareDevice, ConfigurationTestBareDeviceClass>
{ public: ConfigurationTestBareDeviceClass() : CppClassOf ({ "Device", false, {}, {} }) {} };
// deviceClass names the kind of device the factory makes, and must match the name under which that
// class is registered.
class ConfigurationTestFactoryClass : public zek::CppClassOf<ConfigurationTestFactory, ConfigurationTestFactoryClass>
{ public: ConfigurationTestFactoryClass() : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "ConfigurationTestDevice" } }, {} }) {} };

class PalvoSDKDeviceConfigurationTest : public EngineModelTest
{
protected:
    ~PalvoSDKDeviceConfigurationTest() override
    {
        // The devices and factories go before their classes.
        engine.reset();
    }

    // Declared before engine, so the classes are registered when the first devices and factories
    // are made. Base classes stand before those derived from them.
    ScopedTestClasses classes { "ConfigurationTestClasses",
                                { zek::registerClass<ConfigurationTestDeviceClass> ("ConfigurationTestDevice"),
                                  zek::registerClass<ConfigurationTestSharedDeviceClass> ("ConfigurationTestSharedDevice"),
                                  zek::registerClass<ConfigurationTestSharedDeviceServerClass> ("ConfigurationTestSharedDeviceServer"),
                                  zek::registerClass<ConfigurationTestBareDeviceClass> ("ConfigurationTestBareDevice"),
                                  zek::registerClass<ConfigurationTestFactoryClass> ("ConfigurationTestFactory") } };
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    zek::ToStringExecutionContext context;

    // Adds a configuration for the given identifier value to the engine, without creating a
    // device. The reference stays usable while the engine keeps the configuration in its list.
    ControlDeviceConfiguration& addConfiguration (const juce::String& value)
    {
        auto* configuration = new ControlDeviceConfiguration();
        configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Configuration Test", value), false);
        engine->configuration.controlDevices.append (configuration, false);
        return *configuration;
    }

    // Creates the device a configuration asks for, as the rendering service would. The factory is
    // added on the first call only, so several configurations of a test share it. The result is
    // null if no device of the test's class came out.
    ConfigurationTestDevice* createDevice (ControlDeviceConfiguration& configuration)
    {
        if (engine->findDeviceFactory ("Configuration Test") == nullptr)
            engine->deviceFactories.append (new ConfigurationTestFactory(), false);

        return dynamic_cast<ConfigurationTestDevice*> (
            RenderingService::createDevice (context, *engine, nullptr, *configuration.deviceIdentifier.get(), &configuration));
    }

    // The snapshot as text without white space, so expectations do not depend on the layout;
    // "none" if there is no snapshot. Blanks inside quoted values vanish as well, which is why the
    // labels compared this way have none.
    static juce::String snapshotText (const DeviceConfiguration& configuration)
    {
        const auto& state = configuration.deviceVariables.getState();
        return state != nullptr ? state->toText().removeCharacters (" \t\r\n") : juce::String ("none");
    }
};

//==============================================================================
TEST_F (PalvoSDKDeviceConfigurationTest, AFirstCreationRecordsTheDevicesOwnSettingsWithoutBaseOnesAndLoadsThemBackUnchanged)
{
    auto& configuration = addConfiguration ("Pad");
    auto* device = createDevice (configuration);

    ASSERT_NE (device, nullptr);
    EXPECT_EQ (configuration.devicePointer.get(), device);
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (snapshotText (configuration), "{gain=5}");    // label at its default
    EXPECT_EQ (device->gain.getValue(), 5);
    EXPECT_EQ (device->label.get(), "");
    // Nothing was reported during the creation.
    EXPECT_EQ (context.getText(), "");

    // The next creation gets the kept settings, the base ones included once they were recorded.
    device->gain.setValue (9);
    // mute comes from a base class and was missing from the first snapshot; changing it is what
    // brings it in.
    device->mute.setValue (true);
    // The device goes, but its snapshot stays in the configuration, which is what the next
    // creation reads.
    engine->devices.clear (true);
    EXPECT_EQ (configuration.devicePointer.get(), nullptr);

    auto* again = createDevice (configuration);
    ASSERT_NE (again, nullptr);
    // The factory again sets 5, so a 9 shows that the snapshot is loaded after the factory has
    // made the device.
    EXPECT_EQ (again->gain.getValue(), 9);
    EXPECT_TRUE (again->mute.getValue());
    EXPECT_EQ (configuration.devicePointer.get(), again);
}

TEST_F (PalvoSDKDeviceConfigurationTest, EverySettingChangeRefreshesTheSnapshotAtOnceAndReadOnlyChangesDoNot)
{
    auto& configuration = addConfiguration ("Pad");
    auto* device = createDevice (configuration);
    ASSERT_NE (device, nullptr);

    device->label.set ("Side");
    EXPECT_EQ (snapshotText (configuration), "{gain=5,label=\"Side\"}");
    device->mute.setValue (true);
    // Variables of the base classes come before the device's own, so mute stands first although it
    // changed last.
    EXPECT_EQ (snapshotText (configuration), "{mute=true,gain=5,label=\"Side\"}");

    // Taken before the three changes that follow, none of which is a setting: a read-only
    // variable, the status and the open state.
    const auto kept = configuration.deviceVariables.getState();
    device->level.setValue (42);
    device->status.setError ("Cable unplugged");
    device->initialized.setValue (false);
    EXPECT_EQ (configuration.deviceVariables.getState(), kept);
    EXPECT_FALSE (configuration.deviceVariables.isEditable());
    EXPECT_TRUE (configuration.networkSharing.isEditable());
}

TEST_F (PalvoSDKDeviceConfigurationTest, AnEqualIdentifierKeepsTheDeviceAnotherOneOrTheDevicesRemovalRebinds)
{
    auto& configuration = addConfiguration ("Pad");
    auto& other = addConfiguration ("Knob");
    auto* pad = createDevice (configuration);
    auto* knob = createDevice (other);
    ASSERT_NE (pad, nullptr);
    ASSERT_NE (knob, nullptr);

    // A new object with the same factory and value: the comparison goes by content, so the binding
    // stays.
    configuration.deviceIdentifier.set (new StringDeviceIdentifier ("Configuration Test", "Pad"), true);
    EXPECT_EQ (configuration.devicePointer.get(), pad);

    // An edit inside the identifier counts as one of the configuration, and rebinds it.
    const auto changesBefore = configuration.getNumChanges();
    dynamic_cast<StringDeviceIdentifier*> (configuration.deviceIdentifier.get())->value.set ("Knob");
    EXPECT_GT (configuration.getNumChanges(), changesBefore);
    // The configuration now shares the Knob device with `other`; a device may be bound to more
    // than one configuration.
    EXPECT_EQ (configuration.devicePointer.get(), knob);

    configuration.deviceIdentifier.set (new StringDeviceIdentifier ("Configuration Test", "Nothing"), true);
    // No device matches, and changing the identifier creates none, so the pointer is empty instead
    // of keeping the old device.
    EXPECT_EQ (configuration.devicePointer.get(), nullptr);
    configuration.deviceIdentifier.set (new StringDeviceIdentifier ("Configuration Test", "Pad"), true);
    EXPECT_EQ (configuration.devicePointer.get(), pad);

    // Removing the device from the engine's list unbinds it; a device with an equal identifier
    // appended later binds again.
    engine->devices.removeAt (engine->devices.indexOf (pad), true);
    EXPECT_EQ (configuration.devicePointer.get(), nullptr);
    auto* replacement = new ConfigurationTestDevice();
    // The identifier is set before the device enters the list, so it can be matched at the moment
    // it is appended.
    replacement->identifier.set (new StringDeviceIdentifier ("Configuration Test", "Pad"), false);
    engine->devices.append (replacement, true);
    EXPECT_EQ (configuration.devicePointer.get(), replacement);

    // Without an engine nothing binds, and nothing is reported.
    ControlDeviceConfiguration loose;
    loose.deviceIdentifier.set (new StringDeviceIdentifier ("Configuration Test", "Pad"), true);
    EXPECT_EQ (loose.updateDevicePointer(), nullptr);
    EXPECT_EQ (loose.getDevicePointer(), nullptr);
}

TEST_F (PalvoSDKDeviceConfigurationTest, SharingIsShownOnlyWithAnIdentifierAndForAKindThatHasAConcreteServer)
{
    ControlDeviceConfiguration loose;
    EXPECT_FALSE (loose.networkSharing.isVisible());
    // Shows that only the sharing setting is hidden, not the whole configuration.
    EXPECT_TRUE (loose.name.isVisible());
    loose.deviceIdentifier.set (new StringDeviceIdentifier ("Configuration Test", "Pad"), true);
    EXPECT_TRUE (loose.networkSharing.isVisible());    // no device bound yet: nothing says it cannot be shared

    auto& plain = addConfiguration ("Pad");
    ASSERT_NE (createDevice (plain), nullptr);
    EXPECT_FALSE (plain.networkSharing.isVisible());    // its kind's server is the abstract DeviceServer

    // This value makes the factory return the shared kind, whose server class is registered and
    // concrete.
    auto& shared = addConfiguration ("Shared");
    ASSERT_NE (createDevice (shared), nullptr);
    EXPECT_TRUE (shared.networkSharing.isVisible());
}

TEST_F (PalvoSDKDeviceConfigurationTest, RestoringSetsOnlyTheDevicesSettingsAndANeedForASnapshotFollowsTheClass)
{
    ControlDeviceConfiguration configuration;
    // Has no variables beyond the common ones, so there is nothing to record, and loading without
    // a snapshot counts as success.
    ConfigurationTestBareDevice bare;
    ConfigurationTestDevice device;
    device.identifier.set (new StringDeviceIdentifier ("Configuration Test", "Pad"), false);

    EXPECT_FALSE (configuration.needsDeviceVariablesSnapshot (bare));
    EXPECT_TRUE (configuration.loadDeviceVariables (bare));
    EXPECT_TRUE (configuration.needsDeviceVariablesSnapshot (device));
    // This kind has settings of its own but no snapshot exists yet, so there is nothing to load
    // and the answer is false.
    EXPECT_FALSE (configuration.loadDeviceVariables (device));

    // A snapshot from a preferences file may name anything: what is not a setting stays as it was.
    const auto snapshot = zek::State::readFromText (context,
        "{gain=12, bogus=1, level=3, status={state=\"error\"}, identifier={factory=\"Other\", value=\"X\"}, label=\"Rear\"}", "snapshot");
    zek::StateObject::setState (configuration.deviceVariables, snapshot, false);
    // The need ends as soon as a snapshot is there, whatever it contains.
    EXPECT_FALSE (configuration.needsDeviceVariablesSnapshot (device));
    // True despite the unknown name and the entries that are not settings: skipping them does not
    // count as a failure.
    EXPECT_TRUE (configuration.loadDeviceVariables (device));
    EXPECT_EQ (device.gain.getValue(), 12);
    EXPECT_EQ (device.label.get(), "Rear");
    // level is read-only, so the 3 in the snapshot is not applied.
    EXPECT_EQ (device.level.getValue(), 0);
    // A snapshot cannot turn the device into another one: the identifier in it is left out.
    EXPECT_EQ (device.identifier.get()->toString(), "Pad");
    EXPECT_EQ (device.identifier.get()->factory.get(), "Configuration Test");

    // A value that does not load makes the answer false, the others still load.
    zek::StateObject::setState (configuration.deviceVariables,
                                zek::State::readFromText (context, "{gain=\"loud\", label=\"Front\"}", "snapshot"), false);
    // "loud" is no integer, so gain fails to load.
    EXPECT_FALSE (configuration.loadDeviceVariables (device));
    // label comes after gain, so one failure does not stop the loading of the rest.
    EXPECT_EQ (device.label.get(), "Front");
}

TEST_F (PalvoSDKDeviceConfigurationTest, AVideoOutputSavedWithMoreVariablesLoadsSilentlyOtherConfigurationsWarn)
{
    // The same text goes into both kinds of configuration, so the different outcome comes from the
    // class alone.
    const auto text = "{name=\"Left Wall\", networkSharing=\"fullNetwork\", edgeBlending=true}";

    VideoOutputDeviceConfiguration output;
    // Each load has a context of its own, so the messages of one cannot show up in the other.
    zek::ToStringExecutionContext silent;
    EXPECT_TRUE (zek::loadObjectFromState (output, silent, zek::State::readFromText (silent, text, "output"), false));
    EXPECT_EQ (output.name.get(), "Left Wall");
    EXPECT_EQ (output.networkSharing.getValue(), DeviceNetworkSharingMode::fullNetwork);
    EXPECT_EQ (silent.getText(), "");

    ControlDeviceConfiguration control;
    zek::ToStringExecutionContext warned;
    zek::loadObjectFromState (control, warned, zek::State::readFromText (warned, text, "control"), false);
    // Only the warning is checked here, not whether the load as a whole succeeds.
    EXPECT_TRUE (warned.getText().contains ("Unknown variable edgeBlending")) << warned.getText();
}

TEST_F (PalvoSDKDeviceConfigurationTest, GraphicsWindowChoicesStartWithNoOutputThenTheEnginesWindowsInOrder)
{
    GraphicsWindowChoice loose ("Left");
    // The old entry shows that getChoices replaces the list instead of adding to it.
    juce::StringArray choices { "stale" };
    loose.getChoices (choices);
    // Without a parent there is no engine to ask for windows, and the choice's own text, "Left",
    // is not offered either.
    EXPECT_EQ (choices.joinIntoString ("|"), "<No Output>");

    for (auto* name : { "Left", "Right" })
    {
        auto* window = new graphics::GraphicsWindowConfiguration();
        window->name.set (name, zek::Notify::no);
        engine->configuration.graphicsWindows.append (window, false);
    }

    GraphicsWindowChoice inside ("Right");
    // The choice finds the windows through its parent, here the engine's configuration.
    inside.setParent (&engine->configuration);
    inside.getChoices (choices);
    EXPECT_EQ (choices.joinIntoString ("|"), "<No Output>|Left|Right");
    EXPECT_FALSE (inside.isNoOutput());

    // An empty text means no output just as the explicit entry does.
    for (auto* text : { "", "<No Output>" })
        EXPECT_TRUE (GraphicsWindowChoice (text).isNoOutput()) << text;
}

} // namespace
} // namespace palvo::enginetest
