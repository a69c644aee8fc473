// The engine program: the services it finds, the plug-ins it loads, how it stops its rendering
// service and the order in which it takes the libraries down.

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Core/StandardOutputExecutionContextView.h"

#include <atomic>
#include <thread>

namespace palvo
{
namespace
{

/** An engine program whose hooks record what they saw, and whose library steps a test may call. */
class ProgramTestProgram : public PalvoProgram
{
public:
    ProgramTestProgram() : PalvoProgram ("PalvoProgramTest", "test") {}

    using PalvoProgram::registerLibraries;
    using PalvoProgram::unregisterLibraries;

    /** Run on the service's thread once its data root has joined its space. */
    std::function<void (RenderingService&)> onDataRoot;
    /** Run on the service's thread once the engine has its configuration. */
    std::function<void (RenderingEngine&)> onEngine;

protected:
    // Most tests leave the hook unset, and calling an empty std::function throws, hence the test
    // before the call.
    void engineConfigurationLoaded (RenderingService&, RenderingEngine& engine) override
    {
        if (onEngine)
            onEngine (engine);
    }

    // Comes earlier in the service's start than the engine hook's use in these tests requires:
    // what a test adds to the data root here is still picked up by the same start.
    void dataRootCreated (RenderingService& service, DataRootDirectory&) override
    {
        if (onDataRoot)
            onDataRoot (service);
    }
};

/** A library that is no plug-in. */
class ProgramTestPlainLibrary : public zek::Library
{
public:
    explicit ProgramTestPlainLibrary (juce::String n) : name (std::move (n)) {}
    juce::String getLibraryName() const override    { return name; }

private:
    juce::String name;
};

/** A plug-in linked in, noting what still exists as it is taken out. */
class ProgramTestStaticPlugin : public PluginLibrary
{
public:
    // Keeps references only, so the program and the log must outlive the moment the plug-in is
    // taken out.
    ProgramTestStaticPlugin (PalvoProgram& p, juce::StringArray& l) : program (p), log (l) {}
    juce::String getLibraryName() const override    { return "ProgramTestStatic"; }

    // Writes two entries for each unloading: first whether the program still has its rendering
    // service, then whether the SDK's classes can still be looked up. The joined log thus shows
    // both the order of the teardown and how often this ran.
    void pluginUnloading() override
    {
        log.add (juce::String ("service ") + (program.getRenderingService() != nullptr ? "alive" : "gone"));
        log.add (juce::String ("SDK ") + (zek::findClass ("RenderingService") != nullptr ? "declared" : "gone"));
    }

private:
    PalvoProgram& program;
    juce::StringArray& log;
};

// Direct sub-libraries only, in the order the library holds them. The result is left unsorted
// because tests compare that order.
juce::StringArray getSubLibraryNames (zek::Library& library)
{
    juce::StringArray names;

    for (int i = 0; i < library.getNumSubLibraries(); ++i)
        names.add (library.getSubLibrary (i)->getLibraryName());

    return names;
}

/** The SDK's object model, a private data folder and a recording engine program. */
class PalvoProgramTest : public enginetest::EngineModelTest
{
protected:
    // The members are already built when this body runs, so the program can be asked where it
    // would write.
    PalvoProgramTest()
    {
        // Never the user's own files.
        if (! program.getConfigurationFile ("Engine").isAChildOf (dataFolder.getFolder()))
        {
            // A recorded failure alone would let the test body run and save configurations to that
            // place, so the process ends instead.
            ADD_FAILURE() << "The configurations are not in the test's folder";
            std::abort();
        }

        program.getExecutionContext().addView (std::make_unique<zek::StandardOutputExecutionContextView> (output));
    }

    // The service is stopped and released here in the body, while all members still exist. Left to
    // the members' own destruction, output would go first, being declared last, and the program's
    // view would still refer to it.
    ~PalvoProgramTest() override
    {
        program.stopServices();
        program.renderingService.set (nullptr, false);
        executableFolder.deleteRecursively();
    }

    /** A copy of the test plug-in as name in folder. */
    static void copyTestPlugin (const juce::File& folder, const juce::String& name)
    {
        // A failed ASSERT leaves this helper only; the calling test carries on and then fails on
        // its own checks.
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (test::getTestPluginModule().copyFileTo (folder.getChildFile (name))) << name;
    }

    juce::String getOutput() const  { return juce::String (output.str()); }

    // Declared before the program so that the folder is in place when the program is constructed
    // and goes only after the program has gone.
    enginetest::ScopedDataFolder dataFolder;
    ProgramTestProgram program;
    // Just an unused name at first: the folder appears when a test copies a plug-in into it, and
    // tests without plug-ins never create it.
    const juce::File executableFolder { juce::File::createTempFile ("PalvoProgramExecutable") };

private:
    std::ostringstream output;
};

//==============================================================================
TEST_F (PalvoProgramTest, DataAndRenderingFindTheRenderingServiceAndNoOtherName)
{
    // Before a service is created, even the two names that later succeed find nothing.
    for (auto* name : { "data", "rendering", "userinterface", "" })
        EXPECT_EQ (program.findService (name), nullptr) << name;

    auto& service = program.createRenderingService ({}, true, false);
    EXPECT_EQ (service.getServiceName(), "rendering");
    EXPECT_EQ (program.getRenderingService(), &service);

    // Creation is enough for the lookup; the service has not been started in this test.
    EXPECT_EQ (program.findService ("data"), &service);
    EXPECT_EQ (program.findService ("rendering"), &service);
    EXPECT_EQ (program.findService ("userinterface"), nullptr);
    // The names are matched with their case.
    EXPECT_EQ (program.findService ("Rendering"), nullptr);

    // A new service replaces the old one: both names find the new one.
    auto& second = program.createRenderingService ({}, true, false);
    // Compared with second alone: service refers to the replaced object and is not touched from
    // here on.
    EXPECT_EQ (program.findService ("data"), &second);
    EXPECT_TRUE (second.engineSpace.isMirroringEnabled());
    EXPECT_TRUE (second.dataSpace.isMirroringEnabled());
}

TEST_F (PalvoProgramTest, ThreadsFindTheServiceThatRunsOnThemOrThatRegisteredThem)
{
    // Starting does not create a service by itself; with none there it reports false.
    EXPECT_FALSE (program.startRenderingService (false));

    auto& service = program.createRenderingService ({}, true, false);
    ASSERT_TRUE (program.startRenderingService (false)) << getOutput();

    const auto here = juce::Thread::getCurrentThreadId();
    // Started with false, the service belongs to the thread that made the call, so the test's own
    // thread leads to it.
    EXPECT_EQ (program.getServiceForThread (here), &service);

    // Another service registers the thread it runs on, and forgets it again.
    zek::Service other ("storage");
    std::atomic<juce::Thread::ThreadID> otherThread { nullptr };
    // Each starts with the value that would fail its check: foundThere is null until the lookup
    // finds other, and foundAfter is other until the lookup finds nothing.
    std::atomic<zek::Service*> foundThere { nullptr }, foundAfter { &other };

    // Registration takes no thread argument and applies to the calling thread, so both steps and
    // both lookups run on a thread that no service has yet.
    std::thread thread ([&]
    {
        otherThread = juce::Thread::getCurrentThreadId();
        program.registerServiceThread (other);
        foundThere = program.getServiceForThread (otherThread);
        program.unregisterServiceThread();
        foundAfter = program.getServiceForThread (otherThread);
    });
    // Joined before the results are read, and before the locals captured by reference can go.
    thread.join();

    EXPECT_EQ (foundThere.load(), &other);
    EXPECT_EQ (foundAfter.load(), nullptr);
    EXPECT_EQ (program.getServiceForThread (nullptr), nullptr);

    // The rendering service's thread is its own even when another service registered it.
    program.registerServiceThread (other);
    // Two candidates exist for this thread now, the running service and the registered one, and
    // the running one wins. The registration is taken back at once because other is a local and
    // must not stay registered after the test.
    EXPECT_EQ (program.getServiceForThread (here), &service);
    program.unregisterServiceThread();

    program.stopServices();
    // Stopping removes the engine but keeps the service object, so the reference may still be
    // asked.
    EXPECT_EQ (service.getEngine(), nullptr);
}

TEST_F (PalvoProgramTest, TheEngineHookSeesTheLoadedConfigurationAndTheEngineUsesWhatItSets)
{
    {
        // Saves a configuration with runServer off as the mark the hook looks for. The block ends
        // the life of this engine before the service makes its own.
        RenderingEngine stored;
        stored.configuration.network.runServer.setValue (false);
        zek::ExecutionContext context;
        ASSERT_TRUE (program.saveConfiguration (context, "Engine", stored.configuration));
    }

    std::atomic<int> calls { 0 };
    std::atomic<bool> sawStoredValue { false };

    // Seeing the mark shows that the file was read before the hook ran. Port 7777 still being
    // there after the start shows that nothing was loaded over the hook's change.
    program.onEngine = [&] (RenderingEngine& engine)
    {
        ++calls;
        sawStoredValue = ! engine.configuration.network.runServer.getValue();
        engine.configuration.network.address.localPort.setValue (7777);
    };

    auto& service = program.createRenderingService ({}, true, false);
    ASSERT_TRUE (program.startRenderingService (false)) << getOutput();

    EXPECT_EQ (calls.load(), 1);
    EXPECT_TRUE (sawStoredValue.load());
    ASSERT_NE (service.getEngine(), nullptr);
    EXPECT_EQ (service.getEngine()->configuration.network.address.localPort.getValue(), 7777);
}

TEST_F (PalvoProgramTest, ContentPacksLoadByTheirRulesAndTheVolumeOfTheMediaDirectoriesKeepsOneStorageDevice)
{
    // A data folder with "Examples", "Features" and a directory "Other"; no "Standard Pack".
    const auto data = program.getDataDirectory();
    // The paths tell the loading rules apart. Examples and Features are read to any depth used
    // here, down to Examples/a/b/deep.txt. In Other, the files at the top are read and a plain
    // folder such as Sub is listed without its content, while Presets, LUT, ISF, ISFGenerator and
    // Modules are read all the way down.
    for (const auto* path : { "Examples/a/b/deep.txt", "Features/f/g.txt", "Other/top.txt", "Other/Sub/skipped.txt",
                              "Other/Presets/p/q.txt", "Other/LUT/l/m.cube", "Other/ISF/i.fs", "Other/ISFGenerator/g/h.fs",
                              "Other/Modules/m/n.txt" })
    {
        const auto file = data.getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("x")) << path;
    }

    // The data folder is the packs folder too; "Other" is configured by hand.
    program.packsFolder = data;
    // Added during the start, so that Other goes through the same loading as the packs the service
    // finds by itself.
    program.onDataRoot = [&data] (RenderingService& service)
    {
        service.getDataRootDirectory()->configuration.addMediaDirectory ("Other", data.getChildFile ("Other"), false);
    };

    auto& service = program.createRenderingService ({}, true, false);
    std::ostringstream serviceOutput;
    // The checks below need the service's own reports, and the fixture's stream is attached to the
    // program's context only.
    service.getExecutionContext().addView (std::make_unique<zek::StandardOutputExecutionContextView> (serviceOutput));
    ASSERT_TRUE (program.startRenderingService (false)) << serviceOutput.str();
    // A copy of the text up to here; reports from the later device updates are not in it.
    const juce::String reported (serviceOutput.str());

    auto* dataRoot = service.getDataRootDirectory();
    auto* engine = service.getEngine();
    ASSERT_NE (dataRoot, nullptr);
    ASSERT_NE (engine, nullptr);

    // The packs found were added (no "Standard Pack" among them), each once.
    const auto& configuration = dataRoot->configuration;
    // Examples and Features found as packs, and Other from the hook.
    EXPECT_EQ (configuration.mediaDirectories.size(), 3u);
    EXPECT_EQ (configuration.findMediaDirectory ("Standard Pack"), nullptr);
    ASSERT_NE (configuration.findMediaDirectory ("Examples"), nullptr);
    EXPECT_EQ (configuration.findMediaDirectory ("Examples")->getFolder(), data.getChildFile ("Examples"));
    EXPECT_TRUE (reported.contains ("Auto-adding standard media directory " + data.getChildFile ("Features").getFullPathName())) << reported;

    // What each directory holds, every level down, relative to the data folder.
    std::function<void (const CompositeFile&, juce::StringArray&)> list = [&] (const CompositeFile& directory, juce::StringArray& paths)
    {
        // Adds a directory before its content and goes down only into composite files; an empty
        // slot is passed over.
        for (int i = 0; i < directory.getNumSubFiles(); ++i)
            if (auto* child = directory.getSubFile (i))
            {
                paths.add (child->nativeFile.getFile().getRelativePathFrom (data));
                if (auto* composite = dynamic_cast<const CompositeFile*> (child))
                    list (*composite, paths);
            }
    };
    juce::StringArray loaded;
    list (dataRoot->mediaDirectories, loaded);
    // Makes the comparison independent of the order in which the folders were read. Case counts:
    // "Other/Sub" comes before "Other/top.txt", and "Other/ISF/i.fs" before "Other/ISFGenerator"
    // because a slash sorts before a letter.
    loaded.sort (false);

    // The whole list is compared, so an entry too many fails as well: a loaded
    // Other/Sub/skipped.txt would stand right after Other/Sub.
    EXPECT_EQ (loaded.joinIntoString (", "),
               "Examples, Examples/a, Examples/a/b, Examples/a/b/deep.txt, Features, Features/f, Features/f/g.txt, Other, "
               "Other/ISF, Other/ISF/i.fs, Other/ISFGenerator, Other/ISFGenerator/g, Other/ISFGenerator/g/h.fs, Other/LUT, "
               "Other/LUT/l, Other/LUT/l/m.cube, Other/Modules, Other/Modules/m, Other/Modules/m/n.txt, Other/Presets, "
               "Other/Presets/p, Other/Presets/p/q.txt, Other/Sub, Other/top.txt");
    EXPECT_TRUE (reported.contains ("Load media directory Other")) << reported;
    EXPECT_TRUE (reported.contains ("Load cache for " + data.getChildFile ("Examples").getFullPathName())) << reported;

    // Reads the device list afresh at each call and skips devices with another kind of identifier
    // or none. Volume names are not merged, so two devices for one volume V would give "V, V" and
    // not "V".
    const auto storagePaths = [&]
    {
        juce::StringArray paths;
        for (int i = 0; i < engine->devices.getNumElements(); ++i)
            if (auto* device = engine->devices.getTypedElement (i))
                if (auto* volume = dynamic_cast<StorageDeviceIdentifier*> (device->identifier.get()))
                    paths.add (volume->volumeName.get());
        paths.sort (false);
        return paths.joinIntoString (", ");
    };
    // The three folders lie on one volume: one device stands for it.
    StorageDeviceIdentifier volume;
    volume.setFromPath (data.getChildFile ("Other"));
    const auto expected = volume.volumeName.get();
    // With an empty name the comparison below would also pass when there is no storage device at
    // all.
    ASSERT_TRUE (expected.isNotEmpty());
    EXPECT_EQ (storagePaths(), expected);

    // Every reconciliation keeps them, one each.
    const zek::Service::ScopedCurrent current (&service);

    // Several rounds, because a device added or dropped wrongly may show only when one round
    // starts from the result of the round before.
    for (int round = 0; round < 3; ++round)
    {
        RenderingService::updateDevices (service.getExecutionContext(), *engine, nullptr);
        service.update();
    }

    EXPECT_EQ (storagePaths(), expected);
    program.stopServices();     // while its report still has somewhere to go
}

// The stop is requested from inside the start, in the data root hook, on the very thread that
// stopping would normally wait for. The test thread only watches from outside until the service no
// longer runs.
TEST_F (PalvoProgramTest, StopServicesOnTheServicesOwnThreadShutsItDownWithoutWaitingForItself)
{
    std::atomic<juce::Thread::ThreadID> stoppedOn { nullptr };
    // The negative start value remains if stopServices never returns to the hook, so the check for
    // at least 0 proves that it did.
    std::atomic<double> stopMilliseconds { -1.0 };

    program.onDataRoot = [&] (RenderingService&)
    {
        stoppedOn = juce::Thread::getCurrentThreadId();
        const auto before = juce::Time::getMillisecondCounterHiRes();
        program.stopServices();
        stopMilliseconds = juce::Time::getMillisecondCounterHiRes() - before;
    };

    auto& service = program.createRenderingService ({}, false, false);
    const auto configuration = program.getConfigurationFile ("Engine");
    // The file has to be absent now, or finding it at the end would not show that the shutdown
    // saved it.
    ASSERT_FALSE (configuration.exists());
    // Started with true, the service gets a thread of its own, which the comparison of thread ids
    // below confirms.
    ASSERT_TRUE (program.startRenderingService (true)) << getOutput();

    // Limits the wait to 15 seconds, so a service that keeps running leads to a failed check and
    // not to an endless loop.
    const auto deadline = juce::Time::getMillisecondCounter() + 15000;

    while (service.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);

    EXPECT_FALSE (service.isRunning()) << getOutput();
    EXPECT_NE (stoppedOn.load(), juce::Thread::getCurrentThreadId());
    EXPECT_GE (stopMilliseconds.load(), 0.0);
    EXPECT_LT (stopMilliseconds.load(), 1000.0);

    // Its shutdown ran: the configuration was saved and the engine is gone.
    EXPECT_TRUE (configuration.existsAsFile());
    EXPECT_EQ (service.getEngine(), nullptr);
}

//==============================================================================
TEST_F (PalvoProgramTest, PluginsLoadFromThePluginsFolderWithoutDebugBuildsAndABrokenOneIsReported)
{
    const auto plugins = executableFolder.getChildFile ("Plugins");

    // The debug suffix is matched with its case: "effects-debug.so" is left out,
    // "Effects-Debug.so" loads. The two names need a file system that tells case apart, otherwise
    // they would be one file.
    for (auto* name : { "effects.so", "effects-debug.so", "Effects-Debug.so" })
        copyTestPlugin (plugins, name);

    // Has the right extension but is no module, so loading is tried, fails and is reported, and
    // the other plug-ins still load.
    ASSERT_TRUE (plugins.getChildFile ("bad.so").replaceWithText ("no module"));
    // Beside the executable, but there is a Plugins folder: never read.
    copyTestPlugin (executableFolder, "beside.so");

    ProgramTestPlainLibrary receiver ("Receiver");
    program.loadPlugins (receiver, executableFolder);

    // The helper does not sort, so this also fixes the order of loading, with capital E before
    // small e.
    EXPECT_EQ (getSubLibraryNames (receiver).joinIntoString (" | "), "Effects-Debug.so | effects.so");

    const auto output = getOutput();
    EXPECT_TRUE (output.contains ("Loading palvo plugins")) << output;
    EXPECT_TRUE (output.contains ("Loading " + plugins.getChildFile ("bad.so").getFullPathName())) << output;
    EXPECT_TRUE (output.contains ("Could not load dynamic library " + plugins.getChildFile ("bad.so").getFullPathName())) << output;
    // The search respects case, so the line for the loaded "Effects-Debug.so" does not match here.
    EXPECT_FALSE (output.contains ("effects-debug.so")) << output;

    // Done by hand while the receiver and the plug-in files still exist; the receiver is a local
    // and the fixture deletes the folder afterwards.
    DynamicallyLinkedPluginLibrary::unloadPlugins (receiver);
    EXPECT_EQ (receiver.getNumSubLibraries(), 0);
}

TEST_F (PalvoProgramTest, WithoutAPluginsFolderThePluginsBesideTheExecutableLoad)
{
    // This creates the executable's folder without a Plugins folder in it, which is the condition
    // for reading the plug-ins beside the executable.
    copyTestPlugin (executableFolder, "beside.so");

    ProgramTestPlainLibrary receiver ("Receiver");
    program.loadPlugins (receiver, executableFolder);
    EXPECT_EQ (getSubLibraryNames (receiver).joinIntoString (" | "), "beside.so");

    DynamicallyLinkedPluginLibrary::unloadPlugins (receiver);
}

TEST_F (PalvoProgramTest, PluginsGoAfterTheRenderingServiceAndBeforeTheSdkAndGraphics)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    juce::StringArray log;
    // Hands over a function that makes the plug-in. The log it captures by reference outlives the
    // plug-in, which is taken out by unregisterLibraries below.
    DynamicallyLinkedPluginLibrary::addStaticPlugin (topLevel, [&] { return std::make_unique<ProgramTestStaticPlugin> (program, log); });

    program.createRenderingService ({}, true, false);
    // The test does not stop the service first: taking the libraries down has to do that itself,
    // before the plug-ins go.
    program.unregisterLibraries (topLevel);

    // Exactly two entries, so the plug-in was unloaded once, after the service had gone and while
    // the SDK's classes were still declared.
    EXPECT_EQ (log.joinIntoString (" | "), "service gone | SDK declared");
    EXPECT_EQ (program.getRenderingService(), nullptr);

    const auto names = getSubLibraryNames (topLevel);
    EXPECT_FALSE (names.contains ("ProgramTestStatic"));
    EXPECT_FALSE (names.contains ("PalvoSDK"));
    EXPECT_FALSE (names.contains ("Graphics"));

    // Graphics comes back before the SDK, which names its classes.
    program.registerLibraries (topLevel);
    const auto again = getSubLibraryNames (topLevel);
    // A missing name has index -1, so this comparison alone would pass without Graphics; the next
    // check rules that out. A missing PalvoSDK already fails here, as no index is below -1.
    EXPECT_LT (again.indexOf ("Graphics"), again.indexOf ("PalvoSDK"));
    EXPECT_GE (again.indexOf ("Graphics"), 0);
}

} // namespace
} // namespace palvo
