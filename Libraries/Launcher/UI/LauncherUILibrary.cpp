#include "Launcher/UI/LauncherUILibrary.h"

#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/InstallVersionFromLocalFileCommand.h"
#include "Launcher/UI/LaunchCustomCommand.h"
#include "Launcher/UI/PushConfigurationsFromLocalZipFileCommand.h"
#include "Launcher/UI/RemoteCallCommand.h"
#include "Launcher/UI/SimpleLaunchRPCTaskCommand.h"

namespace launcher
{

namespace
{
    /** In registration order; removal walks it backwards. Classes not written yet keep their
        places as comments. */
    const zek::LibraryRegistration uiRegistrations[] =
    {
        zek::registerClass<CallRpcOnLauncherClientTaskClass> ("CallRpcOnLauncherClientTask"),
        zek::registerClass<RemoteCallCommandClass>         ("RemoteCallCommand"),
        zek::registerClass<InstallVersionFromLocalFileCommandClass> ("InstallVersionFromLocalFileCommand"),
        zek::registerClass<PushConfigurationsFromLocalZipFileCommandClass> ("PushConfigurationsFromLocalZipFileCommand"),
        // StartApplicationVersionCommand
        zek::registerClass<LaunchCustomCommandClass> ("LaunchCustomCommand"),
        zek::registerClass<SimpleLaunchRPCTaskCommandClass> ("SimpleLaunchRPCTaskCommand"),
        // UninstallVersionCommand
        // SoftwareVersionDatabaseTableRow
        // SoftwareVersionOwnedVectorTableRow
        // SoftwareVersionTableRow
        // SoftwareVersionWeakPointerDefaultWidget
        // SoftwareVersionDownloadMenu
        // SoftwareVersionSelectorMenu
        // SoftwareVersionDatabaseTable
        // SoftwareVersionDownloadsTable
        // SoftwareVersionSelectorTable
        // SoftwareVersionTableEditor
        // LauncherTasksWidget
        // LauncherTasksSelectionWidget
        // ProgramLauncherDefaultWidget
        // LauncherClientDefaultEditor
        // LauncherClientTableRow
        // LauncherClientOwnedVectorTableRow
        // LauncherClientsTable
        // LauncherClientsTableEditor
        // LauncherClientMenu
    };
}

LauncherUILibrary::LauncherUILibrary()
{
    addRegistrations (uiRegistrations);
}

LauncherUILibrary::~LauncherUILibrary()
{
    removeRegistrations (uiRegistrations);
}

} // namespace launcher
