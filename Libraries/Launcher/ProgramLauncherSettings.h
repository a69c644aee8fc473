#pragma once

#include "Launcher/CustomCommand.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/NetworkPort.h"
#include "Zek/Standard/MemorySize.h"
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
      and the subnets of its own adapters. It belongs to the machine's owner: it is read from the
      configuration file only. Once the service has loaded the configuration (keepOwnersSettings),
      a change that reaches it (a console's edit through mirroring) is put back at once, with a
      warning, so that neither the running launcher nor its saved configuration takes it; consoles
      see it as not editable;
    - maxExtractedSize (MemorySize): the most bytes one archive (an install, pushed configurations)
      may write, 16 GiB; an archive is also refused when it would not fit on the disk. Like
      allowedNetworks it is the machine owner's (the configuration file or the option
      --max-extracted-size): once kept, a peer's change is put back with a warning.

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

    /** False for allowedNetworks and maxExtractedSize. */
    bool isVariableEditable (const Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Puts allowedNetworks and maxExtractedSize back when they change once kept (see above). */
    void variableChanged (Object& variable, Object& changedObject) override;

    /** From now on allowedNetworks and maxExtractedSize keep their present values. The service
        calls it once the configuration and the command line are applied, before it publishes the
        launcher to the network. */
    void keepOwnersSettings();

    /** maxExtractedSize of the launcher that owns object (a task in its list), else the default. */
    static juce::int64 findMaxExtractedSize (const zek::Object& object);

    static constexpr juce::uint64 defaultMaxExtractedSize = (juce::uint64) 16 << 30;

    zek::NativeDirectory folder;
    zek::StringObject executableName;
    zek::LocalNetworkAddress serverAddress;
    zek::NetworkPort broadcastPort;
    zek::Boolean launchCurrentVersionAtBoot;
    zek::Boolean autoRestartCurrentVersion;
    zek::OwnedVector<CustomCommand> customCommands;
    zek::StringObject allowedNetworks;
    zek::MemorySize maxExtractedSize;

private:
    bool ownersSettingsKept = false;
    juce::String ownersNetworks;            // allowedNetworks as the configuration gave it, once kept
    juce::uint64 ownersMaxExtractedSize = defaultMaxExtractedSize;  // likewise maxExtractedSize
};

/** The meta-class "ProgramLauncherSettings". */
class ProgramLauncherSettingsClass : public zek::CppClassOf<ProgramLauncherSettings, ProgramLauncherSettingsClass>
{
public:
    ProgramLauncherSettingsClass();
};

} // namespace launcher
