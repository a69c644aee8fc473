#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/LocalIp.h"
#include "Zek/Network/NetworkPort.h"

namespace launcher
{

//==============================================================================
/**
    The console's settings, kept in the configuration "userinterface" and saved at every edit (see
    PalvoLauncherUIService). Its variables, in order, with their declared defaults:
    - launchLocalServerAtStartup (Boolean, true): the program starts this machine's launcher service;
    - listeningAdapter (LocalIp, "0.0.0.0"): the address both UDP listeners bind to;
    - serverConnectionPort (NetworkPort, 1911): the TCP port the console connects to each launcher on;
    - listeningBroadcastPort (NetworkPort, 777): the UDP port of the launchers' presence records;
    - listeningApplicationServerBroadcastPort (NetworkPort, 1993): the UDP port of the engines'
      announcements;
    - launcherAliveTimeout (StrictlyPositiveInteger, 5): seconds after the last presence record
      before a launcher that is not connected counts as dead;
    - applicationServerAliveTimeout (StrictlyPositiveInteger, 5): seconds after the last engine
      announcement during which a machine's engine server counts as announcing;
    - allowedNetworks (String, ""): the networks whose presence records and engine announcements the
      console takes, as "a.b.c.d/bits" or single addresses separated by commas or blanks (as the
      launcher's setting of that name); empty: the loopback network and the subnets of this machine's
      own adapters. A datagram from anywhere else makes no client and changes nothing;
    - deadLauncherRemovalTimeout (StrictlyPositiveInteger, 600): seconds after the last presence
      record before the row of a launcher gone silent is removed (it reads "Dead" meanwhile; this
      machine's own row is never removed). A launcher heard again gets a new row.

    The declared defaults are what a loaded configuration starts from; the constructor gives only
    launchLocalServerAtStartup its default (the others keep their types' own start values until the
    configuration is loaded).
*/
class PalvoLauncherUIServiceSettings : public zek::Object
{
public:
    PalvoLauncherUIServiceSettings();

    zek::Boolean launchLocalServerAtStartup;
    zek::LocalIp listeningAdapter;
    zek::NetworkPort serverConnectionPort;
    zek::NetworkPort listeningBroadcastPort;
    zek::NetworkPort listeningApplicationServerBroadcastPort;
    zek::StrictlyPositiveInteger launcherAliveTimeout;
    zek::StrictlyPositiveInteger applicationServerAliveTimeout;
    zek::StringObject allowedNetworks;
    zek::StrictlyPositiveInteger deadLauncherRemovalTimeout;

    //==============================================================================
    /** The loading mark: while set, changes of the settings are not saved. */
    bool isLoading() const noexcept                 { return loading; }
    void setLoading (bool isNowLoading) noexcept    { loading = isNowLoading; }

    /** Sets the loading mark while it lives, and puts the previous mark back. */
    class LoadingScope
    {
    public:
        explicit LoadingScope (PalvoLauncherUIServiceSettings& s) noexcept : settings (s), previous (s.loading)
        {
            settings.loading = true;
        }

        ~LoadingScope()     { settings.loading = previous; }

        LoadingScope (const LoadingScope&) = delete;
        LoadingScope& operator= (const LoadingScope&) = delete;

    private:
        PalvoLauncherUIServiceSettings& settings;
        const bool previous;
    };

private:
    bool loading = false;
};

/** The meta-class "PalvoLauncherUIServiceSettings" (base "Object"). */
class PalvoLauncherUIServiceSettingsClass
    : public zek::CppClassOf<PalvoLauncherUIServiceSettings, PalvoLauncherUIServiceSettingsClass>
{
public:
    PalvoLauncherUIServiceSettingsClass();
};

} // namespace launcher
