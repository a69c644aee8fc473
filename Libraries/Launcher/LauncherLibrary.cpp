/*
 * Registers the launcher's meta-classes under their names and, when one is handed over, takes in a
 * further library as a sub-library. One constant table drives both ends of the lifetime: the
 * constructor passes it to addRegistrations and the destructor passes the same table to
 * removeRegistrations, so a class added there needs no second edit for its removal. The two bodies
 * mirror each other: classes first and sub-library last on the way in, the reverse on the way out.
 */
#include "Launcher/LauncherLibrary.h"

#include "Launcher/ApplicationState.h"
#include "Launcher/CustomCommand.h"
#include "Launcher/ExtractZipAndStartApplicationTask.h"
#include "Launcher/ExtractZipTask.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/LauncherServiceRemoteCall.h"
#include "Launcher/LauncherState.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/ProgramLauncherSettings.h"
#include "Launcher/SoftwareVersionDatabase.h"
#include "Launcher/StartCommandLineTask.h"
#include "Launcher/UnzipBufferToFilesTask.h"
#include "Launcher/WriteBufferToFileTask.h"

namespace launcher
{

namespace
{
    /** In registration order; removal walks it backwards. The tasks, the service, the client and
        the remote calls join it in their places as they are written. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<CustomCommandClass>             ("CustomCommand"),
        zek::registerClass<ProgramLauncherSettingsClass>   ("ProgramLauncherSettings"),
        zek::registerClass<ExtractZipTaskClass>            ("ExtractZipTask"),
        zek::registerClass<ExtractZipAndStartApplicationTaskClass> ("ExtractZipAndStartApplicationTask"),
        zek::registerClass<WriteBufferToFileTaskClass>     ("WriteBufferToFileTask"),
        zek::registerClass<UnzipBufferToFilesTaskClass>    ("UnzipBufferToFilesTask"),
        zek::registerClass<StartCommandLineTaskClass>      ("StartCommandLineTask"),
        zek::registerClass<SoftwareVersionDatabaseClass>   ("SoftwareVersionDatabase"),
        zek::registerClass<ProgramLauncherClass>           ("ProgramLauncher"),
        zek::registerClass<ProgramLauncherServiceClass>    ("ProgramLauncherService"),
        zek::registerClass<ApplicationStateClass>          ("ApplicationState"),
        zek::registerClass<LauncherStateClass>             ("LauncherState"),
        zek::registerClass<LauncherClientClass>            ("LauncherClient"),
        zek::registerClass<LauncherServiceRemoteCallClass> ("LauncherServiceRemoteCall"),
        zek::registerClass<StartApplicationRemoteCallClass> ("StartApplicationRemoteCall"),
        zek::registerClass<ClearApplicationConfigurationsRemoteCallClass> ("ClearApplicationConfigurationsRemoteCall"),
        zek::registerClass<StopApplicationRemoteCallClass> ("StopApplicationRemoteCall"),
        zek::registerClass<InstallNewVersionRemoteCallClass> ("InstallNewVersionRemoteCall"),
        zek::registerClass<PushConfigurationsRemoteCallClass> ("PushConfigurationsRemoteCall"),
        zek::registerClass<RebootMachineRemoteCallClass>   ("RebootMachineRemoteCall"),
        zek::registerClass<ClearLauncherConfigurationRemoteCallClass> ("ClearLauncherConfigurationRemoteCall"),
        zek::registerClass<ShutdownMachineRemoteCallClass> ("ShutdownMachineRemoteCall"),
        zek::registerClass<UninstallVersionRemoteCallClass> ("UninstallVersionRemoteCall"),
        zek::registerClass<StartCustomCommandRemoteCallClass> ("StartCustomCommandRemoteCall"),
    };
}

LauncherLibrary::LauncherLibrary (std::unique_ptr<zek::Library> consoleLibrary)
{
    // Comes before the sub-library is added, so the launcher's classes are already registered when
    // the console's library joins, and are still registered when the destructor takes it out.
    addRegistrations (registrations);

    if (consoleLibrary != nullptr)
    {
        // Only the console's library belongs here: the destructor removes it by that name.
        jassert (consoleLibrary->getLibraryName() == "UI");
        // The move empties consoleLibrary, so its name has to be checked above this line and it
        // must not be used below.
        addLibrary (std::move (consoleLibrary));
    }
}

LauncherLibrary::~LauncherLibrary()
{
    // Runs whether or not the constructor was given a library, since nothing here records which
    // case it was.
    removeLibrary ("UI");
    // Has to be the same table the constructor used, or classes would stay registered after this
    // library is gone.
    removeRegistrations (registrations);
}

} // namespace launcher
