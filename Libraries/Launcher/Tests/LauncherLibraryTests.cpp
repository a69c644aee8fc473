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
    const ExpectedClass table[] =
    {
        { "CustomCommand", "NameableObject", false, { { "name", "String" }, { "command", "String" }, { "arguments", "MultiLineString" } } },
        { "ProgramLauncherSettings", "Object", false,
          { { "folder", "NativeDirectory" }, { "executableName", "String" }, { "serverAddress", "LocalNetworkAddress" },
            { "broadcastPort", "NetworkPort" }, { "launchCurrentVersionAtBoot", "Boolean" },
            { "autoRestartCurrentVersion", "Boolean" }, { "customCommands", "OwnedVector(CustomCommand)" } } },
        { "SoftwareVersionDatabase", "Object", false,
          { { "stableVersions", "OwnedVector(SoftwareVersion)" }, { "betaVersions", "OwnedVector(SoftwareVersion)" } } },
        { "ProgramLauncher", "Object", false,
          { { "hostName", "String" }, { "applicationRunning", "Boolean" }, { "availableVersions", "SoftwareVersionDatabase" },
            { "currentVersion", "WeakPointer(SoftwareVersion)" }, { "tasks", "OwnedVector(Task)" },
            { "settings", "ProgramLauncherSettings" }, { "status", "SuccessStatus" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);
}

} // namespace
} // namespace launcher
