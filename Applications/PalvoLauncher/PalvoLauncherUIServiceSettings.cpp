/*
 * Builds the settings object and declares its variables to the type system. The constructor makes
 * each variable a child of the settings, and the meta-class lists the same variables with their
 * type names and defaults. A new setting therefore needs its member, an entry in the constructor's
 * loop and an entry in the meta-class.
 */
#include "PalvoLauncherUIServiceSettings.h"

namespace launcher
{

// The value true is given here and again as the declared default below; the two must agree, or a
// fresh object and a loaded configuration would start differently.
PalvoLauncherUIServiceSettings::PalvoLauncherUIServiceSettings()
    : launchLocalServerAtStartup (true)
{
    for (auto* variable : std::initializer_list<Object*> { &launchLocalServerAtStartup, &listeningAdapter,
                                                           &serverConnectionPort, &listeningBroadcastPort,
                                                           &listeningApplicationServerBroadcastPort,
                                                           &launcherAliveTimeout, &applicationServerAliveTimeout, &allowedNetworks,
                                                           &deadLauncherRemovalTimeout })
        variable->setParent (this);
}

// Defaults are written as source text, not as values: a number or Boolean stands bare, as 5 or
// true, while a text value carries its own quotes inside the C++ string, as in the listening
// adapter's default. The first argument of each entry must name a member of the settings class.
PalvoLauncherUIServiceSettingsClass::PalvoLauncherUIServiceSettingsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PalvoLauncherUIServiceSettings, launchLocalServerAtStartup, "Boolean", false,
                                    { { "default", "true" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, listeningAdapter, "LocalIp", false,
                                    { { "default", "\"0.0.0.0\"" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, serverConnectionPort, "NetworkPort", false,
                                    { { "default", "1911" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, listeningBroadcastPort, "NetworkPort", false,
                                    { { "default", "777" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, listeningApplicationServerBroadcastPort, "NetworkPort", false,
                                    { { "default", "1993" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, launcherAliveTimeout, "StrictlyPositiveInteger", false,
                                    { { "default", "5" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, applicationServerAliveTimeout, "StrictlyPositiveInteger", false,
                                    { { "default", "5" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, allowedNetworks, "String", false,
                                    { { "default", "\"\"" } }),
                      ZEK_VARIABLE (PalvoLauncherUIServiceSettings, deadLauncherRemovalTimeout, "StrictlyPositiveInteger", false,
                                    { { "default", "600" } }) } })
{
}

} // namespace launcher
