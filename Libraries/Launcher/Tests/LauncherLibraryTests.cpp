/*
 * Checks what the Launcher library registers with the type system: classes with their bases and
 * variables, the order of registration, the enumerations, the defaults of the settings, a former
 * setting name and which launcher variables can be edited. Most lookups go by name through the
 * process-wide top-level library, so the Launcher library has to be loaded when a test begins. The
 * removal test changes that shared state: it takes the library out and puts others in its place,
 * ending with one that has no UI sub-library.
 */
#include "Launcher/ApplicationState.h"
#include "Launcher/LauncherState.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace launcher
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

using LauncherLibraryTest = test::LauncherModelTest;

TEST_F (LauncherLibraryTest, ClassesHaveTheirBasesAndVariablesInOrder)
{
    // Each row gives the class, its base, a flag and its variables in order. Inherited variables
    // are repeated at the front: callNumber opens the row of every launcher remote call, and the
    // seven names from name to relatedFile open the three task rows.
    // ExtractZipAndStartApplicationTask therefore lists the same ten as its base, as it adds none.
    // The flag is true for LauncherServiceRemoteCall, which the next test shows cannot be created
    // by name.
    const ExpectedClass table[] =
    {
        { "CustomCommand", "NameableObject", false, { { "name", "String" }, { "command", "String" }, { "arguments", "MultiLineString" } } },
        { "ProgramLauncherSettings", "Object", false,
          { { "folder", "NativeDirectory" }, { "executableName", "String" }, { "serverAddress", "LocalNetworkAddress" },
            { "broadcastPort", "NetworkPort" }, { "launchCurrentVersionAtBoot", "Boolean" },
            { "autoRestartCurrentVersion", "Boolean" }, { "customCommands", "OwnedVector(CustomCommand)" },
            { "allowedNetworks", "String" }, { "maxExtractedSize", "MemorySize" } } },
        { "ExtractZipTask", "Task", false,
          { { "name", "String" }, { "paused", "Boolean" }, { "progression", "Percentage" }, { "progressionString", "String" },
            { "status", "SuccessStatus" }, { "state", "TaskState" }, { "relatedFile", "NativeFile" },
            { "zipFile", "NativeFile" }, { "deleteZipAfterExtraction", "Boolean" }, { "ignoreZipRootFolder", "Boolean" } } },
        { "ExtractZipAndStartApplicationTask", "ExtractZipTask", false,
          { { "name", "String" }, { "paused", "Boolean" }, { "progression", "Percentage" }, { "progressionString", "String" },
            { "status", "SuccessStatus" }, { "state", "TaskState" }, { "relatedFile", "NativeFile" },
            { "zipFile", "NativeFile" }, { "deleteZipAfterExtraction", "Boolean" }, { "ignoreZipRootFolder", "Boolean" } } },
        { "StartCommandLineTask", "Task", false,
          { { "name", "String" }, { "paused", "Boolean" }, { "progression", "Percentage" }, { "progressionString", "String" },
            { "status", "SuccessStatus" }, { "state", "TaskState" }, { "relatedFile", "NativeFile" } } },
        { "SoftwareVersionDatabase", "Object", false,
          { { "stableVersions", "OwnedVector(SoftwareVersion)" }, { "betaVersions", "OwnedVector(SoftwareVersion)" } } },
        { "ProgramLauncher", "Object", false,
          { { "hostName", "String" }, { "applicationRunning", "Boolean" }, { "availableVersions", "SoftwareVersionDatabase" },
            { "currentVersion", "WeakPointer(SoftwareVersion)" }, { "tasks", "OwnedVector(Task)" },
            { "settings", "ProgramLauncherSettings" }, { "status", "SuccessStatus" } } },
        { "ProgramLauncherService", "Service", false,
          { { "name", "String" }, { "insideModalLoop", "Boolean" }, { "launcherSpace", "ObjectSpace" } } },
        { "LauncherServiceRemoteCall", "RemoteCall", true, { { "callNumber", "PositiveInteger" } } },
        { "StartApplicationRemoteCall", "LauncherServiceRemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "version", "SoftwareVersion" }, { "arguments", "String" } } },
        { "ClearApplicationConfigurationsRemoteCall", "LauncherServiceRemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "version", "SoftwareVersion" } } },
        { "StopApplicationRemoteCall", "LauncherServiceRemoteCall", false, { { "callNumber", "PositiveInteger" } } },
        { "InstallNewVersionRemoteCall", "LauncherServiceRemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "version", "SoftwareVersion" }, { "installFileContent", "UInt8Buffer" },
            { "isAutoExtractible", "Boolean" } } },
        { "PushConfigurationsRemoteCall", "LauncherServiceRemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "zipConfigurationsFileContent", "UInt8Buffer" } } },
        { "RebootMachineRemoteCall", "LauncherServiceRemoteCall", false, { { "callNumber", "PositiveInteger" } } },
        { "ClearLauncherConfigurationRemoteCall", "LauncherServiceRemoteCall", false, { { "callNumber", "PositiveInteger" } } },
        { "ShutdownMachineRemoteCall", "LauncherServiceRemoteCall", false, { { "callNumber", "PositiveInteger" } } },
        { "UninstallVersionRemoteCall", "LauncherServiceRemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "version", "SoftwareVersion" } } },
        { "StartCustomCommandRemoteCall", "LauncherServiceRemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "commandName", "String" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);
}

} // namespace
} // namespace launcher

namespace launcher
{
namespace
{
using LauncherLibraryTest = test::LauncherModelTest;

// Two tests use this list: one compares it with the library index by index, so a class added or
// moved in the library must be added or moved here too; the other looks up each name after
// removal. It has 24 names against 19 rows in the table above, since the two buffer tasks, the two
// enumerations and LauncherClient have no row there.
const char* const registeredNames[] =
{
    "CustomCommand", "ProgramLauncherSettings", "ExtractZipTask", "ExtractZipAndStartApplicationTask",
    "WriteBufferToFileTask", "UnzipBufferToFilesTask", "StartCommandLineTask", "SoftwareVersionDatabase",
    "ProgramLauncher", "ProgramLauncherService", "ApplicationState", "LauncherState", "LauncherClient",
    "LauncherServiceRemoteCall", "StartApplicationRemoteCall", "ClearApplicationConfigurationsRemoteCall",
    "StopApplicationRemoteCall", "InstallNewVersionRemoteCall", "PushConfigurationsRemoteCall",
    "RebootMachineRemoteCall", "ClearLauncherConfigurationRemoteCall", "ShutdownMachineRemoteCall",
    "UninstallVersionRemoteCall", "StartCustomCommandRemoteCall",
};

TEST_F (LauncherLibraryTest, TheBaseRemoteCallIsNotCreatedByNameItsCallsAre)
{
    // The class itself is registered and found; it is the creation that gives null, so callers
    // that create objects by name must be ready for a null result.
    EXPECT_EQ (zek::findClass ("LauncherServiceRemoteCall")->createObject(), nullptr);

    auto* stop = zek::findClass ("StopApplicationRemoteCall")->createObject();
    ASSERT_NE (stop, nullptr);
    // Stop adds no variable to what it inherits, so its count equals that of RemoteCall, two
    // levels up.
    EXPECT_EQ (stop->getClass()->getNumVariables(), zek::findClass ("RemoteCall")->getNumVariables());
    // An object created through its class belongs to the caller, who gives it back with destroy.
    stop->destroy();
}

TEST_F (LauncherLibraryTest, ClassesAreRegisteredInOrderWithTheConsoleLibraryAfterThem)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibrary ("Launcher");
    ASSERT_NE (library, nullptr);

    const auto& names = registeredNames;
    // An assertion that ends the test, because the loop below indexes names by the library's own
    // count: with 25 classes registered it would read past the end of the 24 names.
    ASSERT_EQ (library->getNumClasses(), (int) std::size (names));

    for (int i = 0; i < library->getNumClasses(); ++i)
        EXPECT_EQ (library->getClassAt (i)->getClassExpressionText(), juce::String (names[i]));

    ASSERT_EQ (library->getNumSubLibraries(), 1);
    EXPECT_EQ (library->getSubLibrary (0)->getLibraryName(), "UI");
    // The same sub-library must also be reachable by its path from the top level, the form the
    // removal test uses.
    EXPECT_NE (zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Launcher/UI"), nullptr);
}

TEST_F (LauncherLibraryTest, RemovingTheLibraryLeavesNoLauncherClassAndNoConsoleLibrary)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // From here on the test works without the library that the fixture's other tests use, and the
    // class pointers taken from it before must not be used again.
    topLevel->removeLibrary ("Launcher");

    for (auto* name : registeredNames)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    EXPECT_EQ (topLevel->findLibraryByPath ("Launcher/UI"), nullptr);
    // The class's own static access has to be cleared along with the lookup by name; otherwise
    // code that goes through getInstance would still reach the removed class.
    EXPECT_EQ (ProgramLauncherClass::getInstance(), nullptr);

    // And it loads again, with the console library its maker hands over, or without one.
    auto console = std::make_unique<LauncherUILibrary>();
    // The plain pointer is taken before the move, which leaves console empty. Comparing it later
    // shows that the library mounted the very object it was given, not one made in its place.
    auto* handed = console.get();
    topLevel->addLibrary (std::make_unique<LauncherLibrary> (std::move (console)));
    EXPECT_NE (zek::findClass ("ProgramLauncher"), nullptr);
    EXPECT_EQ (topLevel->findLibraryByPath ("Launcher/UI"), handed);

    // Taken out once more, so that the library added next is the one found under this name. Made
    // without a console library, it must report no sub-library at all.
    topLevel->removeLibrary ("Launcher");
    topLevel->addLibrary (std::make_unique<LauncherLibrary>());
    EXPECT_NE (zek::findClass ("ProgramLauncher"), nullptr);
    EXPECT_EQ (topLevel->findLibrary ("Launcher")->getNumSubLibraries(), 0);
}

TEST_F (LauncherLibraryTest, EnumerationsHaveTheirNamesValuesAndLabels)
{
    // One expected element: the enumeration it belongs to, its name in code, its stored value and
    // the label shown for it.
    struct Row { zek::EnumerationClass* cls; const char* name; int value; const char* label; };

    const Row rows[] =
    {
        { ApplicationStateClass::getInstance(), "stopped", 0, "Stopped" },
        { ApplicationStateClass::getInstance(), "applicationRunning", 1, "Running" },
        { ApplicationStateClass::getInstance(), "serverRunning", 2, "Server Running" },
        { ApplicationStateClass::getInstance(), "serverBroadcastAlive", 3, "Broadcast Alive" },
        { LauncherStateClass::getInstance(), "disconnected", 0, "Disconnected" },
        { LauncherStateClass::getInstance(), "connected", 1, "Connected" },
        { LauncherStateClass::getInstance(), "aliveButDisconnected", 2, "Broadcast Alive" },
        { LauncherStateClass::getInstance(), "dead", 3, "Dead" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ASSERT_NE (row.cls, nullptr);
        const auto index = row.cls->findElementByName (row.name);
        // The index is used on the next lines, so a name that is not found ends the test here
        // instead of being passed on as a bad index.
        ASSERT_GE (index, 0);
        EXPECT_EQ (row.cls->getElement (index).value, row.value);
        // Labels are not derived from the names: serverBroadcastAlive and aliveButDisconnected, in
        // different enumerations, both read "Broadcast Alive".
        EXPECT_EQ (row.cls->getElementLabel (index, "us-en"), juce::String (row.label));
    }

    // The rows prove that the listed elements exist; the counts prove that there are no others, so
    // a fifth element needs a new row and a new count.
    EXPECT_EQ (ApplicationStateClass::getInstance()->getNumElements(), 4);
    EXPECT_EQ (LauncherStateClass::getInstance()->getNumElements(), 4);
    // A value built without arguments starts at the element numbered 0.
    EXPECT_EQ (ApplicationState().getValue(), ApplicationState::stopped);
    EXPECT_EQ (LauncherState().getValue(), LauncherState::disconnected);
}

TEST_F (LauncherLibraryTest, SettingsStartWithThisSystemsDefaultsWhichAreAlsoTheDeclaredOnes)
{
    ProgramLauncherSettings settings;

   #if JUCE_WINDOWS
    EXPECT_EQ (settings.folder.getFile(), juce::File ("C:\\Palvo"));
    EXPECT_EQ (settings.executableName.get(), "Palvo.exe");
   #else
    // The home folder expanded, never a literal "~".
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (settings.folder.getFile(), home.getChildFile ("Palvo"));
    EXPECT_FALSE (settings.folder.getFile().getFullPathName().contains ("~"));
    EXPECT_EQ (settings.executableName.get(), "Palvo");
   #endif

    EXPECT_EQ (settings.serverAddress.toString(), zek::LocalNetworkAddress ("0.0.0.0", 1911).toString());
    EXPECT_EQ (settings.broadcastPort.getValue(), 777);
    EXPECT_TRUE (settings.launchCurrentVersionAtBoot.getValue());
    EXPECT_FALSE (settings.autoRestartCurrentVersion.getValue());
    EXPECT_TRUE (settings.customCommands.isEmpty());

    // The declared defaults are the constructor's values: nothing differs from them to be written.
    const auto state = zek::Object::exportState (settings, true, false);
    // With these arguments the export leaves out what equals its declared default. A count of 0
    // thus compares all the settings at once: changing a value in the constructor but not in the
    // declaration would make it 1, and the text printed shows which.
    EXPECT_EQ (state->getNumVariables(), 0) << state->toText();

    // And a change is written.
    settings.executableName.set ("Engine");
    // One setting changed, one variable written: the count of 0 above was not an export that
    // writes nothing.
    EXPECT_EQ (zek::Object::exportState (settings, true, false)->getNumVariables(), 1);
}

TEST_F (LauncherLibraryTest, TheFormerNameOfAutomaticRestartLoadsIntoIt)
{
    zek::ExecutionContext context;

    ProgramLauncherSettings settings;
    // The text uses the old key beside a current one, as a configuration saved before the renaming
    // would.
    auto state = zek::State::readFromText (context, "{restartCurrentVersionAtCrash = true, executableName = \"Engine\"}", "test");
    ASSERT_TRUE (state);
    ASSERT_TRUE (zek::loadObjectFromState (settings, context, state, false));

    // The default is false, as the settings test above shows, so true can have come only from the
    // old key.
    EXPECT_TRUE (settings.autoRestartCurrentVersion.getValue());
    EXPECT_EQ (settings.executableName.get(), "Engine");
    // The old name resolves to the same member as the new one, so there is one value and not two
    // to keep in step. Current names still resolve, and an unknown name gives null.
    EXPECT_EQ (settings.findVariable ("restartCurrentVersionAtCrash"), &settings.autoRestartCurrentVersion);
    EXPECT_EQ (settings.findVariable ("folder"), &settings.folder);
    EXPECT_EQ (settings.findVariable ("noSuchSetting"), nullptr);
}

TEST_F (LauncherLibraryTest, OnlyTheCurrentVersionIsNotEditable)
{
    ProgramLauncher launcher;
    zek::IgnoreVariableDependenciesDeclarator declarator;

    // The current version is refused while its two sibling variables are accepted, so the rule is
    // tied to that variable and not to the launcher as a whole.
    EXPECT_FALSE (launcher.isVariableEditable (launcher.currentVersion, declarator));
    EXPECT_TRUE (launcher.isVariableEditable (launcher.settings, declarator));
    EXPECT_TRUE (launcher.isVariableEditable (launcher.availableVersions, declarator));
}

} // namespace
} // namespace launcher
