#pragma once

#include "Launcher/CustomCommand.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/NetworkPort.h"
#include "Zek/Standard/NativeDirectory.h"

namespace launcher
{

//==============================================================================
/**
    The settings of one machine's launcher, saved with it in its configuration. Its variables, in
    order, with their defaults:
    - folder (NativeDirectory): the root of the install folders; "C:\Palvo" on Windows, the folder
      Palvo in the user's home folder elsewhere;
    - executableName (String): the engine's executable; "Palvo.exe" on Windows, "Palvo" elsewhere;
    - serverAddress (LocalNetworkAddress): the launcher's TCP address, 0.0.0.0 port 1911;
    - broadcastPort (NetworkPort): the port of its presence broadcast, 777;
    - launchCurrentVersionAtBoot (Boolean): start the current version with the service, true;
    - autoRestartCurrentVersion (Boolean): restart the engine when it stops, false;
    - customCommands (OwnedVector(CustomCommand)): empty; a change inside a command is a change of
      the settings;
    - allowedNetworks (String): the networks consoles may connect from, as "a.b.c.d/bits" or single
      addresses separated by commas or spaces; empty (the default) allows this machine's loopback
      and the subnets of its own adapters.

    autoRestartCurrentVersion is also found under its former name "restartCurrentVersionAtCrash", so
    that configurations written under that name still load into it.
*/
class ProgramLauncherSettings : public zek::Object
{
public:
    ProgramLauncherSettings();

    /** The variable of that name; "restartCurrentVersionAtCrash" gives autoRestartCurrentVersion. */
    Object* findVariable (const juce::String& name) const override;
    using Object::findVariable;

    zek::NativeDirectory folder;
    zek::StringObject executableName;
    zek::LocalNetworkAddress serverAddress;
    zek::NetworkPort broadcastPort;
    zek::Boolean launchCurrentVersionAtBoot;
    zek::Boolean autoRestartCurrentVersion;
    zek::OwnedVector<CustomCommand> customCommands;
    zek::StringObject allowedNetworks;
};

/** The meta-class "ProgramLauncherSettings". */
class ProgramLauncherSettingsClass : public zek::CppClassOf<ProgramLauncherSettings, ProgramLauncherSettingsClass>
{
public:
    ProgramLauncherSettingsClass();
};

} // namespace launcher
