#include "Launcher/UI/LauncherUILibrary.h"

#include "Launcher/UI/RemoteCallCommand.h"

namespace launcher
{

namespace
{
    /** In registration order; removal walks it backwards. Classes not written yet keep their
        places as comments. */
    const zek::LibraryRegistration uiRegistrations[] =
    {
        // CallRpcOnLauncherClientTask
        zek::registerClass<RemoteCallCommandClass>         ("RemoteCallCommand"),
        // InstallVersionFromLocalFileCommand
        // PushConfigurationsFromLocalZipFileCommand
        // StartApplicationVersionCommand
        // LaunchCustomCommand
        // SimpleLaunchRPCTaskCommand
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
