/*
 * Checks the engine configuration and its sections from the outside: defaults, visibility and
 * editing rules, old names, profiling on air, window outputs and the choice of video outputs. Most
 * tests build a configuration on its own, and an Engine only where a rule looks for one above it.
 * Behaviour that depends on the calling thread is tested by making a service current for a scope.
 * The load helper returns the reports of a load, so a test can require silence or a certain
 * complaint.
 */
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Service.h"

namespace palvo::enginetest
{
namespace
{

using PalvoSDKEngineConfigurationTest = EngineModelTest;

/** Loads the State text into object; the reports of the load. */
juce::String load (zek::Object& object, const juce::String& stateText)
{
    // Collects the messages of both reading and loading, so an empty result means that neither
    // step complained.
    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, stateText, "test");
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE (state != nullptr) << context.getText();
    zek::loadObjectFromState (object, context, state, false);
    return context.getText();
}

bool isVisible (const zek::Object& variable)
{
    return variable.isVisible();
}

// Checks the same defaults on an object built directly and on one made by class name, since both
// ways must give the same configuration.
TEST_F (PalvoSDKEngineConfigurationTest, ANewConfigurationHasTheEnginesDefaults)
{
    EngineConfiguration constructed;
    const auto made = createAs<EngineConfiguration> ("EngineConfiguration");
    // Fatal, because the loop below dereferences the pointer.
    ASSERT_NE (made, nullptr);

    for (auto* configuration : { &constructed, made.get() })
    {
        const auto& general = configuration->general;
        EXPECT_EQ (general.requestedFrameRate.p.getValue(), 50);
        EXPECT_EQ (general.requestedFrameRate.q.getValue(), 1);
        EXPECT_EQ (general.outputStatus.getValue(), EngineOutputStatus::disabled);
        EXPECT_EQ (general.flushStrategy.getValue(), 0);
        EXPECT_TRUE (general.enableAutomaticPreviews.getValue());
        EXPECT_TRUE (general.disableEdidManagement.getValue());
        EXPECT_FALSE (general.customProcessAffinityMask.isEnabled());
        // The option is off yet still holds a mask object, so its value can be read while it is
        // disabled.
        EXPECT_EQ (dynamic_cast<ProcessAffinityMask*> (general.customProcessAffinityMask.getValue())->getValue(), 0u);
        EXPECT_EQ (general.renderingClockAdvancedParameters.externalClockTimeBase.p.getValue(), 0);

        const auto& network = configuration->network;
        EXPECT_TRUE (network.runServer.getValue());
        EXPECT_EQ (network.address.localIp.get(), "0.0.0.0");
        EXPECT_EQ (network.address.localPort.getValue(), 5186);
        EXPECT_TRUE (network.enableNDIRemoteViewport.getValue());
        EXPECT_TRUE (network.ndiRemoteViewportAsynchronous.getValue());

        EXPECT_EQ (configuration->audioInput.name.get(), "Audio Input");
        EXPECT_EQ (configuration->audioOutput.name.get(), "Audio Output");
    }

    // The declared defaults agree: a configuration saved without defaults says nothing of them.
    auto state = zek::Object::exportState (constructed, true, false);
    // Exporting without defaults may leave out a whole section, so each check below accepts either
    // a missing section or a section without the variable. An entry for the frame rate or address
    // would mean that constructor and class description disagree.
    ASSERT_NE (state, nullptr);
    auto* generalState = state->findVariableValuePointer ("general");
    EXPECT_TRUE (generalState == nullptr || generalState->findVariableValuePointer ("requestedFrameRate") == nullptr);
    auto* networkState = state->findVariableValuePointer ("network");
    EXPECT_TRUE (networkState == nullptr || networkState->findVariableValuePointer ("address") == nullptr);
}

TEST_F (PalvoSDKEngineConfigurationTest, SettingsAreShownAndEditableByTheirRules)
{
    // Stands alone with no engine above it, which decides the flushStrategy result below.
    EngineConfiguration configuration;
    auto& general = configuration.general;
    auto& network = configuration.network;

    // Shown whatever their attributes say, hidden whatever they hold.
    EXPECT_TRUE (isVisible (general.disableEdidManagement));
    EXPECT_TRUE (isVisible (general.onAir));
    EXPECT_FALSE (isVisible (general.wasProfiling));
    EXPECT_FALSE (isVisible (general.disableAeroOnStartup));     // not Windows
    EXPECT_FALSE (isVisible (general.enableProcessLauncher));    // no "ProcessLauncher" class here
    EXPECT_TRUE (isVisible (general.flushStrategy));             // outside any engine
    EXPECT_TRUE (isVisible (general.profile));

    // The desktop-composition switch is offered on Windows before 8 only: Linux's value is below Windows 8's too.
    struct System { juce::SystemStats::OperatingSystemType type; bool offered; };
    // The table passes the system type in, so the rule is tested for each system whatever machine
    // runs the test. Windows8_0 is the boundary and must already give false.
    const System systems[] =
    {
        { juce::SystemStats::Windows7, true }, { juce::SystemStats::WinVista, true }, { juce::SystemStats::Windows8_0, false },
        { juce::SystemStats::Windows10, false }, { juce::SystemStats::Linux, false }, { juce::SystemStats::MacOSX, false },
        { juce::SystemStats::Android, false },
    };

    for (auto& system : systems)
        EXPECT_EQ (EngineGeneralConfiguration::isAeroSwitchOffered (system.type), system.offered) << (int) system.type;

    // Shown at first because enableAutomaticPreviews starts on; turning that off must hide the
    // dependent setting.
    EXPECT_TRUE (isVisible (general.automaticPreviewsWhenOnAir));
    general.enableAutomaticPreviews.setValue (false);
    EXPECT_FALSE (isVisible (general.automaticPreviewsWhenOnAir));

    // The NDI viewport details stay shown but follow their switch for editing.
    EXPECT_TRUE (network.ndiRemoteViewportGroup.isEditable());
    // The same two members are then checked twice, since being shown and being editable are
    // separate answers.
    network.enableNDIRemoteViewport.setValue (false);
    for (auto* variable : std::initializer_list<zek::Object*> { &network.ndiRemoteViewportAsynchronous, &network.ndiRemoteViewportGroup })
    {
        EXPECT_TRUE (isVisible (*variable));
        EXPECT_FALSE (variable->isEditable());
    }
    // ndiSourceGroup does not depend on the viewport switch, so it stays editable.
    EXPECT_TRUE (network.ndiSourceGroup.isEditable());

    // The builtin outputs only when there is one.
    EXPECT_FALSE (isVisible (configuration.builtinVideoOutputs));
    // One element is enough to make the list appear; the additional outputs have none and are
    // shown all the same.
    configuration.builtinVideoOutputs.append (new VideoOutputDeviceConfiguration(), true);
    EXPECT_TRUE (isVisible (configuration.builtinVideoOutputs));
    EXPECT_TRUE (isVisible (configuration.additionalVideoOutputs));
}

TEST_F (PalvoSDKEngineConfigurationTest, FlushStrategyIsHiddenOnAnAmdEngineOnly)
{
    // A whole engine is needed here, because the rule climbs from the general section to the
    // engine to read the vendor.
    Engine engine;
    auto& flushStrategy = engine.configuration.general.flushStrategy;
    EXPECT_TRUE (isVisible (flushStrategy));

    // Only this flag changes between the two checks, so the different answer comes from it.
    engine.graphicsContextProperties.isVendorAMD.setValue (true);
    EXPECT_FALSE (isVisible (flushStrategy));
}

TEST_F (PalvoSDKEngineConfigurationTest, OlderConfigurationsAreReadUnderTheirOldNames)
{
    EngineConfiguration configuration;
    // The values under old names differ from the defaults: port 6000 instead of 5186, runServer
    // false instead of true, per-server loading disabled instead of enabled. A name that was
    // silently lost would therefore show in the checks below.
    auto reports = load (configuration, "{general = {networkAddress = {localIp = \"127.0.0.1\", localPort = 6000},"
                                         " runServer = false, disablePerServerLoading = true, nameInNetwork = \"stage\","
                                         " visualizedFrameRefreshRate = 12}}");
    // Empty reports also prove that the two dropped names, nameInNetwork and
    // visualizedFrameRefreshRate, are accepted without complaint.
    EXPECT_TRUE (reports.isEmpty()) << reports;

    EXPECT_EQ (configuration.network.address.localIp.get(), "127.0.0.1");
    EXPECT_EQ (configuration.network.address.localPort.getValue(), 6000);
    EXPECT_FALSE (configuration.network.runServer.getValue());
    EXPECT_TRUE (configuration.network.disablePerServerContentLoading.getValue());

    // The control devices as older configurations stored them.
    EngineConfiguration stored;
    auto* desk = new ControlDeviceConfiguration();
    desk->name.set ("Desk");
    stored.controlDevices.append (desk, true);
    // The older text is made from a current export by replacing the name, so the test does not
    // have to spell out the rest of the stored form.
    auto text = zek::Object::exportState (stored, true, false)->toText();
    // If the name were absent, the replacement below would change nothing and the old name would
    // go untested.
    ASSERT_TRUE (text.contains ("controlDevices")) << text;

    EngineConfiguration older;
    reports = load (older, text.replace ("controlDevices", "controlInputs"));
    EXPECT_TRUE (reports.isEmpty()) << reports;
    // Fatal, as the next line reads element 0.
    ASSERT_EQ (older.controlDevices.getNumElements(), 1);
    EXPECT_EQ (older.controlDevices.getTypedElement (0)->name.get(), "Desk");

    // "nameInNetwork" changes nothing.
    EngineConfiguration plain, named;
    // The loaded object is compared with an untouched one, so a trace left in any variable that
    // equals compares would show.
    load (named, "{general = {nameInNetwork = \"stage\"}}");
    EXPECT_TRUE (named.equals (plain));

    // The network section reads its own old name; a general section on its own cannot place the address.
    EngineNetworkConfiguration network;
    // Loaded directly into the network section, this name passes through its own findVariable and
    // not through the general section's forwarding.
    load (network, "{disablePerServerLoading = true}");
    EXPECT_TRUE (network.disablePerServerContentLoading.getValue());

    EngineGeneralConfiguration alone;
    // With no enclosing configuration there is no network section to forward to, so the base
    // loader has to report the name.
    reports = load (alone, "{networkAddress = {localIp = \"127.0.0.1\", localPort = 6000}}");
    EXPECT_TRUE (reports.contains ("networkAddress")) << reports;
}

/** Makes a service of that name the calling thread's for its lifetime. */
struct OnService
{
    // The order of the members matters: service is built before current takes its address, and
    // current is destroyed first, so the current service is never a destroyed one.
    explicit OnService (const juce::String& name) : service (name), current (&service) {}
    zek::Service service;
    zek::Service::ScopedCurrent current;
};

TEST_F (PalvoSDKEngineConfigurationTest, GoingOnAirFromTheUserInterfaceSuspendsProfiling)
{
    // The first four fields are the caller, the profiling flag before the change, the value onAir
    // is changed to, and wasProfiling before the change; the last two are the results wanted.
    struct Case { bool fromUserInterface; bool profile; bool onAir; bool wasProfiling; bool expectedProfile; bool expectedWasProfiling; };
    const Case cases[] =
    {
        { true,  true,  true,  false, false, true  },      // on air: suspended
        { true,  false, true,  false, false, false },      // nothing to suspend
        { true,  false, false, true,  true,  true  },      // off air: resumed
        { true,  false, false, false, false, false },      // off air, nothing was suspended
        { false, true,  true,  true,  true,  true  },      // another thread: nothing
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fromUserInterface << " " << c.profile << " " << c.onAir << " " << c.wasProfiling);
        EngineGeneralConfiguration general;
        {
            // Silent while the starting values are set; otherwise setting profile would make
            // wasProfiling follow and spoil the case. The block ends before the tested change,
            // which must not be silent.
            const zek::ScopedLoadingState quiet (general);
            general.profile.setValue (c.profile);
            general.wasProfiling.setValue (c.wasProfiling);
            // Starts from the opposite value, so that the assignment under test is a real change.
            general.onAir.setValue (! c.onAir);
        }

        // Only the first name counts as the user interface; "rendering" stands for any other
        // service and must leave both flags alone.
        const OnService service (c.fromUserInterface ? "userinterface" : "rendering");
        general.onAir.setValue (c.onAir);
        EXPECT_EQ (general.profile.getValue(), c.expectedProfile);
        EXPECT_EQ (general.wasProfiling.getValue(), c.expectedWasProfiling);
    }

    // Profiling switched by hand, on any thread: wasProfiling follows.
    EngineGeneralConfiguration general;
    // No service is current here, which shows that following profile, unlike the on-air rule, does
    // not ask for the user interface.
    general.profile.setValue (true);
    EXPECT_TRUE (general.wasProfiling.getValue());
    general.profile.setValue (false);
    EXPECT_FALSE (general.wasProfiling.getValue());
}

TEST_F (PalvoSDKEngineConfigurationTest, OutputStatusSwitchesEveryWindowOnTheRenderingThreadOnly)
{
    EngineConfiguration configuration;

    // Several windows are used so that a change reaching only the first one would give 1 and not
    // 3.
    for (int i = 0; i < 3; ++i)
        configuration.graphicsWindows.append (new graphics::GraphicsWindowConfiguration(), true);

    const auto outputsOn = [&]
    {
        int on = 0;
        for (int i = 0; i < configuration.graphicsWindows.getNumElements(); ++i)
            on += configuration.graphicsWindows.getTypedElement (i)->enableOutput.getValue() ? 1 : 0;
        return on;
    };

    // No rendering service is current yet, so the status changes but the windows stay off.
    configuration.general.outputStatus.setValue (EngineOutputStatus::standby);
    EXPECT_EQ (outputsOn(), 0);

    RenderingService rendering;
    // Holds until the end of the test and is destroyed before the service it points to.
    const zek::Service::ScopedCurrent onRendering (&rendering);

    configuration.general.outputStatus.setValue (EngineOutputStatus::active);
    EXPECT_EQ (outputsOn(), 3);
    configuration.general.outputStatus.setValue (EngineOutputStatus::disabled);
    EXPECT_EQ (outputsOn(), 0);
    // Set from disabled, with the count at 0, so the 3 below shows that standby itself turns the
    // windows on and does not merely keep them on.
    configuration.general.outputStatus.setValue (EngineOutputStatus::standby);
    EXPECT_EQ (outputsOn(), 3);
}

TEST_F (PalvoSDKEngineConfigurationTest, VideoOutputsAreCollectedBuiltinFirstAndAppended)
{
    EngineConfiguration configuration;

    // Added in this order because the expected list below depends on it.
    for (auto* name : { "Left", "Right" })
    {
        auto* output = new VideoOutputDeviceConfiguration();
        output->name.setValue (name);
        configuration.builtinVideoOutputs.append (output, true);
    }

    auto* extra = new VideoOutputDeviceConfiguration();
    extra->name.setValue ("Extra");
    configuration.additionalVideoOutputs.append (extra, true);

    zek::IgnoreVariableDependenciesDeclarator declarator;
    std::vector<EngineConfiguration::VideoOutputEntry> entries;
    // Called twice on the same vector on purpose: each call adds two builtin outputs and one
    // additional, so 3 and 3 make 6. A method that cleared the vector first would leave 3.
    EngineConfiguration::collectVideoOutputs (configuration, declarator, entries);
    EngineConfiguration::collectVideoOutputs (configuration, declarator, entries);

    // Fatal, since the names array has exactly six entries to compare with.
    ASSERT_EQ (entries.size(), 6u);
    const char* names[] = { "Left", "Right", "Extra", "Left", "Right", "Extra" };

    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].name, names[i]);
        // Checked before the machine is used on the next line.
        ASSERT_NE (entries[i].machine, nullptr);
        EXPECT_TRUE (entries[i].machine->isLocalMachine());
    }

    // By name: a class given picks its configuration even after an earlier one of the same name.
    auto* input = new VideoInputDeviceConfiguration();
    // Shares its name with the additional output, so only the class argument can tell the two
    // apart: without it the output is found first, with it the output is passed over.
    input->name.setValue ("Extra");
    configuration.videoInputs.append (input, true);
    EXPECT_EQ (configuration.findDeviceConfigurationByName ("Extra"), extra);
    EXPECT_EQ (configuration.findDeviceConfigurationByName ("Extra", VideoInputDeviceConfigurationClass::getInstance()), input);
    EXPECT_EQ (configuration.findDeviceConfigurationByName ("Nowhere"), nullptr);
}

TEST_F (PalvoSDKEngineConfigurationTest, OutsideAnEngineNoStandardOutputIsMade)
{
    EngineConfiguration configuration;

    for (int i = 0; i < 3; ++i)
        configuration.builtinVideoOutputs.append (new VideoOutputDeviceConfiguration(), true);

    // Three outputs of no factory: none is standard, and without an engine no new one comes.
    configuration.ensureStandardVideoOutput ("Main");
    // The list ends empty: each element was removed and nothing took its place.
    EXPECT_EQ (configuration.builtinVideoOutputs.getNumElements(), 0);
}

//==============================================================================
/** The factory of the standard video outputs, as the engine would have it. */
class StandardOutputTestFactory : public DeviceFactory
{
public:
    // Returns the constant used by the configuration itself, so the factory can be matched by
    // name.
    juce::String getDeviceTypeName() const override    { return EngineConfiguration::standardVideoOutputFactoryName; }
    // No device is needed, since the tests look only at configurations.
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override     { return nullptr; }
};

class StandardOutputTestFactoryClass : public zek::CppClassOf<StandardOutputTestFactory, StandardOutputTestFactoryClass>
{
public:
    StandardOutputTestFactoryClass() : CppClassOf ({ "DeviceFactory", false, { { "deviceIdentifierClass", "StringDeviceIdentifier" } }, {} }) {}
};


TEST_F (PalvoSDKEngineConfigurationTest, AnEngineKeepsExactlyOneStandardBuiltinOutput)
{
    // Declared outside the inner block, so the engine and the factory it holds are destroyed
    // before this scope ends the class registration.
    const ScopedTestClasses classes ("EngineConfigurationTestFactories", { zek::registerClass<StandardOutputTestFactoryClass> ("StandardOutputTestFactory") });
    {
        Engine engine;
        // Gives the engine a factory with the standard name; this is what separates this test from
        // the one without an engine.
        engine.deviceFactories.append (new StandardOutputTestFactory(), true);
        auto& configuration = engine.configuration;
        auto& outputs = configuration.builtinVideoOutputs;

        // Adds an output whose identifier carries the given factory name, the property by which
        // standard outputs are recognised, and returns it for comparison by address.
        const auto addOutput = [&] (const juce::String& factory)
        {
            auto* output = new VideoOutputDeviceConfiguration();
            output->deviceIdentifier.set (new DeviceIdentifier (nullptr, factory), false);
            outputs.append (output, true);
            return output;
        };

        // Three standard outputs: the first stays.
        auto* first = addOutput ("Standard Video Output");
        addOutput ("Standard Video Output");
        addOutput ("Standard Video Output");
        configuration.ensureStandardVideoOutput ("Main");
        // Fatal, since element 0 is read next.
        ASSERT_EQ (outputs.getNumElements(), 1);
        EXPECT_EQ (outputs.getTypedElement (0), first);

        // One of another factory: replaced by a new standard output of that name.
        outputs.clear (true);
        auto* other = addOutput ("Other Output");
        configuration.ensureStandardVideoOutput ("Main");
        ASSERT_EQ (outputs.getNumElements(), 1);
        auto* made = outputs.getTypedElement (0);
        EXPECT_NE (made, other);
        // The argument names the newly made output; in the first case no new output was needed, so
        // it had no effect on the list.
        EXPECT_EQ (made->name.get(), "Main");
        // Fatal, because the next line reads through the identifier.
        ASSERT_NE (made->deviceIdentifier.get(), nullptr);
        EXPECT_EQ (made->deviceIdentifier->factory.get(), "Standard Video Output");

        // No device bound to the audio input or output.
        EXPECT_EQ (configuration.getAudioInputDevice(), nullptr);
        EXPECT_EQ (configuration.getAudioOutputDevice(), nullptr);
    }
}

} // namespace
} // namespace palvo::enginetest
