/*
 * Registers the launcher program's meta-classes for as long as the library object exists. The
 * constructor and the destructor pass the same table, so exactly what was added is removed again.
 */
#include "PalvoLauncherLibrary.h"

#include "PalvoLauncherMainWindow.h"
#include "PalvoLauncherProgram.h"
#include "PalvoLauncherToolbar.h"
#include "PalvoLauncherUIService.h"
#include "PalvoLauncherUIServiceDefaultWidget.h"
#include "PalvoLauncherUIServiceSettings.h"
#include "TaskDefaultWidget.h"

namespace launcher
{

namespace
{
    /** In registration order; removal walks it backwards. The classes still to come are kept in
        their places as comments. */
    const zek::LibraryRegistration palvoLauncherRegistrations[] =
    {
        zek::registerClass<PalvoLauncherMainWindowClass>        ("PalvoLauncherMainWindow"),
        zek::registerClass<PalvoLauncherProgramClass>           ("PalvoLauncherProgram"),
        zek::registerClass<PalvoLauncherUIServiceSettingsClass> ("PalvoLauncherUIServiceSettings"),
        zek::registerClass<PalvoLauncherUIServiceClass>         ("PalvoLauncherUIService"),
        zek::registerClass<TaskDefaultWidgetClass>              ("TaskDefaultWidget"),
        zek::registerClass<PalvoLauncherToolbarClass>           ("PalvoLauncherToolbar"),
        zek::registerClass<PalvoLauncherUIServiceDefaultWidgetClass> ("PalvoLauncherUIServiceDefaultWidget"),
    };
}

PalvoLauncherLibrary::PalvoLauncherLibrary()
{
    // The table has static storage, so it is still there when the destructor hands it over. A new
    // class needs only its own entry in the table, placed after the classes it depends on.
    addRegistrations (palvoLauncherRegistrations);
}

PalvoLauncherLibrary::~PalvoLauncherLibrary()
{
    removeRegistrations (palvoLauncherRegistrations);
}

} // namespace launcher
