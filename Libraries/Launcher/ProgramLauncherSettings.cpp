#include "Launcher/ProgramLauncherSettings.h"

#include "Launcher/native/LauncherPlatform.h"
#include "Zek/Core/State.h"

namespace launcher
{

namespace
{
    /** A text as a quoted State string (backslashes and quotes escaped). */
    juce::String toStateStringText (const juce::String& text)
    {
        return zek::State (text).toString();
    }
}

ProgramLauncherSettings::ProgramLauncherSettings()
    : folder (getDefaultInstallFolder()),
      executableName (getDefaultExecutableName()),
      serverAddress ("0.0.0.0", 1911),
      broadcastPort (777),
      launchCurrentVersionAtBoot (true),
      autoRestartCurrentVersion (false)
{
    for (auto* variable : std::initializer_list<Object*> { &folder, &executableName, &serverAddress, &broadcastPort,
                                                           &launchCurrentVersionAtBoot, &autoRestartCurrentVersion,
                                                           &customCommands, &allowedNetworks })
        variable->setParent (this);

    // As the declaration says, also for settings built without their class: a change inside a
    // command is heard by the settings' owners.
    customCommands.setFlag (Object::propagateChildrenChanges, true);
}

zek::Object* ProgramLauncherSettings::findVariable (const juce::String& name) const
{
    if (name == "restartCurrentVersionAtCrash")
        return const_cast<zek::Boolean*> (&autoRestartCurrentVersion);

    return Object::findVariable (name);
}

ProgramLauncherSettingsClass::ProgramLauncherSettingsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ProgramLauncherSettings, folder, "NativeDirectory", false,
                                    { { "default", toStateStringText (getDefaultInstallFolder().getFullPathName()) } }),
                      ZEK_VARIABLE (ProgramLauncherSettings, executableName, "String", false,
                                    { { "default", toStateStringText (getDefaultExecutableName()) } }),
                      ZEK_VARIABLE (ProgramLauncherSettings, serverAddress, "LocalNetworkAddress", false,
                                    { { "default", "{localIp = \"0.0.0.0\", localPort = 1911}" } }),
                      ZEK_VARIABLE (ProgramLauncherSettings, broadcastPort, "NetworkPort", false),
                      ZEK_VARIABLE (ProgramLauncherSettings, launchCurrentVersionAtBoot, "Boolean", false,
                                    { { "default", "true" } }),
                      ZEK_VARIABLE (ProgramLauncherSettings, autoRestartCurrentVersion, "Boolean", false),
                      ZEK_VARIABLE (ProgramLauncherSettings, customCommands, "OwnedVector(CustomCommand)", false,
                                    { { "propagateChildrenChanges", "true" } }),
                      ZEK_VARIABLE (ProgramLauncherSettings, allowedNetworks, "String", false) } })
{
}

} // namespace launcher
