/*
 * Ties the lifetime of the console's class registrations to one library object. A single constant
 * table pairs each meta-class with its name; the constructor hands the whole table over and the
 * destructor hands the same table back. The place of an entry therefore decides both when its
 * class arrives and when it leaves. A new class needs its header included here as well as an entry
 * in the table.
 */
#include "Launcher/UI/LauncherUILibrary.h"

#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/InstallVersionFromLocalFileCommand.h"
#include "Launcher/UI/LaunchCustomCommand.h"
#include "Launcher/UI/LauncherClientDefaultEditor.h"
#include "Launcher/UI/LauncherClientMenu.h"
#include "Launcher/UI/LauncherClientOwnedVectorTableRow.h"
#include "Launcher/UI/LauncherClientTableRow.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/LauncherClientsTableEditor.h"
#include "Launcher/UI/LauncherTasksSelectionWidget.h"
#include "Launcher/UI/LauncherTasksWidget.h"
#include "Launcher/UI/ProgramLauncherDefaultWidget.h"
#include "Launcher/UI/PushConfigurationsFromLocalZipFileCommand.h"
#include "Launcher/UI/RemoteCallCommand.h"
#include "Launcher/UI/SimpleLaunchRPCTaskCommand.h"
#include "Launcher/UI/SoftwareVersionDatabaseTable.h"
#include "Launcher/UI/SoftwareVersionDatabaseTableRow.h"
#include "Launcher/UI/SoftwareVersionDownloadMenu.h"
#include "Launcher/UI/SoftwareVersionDownloadsTable.h"
#include "Launcher/UI/SoftwareVersionOwnedVectorTableRow.h"
#include "Launcher/UI/SoftwareVersionSelectorMenu.h"
#include "Launcher/UI/SoftwareVersionSelectorTable.h"
#include "Launcher/UI/SoftwareVersionTableEditor.h"
#include "Launcher/UI/SoftwareVersionTableRow.h"
#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"
#include "Launcher/UI/StartApplicationVersionCommand.h"
#include "Launcher/UI/UninstallVersionCommand.h"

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
        zek::registerClass<StartApplicationVersionCommandClass> ("StartApplicationVersionCommand"),
        zek::registerClass<LaunchCustomCommandClass> ("LaunchCustomCommand"),
        zek::registerClass<SimpleLaunchRPCTaskCommandClass> ("SimpleLaunchRPCTaskCommand"),
        zek::registerClass<UninstallVersionCommandClass> ("UninstallVersionCommand"),
        zek::registerClass<SoftwareVersionDatabaseTableRowClass> ("SoftwareVersionDatabaseTableRow"),
        zek::registerClass<SoftwareVersionOwnedVectorTableRowClass> ("SoftwareVersionOwnedVectorTableRow"),
        zek::registerClass<SoftwareVersionTableRowClass> ("SoftwareVersionTableRow"),
        zek::registerClass<SoftwareVersionWeakPointerDefaultWidgetClass> ("SoftwareVersionWeakPointerDefaultWidget"),
        zek::registerClass<SoftwareVersionDownloadMenuClass> ("SoftwareVersionDownloadMenu"),
        zek::registerClass<SoftwareVersionSelectorMenuClass> ("SoftwareVersionSelectorMenu"),
        zek::registerClass<SoftwareVersionDatabaseTableClass> ("SoftwareVersionDatabaseTable"),
        zek::registerClass<SoftwareVersionDownloadsTableClass> ("SoftwareVersionDownloadsTable"),
        zek::registerClass<SoftwareVersionSelectorTableClass> ("SoftwareVersionSelectorTable"),
        zek::registerClass<SoftwareVersionTableEditorClass> ("SoftwareVersionTableEditor"),
        zek::registerClass<LauncherTasksWidgetClass> ("LauncherTasksWidget"),
        zek::registerClass<LauncherTasksSelectionWidgetClass> ("LauncherTasksSelectionWidget"),
        zek::registerClass<ProgramLauncherDefaultWidgetClass> ("ProgramLauncherDefaultWidget"),
        zek::registerClass<LauncherClientDefaultEditorClass> ("LauncherClientDefaultEditor"),
        zek::registerClass<LauncherClientTableRowClass> ("LauncherClientTableRow"),
        zek::registerClass<LauncherClientOwnedVectorTableRowClass> ("LauncherClientOwnedVectorTableRow"),
        zek::registerClass<LauncherClientsTableClass> ("LauncherClientsTable"),
        zek::registerClass<LauncherClientsTableEditorClass> ("LauncherClientsTableEditor"),
        zek::registerClass<LauncherClientMenuClass> ("LauncherClientMenu"),
    };
}

// Once this has run, the classes in the table can be made through their meta-classes. The order
// matters where one class asks for another: LauncherClientsTableEditor gets its table from
// LauncherClientsTableClass::getInstance() and falls back to a plain table when that is null, so
// LauncherClientsTable stands before it.
LauncherUILibrary::LauncherUILibrary()
{
    // Entries go in from first to last: CallRpcOnLauncherClientTask is the first of 27 and
    // LauncherClientMenu the last.
    addRegistrations (uiRegistrations);
}

// The classes are withdrawn in this body, which runs before the zek::Library base is destroyed, so
// the base is still whole while the entries go.
LauncherUILibrary::~LauncherUILibrary()
{
    // This must be the same table the constructor added, or entries would be left behind. Walked
    // backwards, LauncherClientMenu goes first, then LauncherClientsTableEditor, then the
    // LauncherClientsTable it relies on, and CallRpcOnLauncherClientTask goes last.
    removeRegistrations (uiRegistrations);
}

} // namespace launcher
