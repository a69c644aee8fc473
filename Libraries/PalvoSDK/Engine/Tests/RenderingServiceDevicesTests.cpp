/*
 * Checks how the rendering service registers device factories, makes devices and keeps the
 * engine's device list in step with its configuration. Small test devices and factories stand at
 * the end of each path and write what happens to them into one shared call log, while a view on
 * the execution context records sections, warnings and errors as text. Most tests call initialize
 * first, because it registers the factories that createDevice and update look up, then change the
 * configuration or the pending selectors and compare both records. The engine must be destroyed
 * before the test classes and the plug-in module, whose code its devices and factories run.
 */
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo::enginetest
{
namespace
{

//==============================================================================
/** What the test devices and factories did, in order ("open Pad", "shutdown Test Control", ...). */
juce::StringArray& deviceCalls()
{
    // One list for the whole process, reachable from devices and factories that know nothing of
    // the fixture; the fixture therefore empties it before each test.
    static juce::StringArray calls;
    return calls;
}

/** A short text of a device's identifier: a string's value, a volume's name, a remote device's name. */
juce::String identifierText (const Device& device)
{
    // The two special kinds are tried first, because the general text of an identifier would not
    // be the short name the tests compare. A device without an identifier gives "?" rather than a
    // crash.
    auto* identifier = device.identifier.get();

    if (auto* volume = dynamic_cast<StorageDeviceIdentifier*> (identifier))
        return volume->volumeName.get();

    if (auto* remote = dynamic_cast<RemoteDeviceIdentifier*> (identifier))
        return remote->deviceName.get();

    return identifier != nullptr ? identifier->toString() : juce::String ("?");
}

/** A control device with one setting of its own; its opening can be made to fail. */
class DevicesTestControl : public ControlDevice
{
public:
    // Makes the device the parent of its own setting, as the setting is a member and not added by
    // anyone else.
    DevicesTestControl() { gain.setParent (this); }

    zek::Integer gain;
    // Static, because the service makes the devices itself and a test has no chance to reach one
    // before it is opened. It applies to every device opened after it is set.
    static inline bool failOpen = false;

protected:
    // Writes to the log before it answers, so a failed opening leaves the same "open" line as a
    // successful one.
    bool open() override            { deviceCalls().add ("open " + identifierText (*this)); return ! failOpen; }
    void close() override           { deviceCalls().add ("close " + identifierText (*this)); }
};

// Does nothing with frames and logs nothing, so it shows up in the device list but not among the
// recorded calls.
class DevicesTestOutput : public VideoOutputDevice
{
public:
    void sendFrame (GraphicsRenderer&, Texture&) override {}
};

/** Factories: each makes its device kind with a copy of the identifier asked for. */
class DevicesTestControlFactory : public DeviceFactory
{
public:
    juce::String getDeviceTypeName() const override    { return "Test Control"; }
    // Ignores the identifier it is given, so a device that later carries one must have received it
    // from the service.
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override   { return new DevicesTestControl(); }
    // The only test factory that records its shutdown, hence the single "shutdown" line when the
    // devices are destroyed.
    void shutdown() override                         { deviceCalls().add ("shutdown " + getDeviceTypeName()); }
};

class DevicesTestOutputFactory : public DeviceFactory
{
public:
    juce::String getDeviceTypeName() const override    { return "Test Output"; }

    // Succeeds but leaves a message, which the service is expected to report as a warning and not
    // as an error.
    bool initialize (Engine&, juce::String& message) override
    {
        message = "Output driver is old";
        return true;
    }

    Device* createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext*) override
    {
        auto* device = new DevicesTestOutput();
        // Stores a clone, since the identifier passed in belongs to the caller and may not outlive
        // the call.
        device->identifier.set (dynamic_cast<DeviceIdentifier*> (identifier.clone (nullptr)), false);
        return device;
    }
};

class DevicesTestFailingFactory : public DeviceFactory
{
public:
    juce::String getDeviceTypeName() const override    { return "Test Failing"; }

    // Fails with a message: the service must report it as an error and still keep the factory in
    // its list.
    bool initialize (Engine&, juce::String& message) override
    {
        message = "No card found";
        return false;
    }

    // Returns null without a word, so the error about the missing device has to come from the
    // service.
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override    { return nullptr; }
};

// Stands for a factory whose null result is intended. It logs each request, which lets a test
// prove that reconciliation did not even ask it.
class DevicesTestNullFactory : public DeviceFactory
{
public:
    juce::String getDeviceTypeName() const override    { return "Test Null"; }
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override
    {
        deviceCalls().add ("null factory asked");
        return nullptr;
    }
};

// Lists gain as a variable of the class, which is what lets an exported state carry its value from
// one device to another.
class DevicesTestControlClass : public zek::CppClassOf<DevicesTestControl, DevicesTestControlClass>
{ public: DevicesTestControlClass() : CppClassOf ({ "ControlDevice", false, {}, { ZEK_VARIABLE (DevicesTestControl, gain, "Integer", false) } }) {} };
class DevicesTestOutputClass : public zek::CppClassOf<DevicesTestOutput, DevicesTestOutputClass>
{ public: DevicesTestOutputClass() : CppClassOf ({ "VideoOutputDevice", false, {}, {} }) {} };
// The deviceClass attribute ties the factory to the class of the devices it makes, without an
// instance of either.
class DevicesTestControlFactoryClass : public zek::CppClassOf<DevicesTestControlFactory, DevicesTestControlFactoryClass>
{ public: DevicesTestControlFactoryClass() : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "DevicesTestControl" } }, {} }) {} };
class DevicesTestOutputFactoryClass : public zek::CppClassOf<DevicesTestOutputFactory, DevicesTestOutputFactoryClass>
{ public: DevicesTestOutputFactoryClass() : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "DevicesTestOutput" } }, {} }) {} };
class DevicesTestFailingFactoryClass : public zek::CppClassOf<DevicesTestFailingFactory, DevicesTestFailingFactoryClass>
{ public: DevicesTestFailingFactoryClass() : CppClassOf ({ "DeviceFactory", false, {}, {} }) {} };
// The producesNullDevice attribute marks the factory, so that a missing device is no error and a
// configuration naming it is passed over.
class DevicesTestNullFactoryClass : public zek::CppClassOf<DevicesTestNullFactory, DevicesTestNullFactoryClass>
{ public: DevicesTestNullFactoryClass() : CppClassOf ({ "DeviceFactory", false, { { "producesNullDevice", "true" } }, {} }) {} };

/** Records reports as "section > section: error: text", and sections as "[name]" when entered. */
class SectionRecordingView : public zek::ExecutionContextView
{
public:
    explicit SectionRecordingView (juce::StringArray& target) : lines (target) {}

    // Writes only the section's own name here; the full path of open sections appears in front of
    // warnings and errors.
    void enterSection (const juce::String& name) override   { sections.add (name); lines.add ("[" + name + "]"); }
    // Sections nest, so the one entered last is the one that ends.
    void leaveSection() override                            { sections.remove (sections.size() - 1); }
    void warning (const juce::String& text) override        { add ("warning: " + text); }
    void error (const juce::String& text) override          { add ("error: " + text); }

private:
    juce::StringArray& lines;
    juce::StringArray sections;

    // With "Initialize Devices" and "Creating device Pad" open, an error "x" becomes "Initialize
    // Devices > Creating device Pad: error: x".
    void add (const juce::String& text)     { lines.add (sections.joinIntoString (" > ") + ": " + text); }
};

StringDeviceIdentifier* stringIdentifier (const juce::String& factory, const juce::String& value)
{
    return new StringDeviceIdentifier (factory, value);
}

// Describes a device on the machine called host; an empty host means this machine. Notifications
// are off because nobody listens to a selector that is still being built.
DeviceSelector* remoteSelector (const juce::String& factory, const juce::String& host, const juce::String& deviceName)
{
    auto* selector = new DeviceSelector();
    selector->factory.set (factory, zek::Notify::no);
    selector->machine.hostName.set (host, zek::Notify::no);
    selector->machine.port.setValue (5186, zek::Notify::no);
    selector->deviceName.set (deviceName, zek::Notify::no);
    return selector;
}

//==============================================================================
class PalvoSDKRenderingServiceDevicesTest : public EngineModelTest
{
protected:
    // Both resets concern static state that an earlier test may have left changed. The view writes
    // into reports, so a test can read the messages without touching the context.
    PalvoSDKRenderingServiceDevicesTest()
    {
        deviceCalls().clear();
        DevicesTestControl::failOpen = false;
        context.addView (std::make_unique<SectionRecordingView> (reports));
    }

    ~PalvoSDKRenderingServiceDevicesTest() override
    {
        // The devices and factories go before their classes.
        engine.reset();
        // After the engine, because its list of pending selectors refers to these objects.
        ownSelectors.clear();
    }

    // Declared before the engine, so the classes exist when it is made. The order of this list is
    // also the order in which the factories are registered and reported.
    ScopedTestClasses classes { "DevicesTestClasses",
                                { zek::registerClass<DevicesTestControlClass> ("DevicesTestControl"),
                                  zek::registerClass<DevicesTestOutputClass> ("DevicesTestOutput"),
                                  zek::registerClass<DevicesTestControlFactoryClass> ("DevicesTestControlFactory"),
                                  zek::registerClass<DevicesTestOutputFactoryClass> ("DevicesTestOutputFactory"),
                                  zek::registerClass<DevicesTestFailingFactoryClass> ("DevicesTestFailingFactory"),
                                  zek::registerClass<DevicesTestNullFactoryClass> ("DevicesTestNullFactory") } };
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    zek::ExecutionContext context;
    juce::StringArray reports;
    // Keeps the selectors alive for the engine's pending list, so emptying that list does not
    // delete them.
    std::vector<std::unique_ptr<DeviceSelector>> ownSelectors;

    void initialize()                   { RenderingService::initializeDevices (context, *engine, nullptr); }
    void update()                       { RenderingService::updateDevices (context, *engine, nullptr); }

    // Appends a configuration for a "Test Control" device and returns it for further changes. No
    // device is made yet; that takes createDevice, initialize or update.
    ControlDeviceConfiguration& addControlConfiguration (const juce::String& value)
    {
        auto* configuration = new ControlDeviceConfiguration();
        configuration->deviceIdentifier.set (stringIdentifier ("Test Control", value), false);
        engine->configuration.controlDevices.append (configuration, false);
        return *configuration;
    }

    void addPendingSelector (DeviceSelector* selector)
    {
        // Takes ownership first, then hands the engine the bare pointer.
        ownSelectors.emplace_back (selector);
        engine->pendingDeviceSelectors.add (selector, false);
    }

    // Keeps the order of the device list, so the comparisons also check where a new device was
    // put.
    juce::StringArray deviceTexts() const
    {
        juce::StringArray texts;

        for (int i = 0; i < engine->devices.getNumElements(); ++i)
            texts.add (identifierText (*engine->devices.getTypedElement (i)));

        return texts;
    }

    // Searches whole lines, section names included, so a word from a section's name finds the
    // messages inside it as well.
    juce::StringArray reportsContaining (const juce::String& part) const
    {
        juce::StringArray found;

        for (auto& line : reports)
            if (line.contains (part))
                found.add (line);

        return found;
    }
};

// Runs the whole start-up once with one audio side configured and the other left empty, so that
// both the kept and the filled-in identifier are seen.
TEST_F (PalvoSDKRenderingServiceDevicesTest, EveryFactoryClassIsRegisteredOnceAFailingOneWithItsErrorAndAudioGetsNullAudio)
{
    // The pointer is kept to show later that the very same object is still in place, not an equal
    // one.
    auto* ownInput = stringIdentifier ("Test Control", "Microphone");
    engine->configuration.audioInput.deviceIdentifier.set (ownInput, false);
    // All factories together may raise the count by only 1: the list announces the batch, not each
    // factory.
    const auto factoryChanges = engine->deviceFactories.getNumChanges();

    initialize();

    juce::StringArray names;

    for (int i = 0; i < engine->deviceFactories.getNumElements(); ++i)
        names.add (engine->deviceFactories.getTypedElement (i)->getDeviceTypeName());

    // The factory that failed to initialize is in the list too, so devices of its type can still
    // be asked for.
    EXPECT_EQ (names.joinIntoString (", "), "Null Audio, Midi Files Control, Test Control, Test Output, Test Failing, Test Null");
    EXPECT_EQ (engine->deviceFactories.getNumChanges(), factoryChanges + 1);

    EXPECT_EQ (reportsContaining ("Registering").joinIntoString ("\n"),
               "[Registering device factory Null Audio]\n"
               "[Registering device factory Midi Files Control]\n"
               "[Registering device factory Test Control]\n"
               "[Registering device factory Test Output]\n"
               "Initialize Devices > Registering device factory Test Output: warning: Output driver is old\n"
               "[Registering device factory Test Failing]\n"
               "Initialize Devices > Registering device factory Test Failing: error: No card found\n"
               "[Registering device factory Test Null]");

    // A configured audio device keeps its identifier; one without gets the null audio device.
    EXPECT_EQ (engine->configuration.audioInput.deviceIdentifier.get(), ownInput);
    auto* output = dynamic_cast<StringDeviceIdentifier*> (engine->configuration.audioOutput.deviceIdentifier.get());
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->factory.get(), "Null Audio");
    EXPECT_EQ (output->value.get(), "Null Audio");

    // The reconciliation ran: the audio input's device is made; the null audio factory makes none
    // for the output, silently.
    EXPECT_EQ (deviceTexts().joinIntoString (", "), "Microphone");
    // Not even a section is opened for the null audio device, so the output's lack of a device
    // stays out of the report.
    EXPECT_EQ (reportsContaining ("Creating device Null Audio").joinIntoString ("\n"), "");
    EXPECT_EQ (reportsContaining ("error").joinIntoString ("\n"),
               "Initialize Devices > Registering device factory Test Failing: error: No card found");
}

TEST_F (PalvoSDKRenderingServiceDevicesTest, ADeviceThatCannotBeMadeIsReportedInItsSectionAndLeftOut)
{
    // Registers the factories; without them each case would end at the unknown type. The reports
    // of the start-up are then dropped.
    initialize();
    reports.clear();

    // The cases stop at three successive steps: no factory named, no factory of that name
    // registered, and a factory that gives no device.
    struct Case { const char* factory; const char* value; const char* expected; };
    const Case cases[] = {
        { "", "Pad 7", "Creating device Pad 7: error: Cannot create device Pad 7: unspecified factory" },
        { "Foo", "Pad 7", "Creating device Pad 7: error: Devices of type Foo are unavailable" },
        { "Test Failing", "Card 1", "Creating device Card 1: error: Could not create device Test Failing" },
    };

    for (auto& c : cases)
    {
        reports.clear();
        // Owned by the test, as createDevice takes the identifier by reference and no device is
        // left to hold it.
        const std::unique_ptr<DeviceIdentifier> identifier (stringIdentifier (c.factory, c.value));

        EXPECT_EQ (RenderingService::createDevice (context, *engine, nullptr, *identifier, nullptr), nullptr) << c.factory;
        // Called directly, the service opens no outer section, so the report is exactly two lines:
        // the section entered and its error.
        EXPECT_EQ (reports.joinIntoString ("\n"), juce::String ("[Creating device ") + c.value + "]\n" + c.expected);
    }

    EXPECT_EQ (deviceTexts().joinIntoString (", "), "");
}

TEST_F (PalvoSDKRenderingServiceDevicesTest, AMadeDeviceIsAppendedBoundToItsConfigurationGivenItsSettingsAndOpened)
{
    // Called before the configuration is added, so that start-up does not already make the device
    // and the direct call below makes the only one.
    initialize();
    auto& configuration = addControlConfiguration ("Pad");

    // The configuration's snapshot of the device's settings goes into the new device.
    DevicesTestControl settings;
    // Sets one variable of the test class and one inherited from the base, to show that the
    // snapshot covers both.
    settings.gain.setValue (7, zek::Notify::no);
    settings.mute.setValue (true, zek::Notify::no);
    // The settings travel as exported state: gain 7 and mute true go from this unopened device
    // into the configuration, and from there into the device made next.
    zek::StateObject::setState (configuration.deviceVariables, zek::Object::exportState (settings, true, false), false);

    // Passing the configuration along is what binds the device to it and applies the stored
    // settings; the identifier alone would not.
    auto* device = dynamic_cast<DevicesTestControl*> (
        RenderingService::createDevice (context, *engine, nullptr, *configuration.deviceIdentifier.get(), &configuration));

    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (engine->devices.contains (device));
    EXPECT_EQ (configuration.devicePointer.get(), device);
    EXPECT_EQ (device->gain.getValue(), 7);
    EXPECT_TRUE (device->mute.getValue());
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (identifierText (*device), "Pad");    // the factory gave none: it carries the one asked for
    EXPECT_EQ (deviceCalls().joinIntoString (", "), "open Pad");

    // A device whose opening fails is kept, not marked open.
    DevicesTestControl::failOpen = true;
    // Set only after the first device was opened, so just "Knob" is affected. It gets no
    // configuration, which shows that a device can be made without one.
    auto* failing = RenderingService::createDevice (context, *engine, nullptr, *addControlConfiguration ("Knob").deviceIdentifier.get(), nullptr);
    ASSERT_NE (failing, nullptr);
    EXPECT_FALSE (failing->isOpen());
    EXPECT_TRUE (engine->devices.contains (failing));
}

// Takes the device list through four states: filled, unchanged, one configuration removed and the
// selectors answered. Each step clears the call log first where it checks calls, so the log shows
// that step alone.
TEST_F (PalvoSDKRenderingServiceDevicesTest, ReconciliationFollowsTheConfigurationAndTheRemoteSelectorsAndKeepsStorageDevices)
{
    initialize();

    // Put straight into the list, with neither configuration nor selector behind it. Any other
    // device like that would be deleted by the next update.
    auto* storage = new StorageDevice();
    auto* volume = new StorageDeviceIdentifier();
    volume->volumeName.set ("/media/show", zek::Notify::no);
    storage->identifier.set (volume, false);
    engine->devices.append (storage, false);

    addControlConfiguration ("Pad");
    auto& knob = addControlConfiguration ("Knob");
    engine->configuration.clockInputs.append (new ClockInputConfiguration(), false);   // no identifier: nothing asked
    // Names the factory that is marked as giving null, so update must pass over it without a call.
    auto* nullConfiguration = new ControlDeviceConfiguration();
    nullConfiguration->deviceIdentifier.set (stringIdentifier ("Test Null", "Nothing"), false);
    engine->configuration.controlDevices.append (nullConfiguration, false);

    addPendingSelector (remoteSelector ("Test Output", "stage-2", "Projector"));    // comes over the network
    addPendingSelector (remoteSelector ("Test Control", "stage-2", "Fader"));       // a device of its own here
    addPendingSelector (remoteSelector ("Test Control", "", "Local"));              // this machine's: skipped
    // Changes the port from the common 5186, to show that a selector without a host is skipped
    // whatever its port says.
    ownSelectors.back()->machine.port.setValue (1, zek::Notify::no);

    reports.clear();
    deviceCalls().clear();
    const auto changesBefore = engine->devices.getNumChanges();
    update();

    // The storage device was there first; then come the devices of the configurations and last the
    // one for the remote selector.
    EXPECT_EQ (deviceTexts().joinIntoString (", "), "/media/show, Pad, Knob, Fader");
    EXPECT_EQ (deviceCalls().joinIntoString (", "), "open Pad, open Knob, open Fader");    // never the null factory
    EXPECT_GT (engine->devices.getNumChanges(), changesBefore);

    // Nothing changed: nothing is made or deleted again.
    deviceCalls().clear();
    const auto changesSettled = engine->devices.getNumChanges();
    update();
    EXPECT_EQ (deviceCalls().joinIntoString (", "), "");
    EXPECT_EQ (deviceTexts().joinIntoString (", "), "/media/show, Pad, Knob, Fader");

    // The knob's configuration goes: its device is closed and deleted in a section naming it.
    auto* knobDevice = engine->findDevice (knob.deviceIdentifier.get());
    ASSERT_NE (knobDevice, nullptr);
    // Copied now, because update deletes the device and the name is needed afterwards for the
    // report.
    const auto knobName = knobDevice->getName();
    engine->configuration.controlDevices.remove (&knob, false);
    reports.clear();
    update();

    EXPECT_EQ (deviceTexts().joinIntoString (", "), "/media/show, Pad, Fader");
    // Only the orphaned device is touched: the others are neither closed nor opened again.
    EXPECT_EQ (deviceCalls().joinIntoString (", "), "close Knob");
    EXPECT_TRUE (reports.contains ("[Deleting device " + knobName + "]")) << reports.joinIntoString ("\n");
    EXPECT_GT (engine->devices.getNumChanges(), changesSettled);

    // The remote selector is answered: its device goes at the next reconciliation; storage stays.
    engine->pendingDeviceSelectors.clear (false);
    update();
    // "Fader" had nothing but its selector to keep it, while "Pad" still has its configuration and
    // the storage device needs neither.
    EXPECT_EQ (deviceTexts().joinIntoString (", "), "/media/show, Pad");
}

TEST_F (PalvoSDKRenderingServiceDevicesTest, DestroyingClosesEveryDeviceEmptiesTheListAndShutsTheFactoriesDown)
{
    // Added before initialize, so the start-up's own reconciliation makes and opens the device.
    addControlConfiguration ("Pad");
    initialize();
    ASSERT_EQ (deviceTexts().joinIntoString (", "), "Pad");
    // Drops the "open Pad" of the start-up, so that only the calls made by destroyDevices are
    // compared.
    deviceCalls().clear();
    const auto changesBefore = engine->devices.getNumChanges();
    const auto factoriesBefore = engine->deviceFactories.getNumElements();

    RenderingService::destroyDevices (*engine);

    // The order matters: a device is closed while its factory is still running, and the factory is
    // shut down after it.
    EXPECT_EQ (deviceCalls().joinIntoString (", "), "close Pad, shutdown Test Control");
    EXPECT_TRUE (engine->devices.isEmpty());
    // Emptying the list counts as a single change.
    EXPECT_EQ (engine->devices.getNumChanges(), changesBefore + 1);
    EXPECT_EQ (engine->deviceFactories.getNumElements(), factoriesBefore) << "the factories stay";
}

TEST_F (PalvoSDKRenderingServiceDevicesTest, APluginsDeviceFactoryIsFoundByItsClassAndServesConfigurationsAndRemoteSelectors)
{
    // The module is loaded before initialize, which is when the service gathers the factory
    // classes.
    const auto module = test::getTestPluginModule();
    test::TestPluginProbeHandle probe (module);
    ASSERT_NE (probe.get(), nullptr) << "no test plug-in at " << module.getFullPathName();
    juce::String error;
    ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), module, error)) << error;

    // The plug-in's devices and factory go before its classes.
    struct Unload
    {
        std::unique_ptr<Engine>& engine;
        ~Unload()
        {
            // Destroying the engine first lets its devices and factories run their destructors
            // while the module's code is still mapped.
            engine.reset();
            DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
        }
    } unload { engine };

    // Both switches are set before the start-up: the factory fails to initialize and also refuses
    // devices, so the two errors can be checked separately.
    probe->failInitialize = true;
    probe->refuseDevices = true;
    auto* configuration = new ControlDeviceConfiguration();
    configuration->deviceIdentifier.set (stringIdentifier ("Plugin Test Device", "Cue pad"), false);
    engine->configuration.controlDevices.append (configuration, false);
    addPendingSelector (remoteSelector ("Plugin Test Device", "stage-2", "Remote pad"));

    initialize();

    auto* factory = engine->findDeviceFactory ("Plugin Test Device");
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getClass(), zek::findClass ("PluginTestDeviceFactory"));
    // Last in the list, as the plug-in's library joined after those already present.
    EXPECT_EQ (engine->deviceFactories.indexOf (factory), engine->deviceFactories.getNumElements() - 1);
    EXPECT_TRUE (reports.contains ("Initialize Devices > Registering device factory Plugin Test Device: "
                                   "error: Plugin Test Device is switched off")) << reports.joinIntoString ("\n");
    // Two requests, two errors: one section is named after the configured identifier, the other
    // after the text of the whole selector.
    EXPECT_EQ (reportsContaining ("Could not create device").joinIntoString ("\n"),
               "Initialize Devices > Creating device Cue pad: error: Could not create device Plugin Test Device\n"
               "Initialize Devices > Creating device " + ownSelectors.back()->toString()
                   + ": error: Could not create device Plugin Test Device");
    EXPECT_EQ (deviceTexts().joinIntoString (", "), "");

    // Once the factory makes devices, the next reconciliation brings both in.
    probe->refuseDevices = false;
    // Needs no second initialize: the factory stayed registered despite its failure, and update
    // asks again for every device still missing.
    update();
    EXPECT_EQ (deviceTexts().joinIntoString (", "), "Cue pad, Remote pad");
    // The two refused requests are not counted, so only the devices made by this update appear.
    EXPECT_EQ (probe->devicesCreated, 2);
}

} // namespace
} // namespace palvo::enginetest
