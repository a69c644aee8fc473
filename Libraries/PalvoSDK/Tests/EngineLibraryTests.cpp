/*
 * Follows the engine part of the class registry through its life: what the PalvoSDK library
 * registers and in which order, what can be created by name, what is left after removal, and what
 * a second load yields. Two tables, engineClasses and sdkDeviceModuleClasses, hold the expected
 * names in registration order and are shared by the registration, removal and reload tests. Static
 * classes are reached through functions, so the same rows can be asked before and after the
 * library goes. The removal and reload tests change the global library tree, so the tests count on
 * the fixture for a loaded SDK. Smaller tests cover enumeration names, the local object space and
 * the list of plug-in class names.
 */
#include "PalvoSDK/Engine/Device/ADSREnvelope.h"
#include "PalvoSDK/Engine/Device/ADSRState.h"
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"
#include "PalvoSDK/Engine/Device/AudioDeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/AudioDeviceInformation.h"
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"
#include "PalvoSDK/Engine/Device/AudioInputChannelChoice.h"
#include "PalvoSDK/Engine/Device/AudioSpectrumWindow.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Device/MidiNote.h"
#include "PalvoSDK/Engine/Device/MidiNoteRange.h"
#include "PalvoSDK/Engine/Device/NullAudioDeviceFactory.h"
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"
#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineEnumerations.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/Engine/RootGroupTask.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

class SdkEngineLibraryTest : public test::SdkObjectModelTest
{
protected:
    // Takes library names from the top level down, joined by slashes. "PalvoSDK/Engine/Device" is
    // the device library inside the engine library.
    static zek::Library* findLibrary (const juce::String& path)
    {
        return zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);
    }
};

/** The engine classes of this build, in registration order, and each one's static class. */
struct EngineClass { const char* name; zek::Class* (*staticClass)(); };

// The rows are compared by index, so a class added to the engine needs its row at the same place.
// The removal test relies on the order as well: the RenderingEngine sub-library goes between the
// rows LocalElementObjectSpace and Engine, which are neighbours here.
const EngineClass engineClasses[] =
{
    { "NullAudioDeviceFactory",         [] { return NullAudioDeviceFactory::getStaticClass(); } },
    { "IOChannelAssignment",            [] { return IOChannelAssignment::getStaticClass(); } },
    { "FrameInformation",               [] { return FrameInformation::getStaticClass(); } },
    { "PalvoServerDeviceInformation",   [] { return PalvoServerDeviceInformation::getStaticClass(); } },
    { "PalvoServerInformation",         [] { return PalvoServerInformation::getStaticClass(); } },
    { "PalvoServer",                    [] { return PalvoServer::getStaticClass(); } },
    { "FlushStrategy",                  [] { return FlushStrategy::getStaticClass(); } },
    { "RenderingClockAdvancedParameters", [] { return RenderingClockAdvancedParameters::getStaticClass(); } },
    { "EngineOutputStatus",             [] { return EngineOutputStatus::getStaticClass(); } },
    { "ProcessAffinityMask",            [] { return ProcessAffinityMask::getStaticClass(); } },
    { "EngineGeneralConfiguration",     [] { return EngineGeneralConfiguration::getStaticClass(); } },
    { "EngineNetworkConfiguration",     [] { return EngineNetworkConfiguration::getStaticClass(); } },
    { "EngineConfiguration",            [] { return EngineConfiguration::getStaticClass(); } },
    { "RenderingContext",               [] { return RenderingContext::getStaticClass(); } },
    { "RootGroupTask",                  [] { return RootGroupTask::getStaticClass(); } },
    { "Engine",                         [] { return Engine::getStaticClass(); } },
    { "LocalElementObjectSpace",        [] { return LocalElementObjectSpace::getStaticClass(); } },
    { "LocalElementRenderingContext",   [] { return LocalElementRenderingContext::getStaticClass(); } },
    { "RenderingService",               [] { return RenderingService::getStaticClass(); } },
    { "DynamicallyLinkedPluginLibrary", [] { return DynamicallyLinkedPluginLibrary::getStaticClass(); } },
    { "PalvoProgram",                   [] { return PalvoProgram::getStaticClass(); } },
};

/** What a device module class's meta-class is. */
enum class SdkDeviceModuleMeta { cppClass, enumeration };

// Gives the table a plain function pointer for each meta-class and converts the result to
// zek::Class* on return. getInstance() is asked at every call, so after the library has been
// removed the same pointer can report null.
template <class MetaClass>
zek::Class* sdkDeviceModuleStaticClass()    { return MetaClass::getInstance(); }

/** The device module's classes in the order its library registers them, each with its static class
    pointer and the kind of its meta-class. */
struct SdkDeviceModuleClass { const char* name; zek::Class* (*staticClass)(); SdkDeviceModuleMeta meta; };

// Row i stands for class i of PalvoSDK/Engine/Device. The last column says which meta-class the
// test demands: rows such as ADSRState or MidiMessageKind must be a zek::EnumerationClass, the
// others a zek::CppClass. RemoteDeviceIdentifier stands ahead of DeviceSelector, which has it as
// its base.
const SdkDeviceModuleClass sdkDeviceModuleClasses[] =
{
    { "DeviceIdentifier", sdkDeviceModuleStaticClass<DeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "StringDeviceIdentifier", sdkDeviceModuleStaticClass<StringDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "NetworkAddressDeviceIdentifier", sdkDeviceModuleStaticClass<NetworkAddressDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "PositiveIntegerDeviceIdentifier", sdkDeviceModuleStaticClass<PositiveIntegerDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "BoardAndChannelDeviceIdentifier", sdkDeviceModuleStaticClass<BoardAndChannelDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "RemoteMachineSelector", sdkDeviceModuleStaticClass<RemoteMachineSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "RemoteDeviceIdentifier", sdkDeviceModuleStaticClass<RemoteDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "DeviceSelector", sdkDeviceModuleStaticClass<DeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "DeviceServer", sdkDeviceModuleStaticClass<DeviceServerClass>, SdkDeviceModuleMeta::cppClass },
    { "Device", sdkDeviceModuleStaticClass<DeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "DeviceFactory", sdkDeviceModuleStaticClass<DeviceFactoryClass>, SdkDeviceModuleMeta::cppClass },
    { "SingleDeviceFactory", sdkDeviceModuleStaticClass<SingleDeviceFactoryClass>, SdkDeviceModuleMeta::cppClass },
    { "RefreshDeviceEnumerationMessage", sdkDeviceModuleStaticClass<RefreshDeviceEnumerationMessageClass>, SdkDeviceModuleMeta::cppClass },
    { "PPMVuMeter", sdkDeviceModuleStaticClass<PPMVuMeterClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDeviceIdentifier", sdkDeviceModuleStaticClass<AudioDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDeviceInformation", sdkDeviceModuleStaticClass<AudioDeviceInformationClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDeviceChannel", sdkDeviceModuleStaticClass<AudioDeviceChannelClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDeviceBufferSize", sdkDeviceModuleStaticClass<AudioDeviceBufferSizeClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDeviceSampleRate", sdkDeviceModuleStaticClass<AudioDeviceSampleRateClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDevice", sdkDeviceModuleStaticClass<AudioDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioSpectrumWindow", sdkDeviceModuleStaticClass<AudioSpectrumWindowClass>, SdkDeviceModuleMeta::enumeration },
    { "StandardAudioDevice", sdkDeviceModuleStaticClass<StandardAudioDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoSignalMode", sdkDeviceModuleStaticClass<VideoSignalModeClass>, SdkDeviceModuleMeta::enumeration },
    { "VideoSignalMonitor", sdkDeviceModuleStaticClass<VideoSignalMonitorClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoFrameMetadata", sdkDeviceModuleStaticClass<VideoFrameMetadataClass>, SdkDeviceModuleMeta::cppClass },
    { "FrameAccuracyStatistics", sdkDeviceModuleStaticClass<FrameAccuracyStatisticsClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoInputDevice", sdkDeviceModuleStaticClass<VideoInputDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoInputDeviceSelector", sdkDeviceModuleStaticClass<VideoInputDeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "Pixel2dBufferVideoInputDevice", sdkDeviceModuleStaticClass<Pixel2dBufferVideoInputDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoOutputDevice", sdkDeviceModuleStaticClass<VideoOutputDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoOutputDeviceSelector", sdkDeviceModuleStaticClass<VideoOutputDeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "DownloadedVideoOutputDevice", sdkDeviceModuleStaticClass<DownloadedVideoOutputDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "ControllerIdentifier", sdkDeviceModuleStaticClass<ControllerIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "ControlDevice", sdkDeviceModuleStaticClass<ControlDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "ControlDeviceSelector", sdkDeviceModuleStaticClass<ControlDeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "ControlEventMessage", sdkDeviceModuleStaticClass<ControlEventMessageClass>, SdkDeviceModuleMeta::cppClass },
    { "UniverseSelector", sdkDeviceModuleStaticClass<UniverseSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "UniverseComponentSelector", sdkDeviceModuleStaticClass<UniverseComponentSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "UniverseComponentControllerIdentifier", sdkDeviceModuleStaticClass<UniverseComponentControllerIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "UniverseControllerIdentifier", sdkDeviceModuleStaticClass<UniverseControllerIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "UniverseControlDeviceSelector", sdkDeviceModuleStaticClass<UniverseControlDeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "UniverseControlDevice", sdkDeviceModuleStaticClass<UniverseControlDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "ClockDeviceSelector", sdkDeviceModuleStaticClass<ClockDeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "ClockDevice", sdkDeviceModuleStaticClass<ClockDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "ADSREnvelope", sdkDeviceModuleStaticClass<ADSREnvelopeClass>, SdkDeviceModuleMeta::cppClass },
    { "ADSRState", sdkDeviceModuleStaticClass<ADSRStateClass>, SdkDeviceModuleMeta::enumeration },
    { "MidiNote", sdkDeviceModuleStaticClass<MidiNoteClass>, SdkDeviceModuleMeta::cppClass },
    { "MidiNoteRange", sdkDeviceModuleStaticClass<MidiNoteRangeClass>, SdkDeviceModuleMeta::cppClass },
    { "MidiControlDevice", sdkDeviceModuleStaticClass<MidiControlDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "MidiControlDeviceSelector", sdkDeviceModuleStaticClass<MidiControlDeviceSelectorClass>, SdkDeviceModuleMeta::cppClass },
    { "MidiRealTimeMessageKind", sdkDeviceModuleStaticClass<MidiRealTimeMessageKindClass>, SdkDeviceModuleMeta::enumeration },
    { "MidiMachineControlCommand", sdkDeviceModuleStaticClass<MidiMachineControlCommandClass>, SdkDeviceModuleMeta::enumeration },
    { "MidiMessageKind", sdkDeviceModuleStaticClass<MidiMessageKindClass>, SdkDeviceModuleMeta::enumeration },
    { "MidiControllerIdentifier", sdkDeviceModuleStaticClass<MidiControllerIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "MidiFilesControlDevice", sdkDeviceModuleStaticClass<MidiFilesControlDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "MidiFilesControlDeviceFactory", sdkDeviceModuleStaticClass<MidiFilesControlDeviceFactoryClass>, SdkDeviceModuleMeta::cppClass },
    { "SaveStateToFileRemoteCall", sdkDeviceModuleStaticClass<SaveStateToFileRemoteCallClass>, SdkDeviceModuleMeta::cppClass },
    { "StorageDeviceService", sdkDeviceModuleStaticClass<StorageDeviceServiceClass>, SdkDeviceModuleMeta::cppClass },
    { "StorageDeviceIdentifier", sdkDeviceModuleStaticClass<StorageDeviceIdentifierClass>, SdkDeviceModuleMeta::cppClass },
    { "StorageDevice", sdkDeviceModuleStaticClass<StorageDeviceClass>, SdkDeviceModuleMeta::cppClass },
    { "DeviceNetworkSharingMode", sdkDeviceModuleStaticClass<DeviceNetworkSharingModeClass>, SdkDeviceModuleMeta::enumeration },
    { "DeviceConfiguration", sdkDeviceModuleStaticClass<DeviceConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioDeviceConfiguration", sdkDeviceModuleStaticClass<AudioDeviceConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioInputConfiguration", sdkDeviceModuleStaticClass<AudioInputConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioInputChannelChoice", sdkDeviceModuleStaticClass<AudioInputChannelChoiceClass>, SdkDeviceModuleMeta::cppClass },
    { "AudioOutputConfiguration", sdkDeviceModuleStaticClass<AudioOutputConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "ControlDeviceConfiguration", sdkDeviceModuleStaticClass<ControlDeviceConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoInputDeviceConfiguration", sdkDeviceModuleStaticClass<VideoInputDeviceConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "VideoOutputDeviceConfiguration", sdkDeviceModuleStaticClass<VideoOutputDeviceConfigurationClass>, SdkDeviceModuleMeta::cppClass },
    { "GraphicsWindowChoice", sdkDeviceModuleStaticClass<GraphicsWindowChoiceClass>, SdkDeviceModuleMeta::cppClass },
    { "ClockInputConfiguration", sdkDeviceModuleStaticClass<ClockInputConfigurationClass>, SdkDeviceModuleMeta::cppClass },
};

// The SDK library itself is a pure container: it must hold no classes of its own, and its modules
// are compared by index, so their order counts. The engine is then checked in the same way against
// engineClasses.
TEST_F (SdkEngineLibraryTest, TheSDKAddsItsEightModulesInOrderAndTheEngineItsDeviceLibraryFirst)
{
    auto* sdk = findLibrary ("PalvoSDK");
    ASSERT_NE (sdk, nullptr);
    EXPECT_EQ (sdk->getNumClasses(), 0);
    EXPECT_TRUE (sdk->getDescription().isEmpty());

    const juce::StringArray expected { "Type", "Graphics", "File", "Engine", "Element", "Tool", "Layer", "Project" };
    // Fatal, because the loop runs over the expected names and asks the library for a module at
    // each of those indices.
    ASSERT_EQ (sdk->getNumSubLibraries(), expected.size());

    for (int i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (sdk->getSubLibrary (i)->getLibraryName(), expected[i]);
        EXPECT_EQ (sdk->getSubLibrary (i)->getParent(), sdk);
        EXPECT_TRUE (sdk->getSubLibrary (i)->isDeclared());
        EXPECT_TRUE (sdk->getSubLibrary (i)->getDescription().isEmpty());
    }

    // Device must stand at index 0, ahead of RenderingEngine. The removal test shows the other
    // side of this order, where Device is the last of the two to go.
    auto* engine = findLibrary ("PalvoSDK/Engine");
    ASSERT_EQ (engine->getNumSubLibraries(), 2);
    EXPECT_EQ (engine->getSubLibrary (0)->getLibraryName(), "Device");
    EXPECT_EQ (engine->getSubLibrary (1)->getLibraryName(), "RenderingEngine");
    // Fatal, because the loop below uses the library's class count to index engineClasses.
    ASSERT_EQ (engine->getNumClasses(), (int) std::size (engineClasses));

    for (int i = 0; i < engine->getNumClasses(); ++i)
    {
        SCOPED_TRACE (engineClasses[i].name);
        // Position, name and static class must lead to one class object. A class registered at the
        // wrong place fails here, even if its name can be found.
        EXPECT_EQ (engine->getClassAt (i), zek::findClass (engineClasses[i].name));
        EXPECT_EQ (engine->getClassAt (i), engineClasses[i].staticClass());
        EXPECT_EQ (engine->getClassAt (i)->getIdentifierName() + "Class",
                   juce::String (engineClasses[i].name) + "Class");
    }
}

// Checks each class from several sides: its place in the library, its name in the registry, its
// static pointer, the library it reports as its owner, and the kind of its meta-class.
TEST_F (SdkEngineLibraryTest, TheDeviceLibraryRegistersTheModulesClassesInTheModulesOrder)
{
    auto* device = findLibrary ("PalvoSDK/Engine/Device");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getLibraryName(), "Device");
    EXPECT_EQ (device->getNumSubLibraries(), 0);
    EXPECT_EQ (device->getNumGenerators(), 0);
    // Fatal for the same reason as in the engine test: a longer class list would run past the end
    // of the table.
    ASSERT_EQ (device->getNumClasses(), (int) std::size (sdkDeviceModuleClasses));

    for (int i = 0; i < device->getNumClasses(); ++i)
    {
        const auto& row = sdkDeviceModuleClasses[i];
        SCOPED_TRACE (row.name);
        auto* cls = device->getClassAt (i);
        EXPECT_EQ (cls->getClassExpressionText(), row.name);
        EXPECT_EQ (zek::findClass (row.name), cls);
        EXPECT_EQ (row.staticClass(), cls);
        // A name found in the registry says nothing about who registered it, so the class has to
        // report this very library as its owner.
        EXPECT_EQ (cls->getLibrary(), device);
        EXPECT_TRUE (cls->isDeclared());

        // The two kinds exclude each other. An enumeration must not also be a zek::CppClass, and a
        // class that is neither fails the second comparison.
        const bool enumeration = dynamic_cast<zek::EnumerationClass*> (cls) != nullptr;
        EXPECT_EQ (enumeration, row.meta == SdkDeviceModuleMeta::enumeration);
        EXPECT_EQ (dynamic_cast<zek::CppClass*> (cls) != nullptr, ! enumeration);
    }

    auto* selector = zek::findClass ("DeviceSelector");
    ASSERT_NE (selector, nullptr);
    EXPECT_FALSE (selector->isAbstract());
    // A device selector is itself a remote device identifier. It must also be concrete, so that it
    // can be created by name.
    EXPECT_EQ (selector->getBaseClass(), zek::findClass ("RemoteDeviceIdentifier"));

    // The silent audio factory and the channel totals are the engine's own, not the module's.
    for (auto* name : { "NullAudioDeviceFactory", "IOChannelAssignment" })
        EXPECT_EQ (zek::findClass (name)->getLibrary(), findLibrary ("PalvoSDK/Engine")) << name;
}

// Creates each engine class by name, then takes a closer look at the rendering service, the root
// task and the program class.
TEST_F (SdkEngineLibraryTest, EveryEngineClassButTheProgramIsCreatedByNameAndTheServiceStartsNoThread)
{
    for (auto& c : engineClasses)
    {
        SCOPED_TRACE (c.name);
        auto created = create (c.name);
        // Comparing two booleans covers both directions: null is required for PalvoProgram and
        // forbidden for every other row.
        EXPECT_EQ (created == nullptr, juce::String (c.name) == "PalvoProgram");

        if (created != nullptr)
        {
            EXPECT_EQ (created->getClass(), zek::findClass (c.name));
            // A new object has no parent. It belongs to the pointer returned by create() and goes
            // at the end of each pass.
            EXPECT_EQ (created->getParent(), nullptr);
        }
    }

    // The attempt to create PalvoProgram in the loop must not have left a process-wide program
    // instance behind.
    EXPECT_FALSE (zek::Program::hasInstance());

    auto created = create ("RenderingService");
    ASSERT_NE (created, nullptr);
    auto& service = dynamic_cast<RenderingService&> (*created);
    // Construction alone must not set the service going: it is not running, and no caller is
    // driving it either.
    EXPECT_FALSE (service.isRunning());
    EXPECT_FALSE (service.isCallerDriven());
    // The service keeps two object spaces that are told apart by name. A LocalElementObjectSpace
    // is also named "data", as its own test shows.
    EXPECT_EQ (service.dataSpace.getSpaceName(), "data");
    EXPECT_EQ (service.engineSpace.getSpaceName(), "engine");

    const ExpectedClass table[] =
    {
        { "RootGroupTask", "GroupTask", false, {} },
        { "LocalElementObjectSpace", "ObjectSpace", false, { { "name", "String" } } },
        { "DynamicallyLinkedPluginLibrary", "Library", false, {} },
    };

    for (auto& row : table)
    {
        // Rows with no variables of their own: only base, abstractness and the class made.
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        // Equal totals mean that the class adds no variables to those of its base. A variable
        // added to one of these three classes would fail here.
        EXPECT_EQ (cls->getNumVariables(), cls->getBaseClass()->getNumVariables());
    }

    auto root = create ("RootGroupTask");
    ASSERT_NE (root, nullptr);
    auto& tasks = dynamic_cast<RootGroupTask&> (*root);
    // As created, the root task can be neither paused nor cancelled.
    EXPECT_FALSE (tasks.pausable.getValue());
    EXPECT_FALSE (tasks.cancelable.getValue());

    auto* serviceClass = zek::findClass ("RenderingService");
    // Index of the first variable the service declares itself. Its own five take the places from
    // inherited to inherited + 4.
    const auto inherited = serviceClass->getNumInheritedVariables();
    // Fatal, since the loop below asks for five declarations behind the inherited ones.
    ASSERT_EQ (serviceClass->getNumVariables(), inherited + 5);
    const char* names[] = { "dataSpace", "documentsWithUnsavedChanges", "engineSpace", "graphicsContext", "standardResources" };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (serviceClass->getVariableDeclarationAt (inherited + i)->getName(), names[i]);
        // Place and name must lead to the same variable of the object, so the order inside the
        // object has to follow the order of the declarations in its class.
        EXPECT_EQ (service.getVariable (inherited + i), service.findVariable (names[i]));
    }

    auto* program = zek::findClass ("PalvoProgram");
    EXPECT_TRUE (program->isAbstract());
    // The inherited count is also the index of the first variable the program adds, and that has
    // to be its rendering service.
    EXPECT_EQ (program->getVariableDeclarationAt (program->getNumInheritedVariables())->getName(), "renderingService");
}

// Sends each name through loading, number, text and shown form. For "beforeGraphicsOutput" the
// load gives 3, toString() gives the same name back, and getElementName() splits it into "Before
// Graphics Output".
TEST_F (SdkEngineLibraryTest, EnumerationsReadAndWriteTheirElementNamesAndShowThemAsWords)
{
    struct Case { zek::Class* cls; const char* name; int value; const char* shown; };
    const Case cases[] =
    {
        { FlushStrategy::getStaticClass(),      "none",                     0, "None" },
        { FlushStrategy::getStaticClass(),      "beforeGraphicsOutput",     3, "Before Graphics Output" },
        { FlushStrategy::getStaticClass(),      "afterFrameBufferRender",   8, "After Frame Buffer Render" },
        { EngineOutputStatus::getStaticClass(), "disabled",                 0, "Disabled" },
        { EngineOutputStatus::getStaticClass(), "standby",                  1, "Standby" },
        { EngineOutputStatus::getStaticClass(), "active",                   2, "Active" },
    };

    zek::ExecutionContext context;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts at 0, so for the rows that expect 0 the value alone proves little. There the
        // asserted result of the load shows that the name was accepted.
        zek::Enumeration value (c.cls, 0);
        ASSERT_TRUE (zek::loadObjectFromState (value, context, zek::makeState (juce::String (c.name)), false));
        EXPECT_EQ (value.getValue(), c.value);
        EXPECT_EQ (value.toString(), c.name);
        EXPECT_EQ (value.getElementName(), c.shown);
    }

    EXPECT_EQ (FlushStrategy().getValue(), 0);
    EXPECT_EQ (EngineOutputStatus().getValue(), 0);
    // FlushStrategy ends at 8, which makes 9 the first number outside it. EngineOutputStatus ends
    // at 2, so 3 is its first invalid value.
    EXPECT_TRUE (FlushStrategy (8).isValid());
    EXPECT_FALSE (FlushStrategy (9).isValid());
    EXPECT_FALSE (EngineOutputStatus (3).isValid());
    // A number outside the range is kept, neither clamped nor replaced by the default, and is
    // written as digits because no name belongs to it.
    EXPECT_EQ (EngineOutputStatus (3).toString(), "3");
}

/** A sub-library that notes, as it goes, which engine classes are still registered. */
struct RemovalProbe : public zek::Library
{
    // Keeps a reference to the caller's vector. The vector is filled by the destructor, so it has
    // to outlive the library that owns the probe.
    RemovalProbe (juce::String probeName, std::vector<juce::String>& registeredWhenRemoved)
        : name (std::move (probeName)), registered (registeredWhenRemoved) {}

    // Runs when the owning library destroys its sub-libraries, so the list is a snapshot of that
    // moment in the removal. A static class that is not null counts as registered. Engine names
    // are noted first, then device names, each in table order, and an expected list must be built
    // in the same order.
    ~RemovalProbe() override
    {
        for (auto& c : engineClasses)
            if (c.staticClass() != nullptr)
                registered.push_back (c.name);

        for (auto& c : sdkDeviceModuleClasses)
            if (c.staticClass() != nullptr)
                registered.push_back (c.name);
    }

    juce::String getLibraryName() const override    { return name; }

    juce::String name;
    std::vector<juce::String>& registered;
};

// Hangs a probe into both sub-libraries of the engine, removes the whole SDK and compares what the
// probes saw. The two lists fix the points of the teardown at which RenderingEngine and Device go.
TEST_F (SdkEngineLibraryTest, RemovalLeavesNoEngineClassAndTakesTheSubLibrariesAtTheirPlaces)
{
    // Filled from the probes' destructors during removeLibrary() below. As locals of the test they
    // are still alive at that point.
    std::vector<juce::String> whenRenderingEngineWent, whenDeviceWent;
    findLibrary ("PalvoSDK/Engine/RenderingEngine")->addLibrary (std::make_unique<RemovalProbe> ("Probe", whenRenderingEngineWent));
    findLibrary ("PalvoSDK/Engine/Device")->addLibrary (std::make_unique<RemovalProbe> ("Probe", whenDeviceWent));

    // The probes belong to libraries inside the SDK and die with it, so both lists are complete
    // when this returns.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    // "RenderingEngine" goes after LocalElementObjectSpace and before Engine, while every class of
    // the device module is still there.
    std::vector<juce::String> beforeRenderingEngine { "NullAudioDeviceFactory", "IOChannelAssignment",
                                                       "FrameInformation", "PalvoServerDeviceInformation", "PalvoServerInformation",
                                                       "PalvoServer", "FlushStrategy", "RenderingClockAdvancedParameters",
                                                       "EngineOutputStatus", "ProcessAffinityMask", "EngineGeneralConfiguration",
                                                       "EngineNetworkConfiguration", "EngineConfiguration", "RenderingContext",
                                                       "RootGroupTask", "Engine" };

    // The device classes come last and in table order, because the probe appends them after the
    // engine classes.
    for (auto& c : sdkDeviceModuleClasses)
        beforeRenderingEngine.push_back (c.name);

    // The list above names the first 16 of the 21 engine classes. The last five, from
    // LocalElementObjectSpace to PalvoProgram, must already be gone, which fits a teardown that
    // runs against the order of registration.
    EXPECT_EQ (whenRenderingEngineWent, beforeRenderingEngine);
    // "Device" goes after every engine class, its own classes first.
    EXPECT_TRUE (whenDeviceWent.empty()) << whenDeviceWent.front();

    // Registry and static pointer are separate ways to a class, so both have to be cleared. A
    // pointer left behind would still offer a class that the registry no longer knows.
    for (auto& c : engineClasses)
    {
        EXPECT_EQ (zek::findClass (c.name), nullptr) << c.name;
        EXPECT_EQ (c.staticClass(), nullptr) << c.name;
    }

    for (auto& c : sdkDeviceModuleClasses)
    {
        EXPECT_EQ (zek::findClass (c.name), nullptr) << c.name;
        EXPECT_EQ (c.staticClass(), nullptr) << c.name;
    }

    // File, Session and FileReference stand in neither table. They show that the removal reached
    // beyond the engine to the rest of the SDK.
    for (auto* name : { "Device", "DeviceConfiguration", "VideoOutputDeviceConfiguration", "File", "Session", "FileReference" })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // The lookup by name above does not ask for a template instance. This line does, and without
    // the SDK no FileReference class may be made for Object.
    EXPECT_EQ (zek::getTemplateClass ("FileReference", zek::findClass ("Object")), nullptr);
}

/** How many classes of the library tree under library are registered under name. */
int countSdkClassesNamed (const zek::Library& library, const juce::String& name)
{
    // Adds up the direct classes of this library and the results of the same function for each
    // sub-library, so the whole tree is visited. A name held once by a library and once by one of
    // its sub-libraries gives 2.
    int count = 0;

    for (int i = 0; i < library.getNumClasses(); ++i)
        if (library.getClassAt (i)->getClassExpressionText() == name)
            ++count;

    for (int i = 0; i < library.getNumSubLibraries(); ++i)
        count += countSdkClassesNamed (*library.getSubLibrary (i), name);

    return count;
}

// Removes the SDK and loads it again in the same process. The second load must produce the same
// order of classes, set the static pointers to the new class objects and leave no name in the tree
// twice.
TEST_F (SdkEngineLibraryTest, LoadedAgainTheDeviceModuleHoldsEachOfItsClassesOnce)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    topLevel.resetDefaultObjects();
    topLevel.removeLibrary ("PalvoSDK");
    // The top-level library takes ownership of the new SDK library. From here on, names and static
    // pointers must refer to the classes of this load.
    topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());

    // Looked up by path after the reload, because a pointer taken earlier would refer to the
    // removed library.
    auto* device = findLibrary ("PalvoSDK/Engine/Device");
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->getNumClasses(), (int) std::size (sdkDeviceModuleClasses));

    for (int i = 0; i < device->getNumClasses(); ++i)
    {
        const auto& row = sdkDeviceModuleClasses[i];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (device->getClassAt (i)->getClassExpressionText(), row.name);
        EXPECT_EQ (zek::findClass (row.name), device->getClassAt (i));
        EXPECT_EQ (row.staticClass(), device->getClassAt (i));
        // Counts from the top level and not from the device library, so a copy registered anywhere
        // else in the tree would raise the result to 2.
        EXPECT_EQ (countSdkClassesNamed (topLevel, row.name), 1);
    }

    for (auto& c : engineClasses)
    {
        // Two nulls would also compare equal here. The count of 1 on the next line is what shows
        // that the class is present.
        EXPECT_EQ (zek::findClass (c.name), c.staticClass()) << c.name;
        EXPECT_EQ (countSdkClassesNamed (topLevel, c.name), 1) << c.name;
    }
}

// Follows the lookup through three states: an object in the local space's own tree, an object
// known only to the fallback given to setRootElement(), and an empty space after
// clearLocalSpace().
TEST_F (SdkEngineLibraryTest, ALocalSpaceIsNamedDataAndAsksItsFallbackForWhatItDoesNotHold)
{
    LocalElementObjectSpace space;
    EXPECT_EQ (space.getName(), "data");

    // Declared after space and therefore destroyed before it. By then the local space no longer
    // asks it, because clearLocalSpace() has run.
    zek::ObjectSpace data ("data");
    auto* shared = new zek::NameableObject ("shared");
    data.setRootObject (shared, false);

    auto* local = new zek::NameableObject ("local");
    space.setRootElement (local, &data);
    EXPECT_EQ (space.getRoot(), local);
    EXPECT_EQ (space.findObject (local->getUid()), local);

    // An identifier only the data space holds resolves through it.
    ASSERT_NE (shared->getUid(), local->getUid());
    // The identifiers were just shown to differ, so the local root cannot be the one that answers.
    // The result has to come from the data space.
    EXPECT_EQ (space.findObject (shared->getUid()), shared);

    space.clearLocalSpace();
    EXPECT_EQ (space.getRoot(), nullptr);
    // shared still exists, as data is cleared only afterwards. The null therefore means that the
    // local space has let go of its fallback, not that the object has gone.
    EXPECT_EQ (space.findObject (shared->getUid()), nullptr);
    data.clear();
}

// The test loads no plug-in, so none of the listed names may resolve. A name that did would be a
// class the SDK declares although the list leaves it to plug-ins.
TEST_F (SdkEngineLibraryTest, ClassesThatOnlyPlugInsBringAreNotDeclaredByTheSDK)
{
    for (auto* name : pluginClassNames::all)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;
}

// Reads the header as text, since C++ cannot enumerate the constants of a namespace. Equal sizes
// together with a count of 1 for each declared name leave no room for a missing, doubled or extra
// entry, as long as the declared names differ from one another.
TEST (SdkPluginClassNames, TheListOfAllHoldsEveryNameOnce)
{
    // Every name the header declares, read from its text, is in `all`, once.
    const juce::File header (juce::String (ZEK_SOURCE_ROOT) + "/Libraries/PalvoSDK/PluginClassNames.h");
    // The path is built from ZEK_SOURCE_ROOT, so the source tree has to be present when the test
    // runs, not just when it is built.
    ASSERT_TRUE (header.existsAsFile()) << header.getFullPathName();

    juce::StringArray declared;

    // From a line such as constexpr const char* layer = "Layer"; this keeps the text between the
    // quotes, Layer. Lines with [] declare an array and are skipped. A declaration is seen only if
    // it begins its line, and its name is read only if the equals sign, one space and the opening
    // quote follow each other on that line.
    for (auto line : juce::StringArray::fromLines (header.loadFileAsString()))
        if (line.trim().startsWith ("constexpr const char* ") && ! line.contains ("[]"))
            declared.add (line.fromFirstOccurrenceOf ("= \"", false, false).upToFirstOccurrenceOf ("\"", false, false));

    juce::StringArray listed;

    for (auto* name : pluginClassNames::all)
        listed.add (name);

    // Guards the text search itself. If the header were written differently and no line matched,
    // declared would be empty and the loop below would check nothing.
    EXPECT_GT (declared.size(), 10);
    EXPECT_EQ (listed.size(), declared.size());

    for (auto& name : declared)
    {
        int count = 0;

        for (auto& each : listed)
            count += each == name ? 1 : 0;

        // A count of 0 means the name is missing from the list, and 2 or more means it was entered
        // repeatedly.
        EXPECT_EQ (count, 1) << name;
    }
}

// The folders of the path are dropped, but the extension stays part of the library's name.
TEST (SdkPluginLibrary, IsNamedAfterItsModuleFile)
{
    DynamicallyLinkedPluginLibrary library (juce::File ("/opt/engine/Plugins/GeometryLayers.so"));
    EXPECT_EQ (library.getLibraryName(), "GeometryLayers.so");
}

} // namespace
} // namespace palvo
