/*
 * Holds the launcher's settings, gives them their defaults and guards the two that belong to the
 * machine's owner, allowedNetworks and maxExtractedSize. Both can change freely while the
 * configuration is loaded, until keepOwnersSettings copies their values. From then on
 * variableChanged compares each change with those copies and puts a differing value back. Code
 * elsewhere in the launcher's tree reads the extraction limit through findMaxExtractedSize, which
 * climbs the parents to the launcher.
 */
#include "Launcher/ProgramLauncherSettings.h"

#include "Launcher/ProgramLauncher.h"
#include "Launcher/native/LauncherPlatform.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <limits>

namespace launcher
{

namespace
{
    /** A text as a quoted State string (backslashes and quotes escaped). */
    juce::String toStateStringText (const juce::String& text)
    {
        // The "default" attributes below are State text, so a raw path would not do: C:\Palvo has
        // to be written as "C:\\Palvo", quotes included.
        return zek::State (text).toString();
    }
}

// Several of these defaults are stated again in ProgramLauncherSettingsClass, such as port 1911;
// change both places together.
ProgramLauncherSettings::ProgramLauncherSettings()
    : folder (getDefaultInstallFolder()),
      executableName (getDefaultExecutableName()),
      serverAddress ("0.0.0.0", 1911),
      broadcastPort (777),
      launchCurrentVersionAtBoot (true),
      autoRestartCurrentVersion (false),
      maxExtractedSize (defaultMaxExtractedSize)
{
    // A variable added to the class has to join this list as well: nothing else in this
    // constructor gives it a parent.
    for (auto* variable : std::initializer_list<Object*> { &folder, &executableName, &serverAddress, &broadcastPort,
                                                           &launchCurrentVersionAtBoot, &autoRestartCurrentVersion,
                                                           &customCommands, &allowedNetworks, &maxExtractedSize })
        variable->setParent (this);

    // As the declaration says, also for settings built without their class: a change inside a
    // command is heard by the settings' owners.
    customCommands.setFlag (Object::propagateChildrenChanges, true);
}

zek::Object* ProgramLauncherSettings::findVariable (const juce::String& name) const
{
    // The cast is needed because this const method hands out a pointer through which the caller
    // may write the variable.
    if (name == "restartCurrentVersionAtCrash")
        return const_cast<zek::Boolean*> (&autoRestartCurrentVersion);

    return Object::findVariable (name);
}

bool ProgramLauncherSettings::isVariableEditable (const Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Compared by address, so the answer holds for this object's own two members. It only tells
    // that they are not editable; a change that arrives all the same is undone in variableChanged.
    if (&variable == &allowedNetworks || &variable == &maxExtractedSize)
        return false;

    return Object::isVariableEditable (variable, declarator);
}

// Has to run after the last legitimate change: a value loaded later would be put back to the one
// copied here. A second call takes the values of that moment as the new reference.
void ProgramLauncherSettings::keepOwnersSettings()
{
    ownersNetworks = allowedNetworks.get();
    ownersMaxExtractedSize = maxExtractedSize.getValue();
    ownersSettingsKept = true;
}

void ProgramLauncherSettings::variableChanged (Object& variable, Object&)
{
    // Once the service has published the launcher, only a peer can change them.
    if (! ownersSettingsKept)
        return;

    // The comparison with the kept value also ends the recursion: when putting the value back
    // notifies again, both are equal and nothing more happens.
    if (&variable == &allowedNetworks && allowedNetworks.get() != ownersNetworks)
    {
        zek::getCurrentExecutionContext().warning ("Ignored a change of allowedNetworks: it is set in the launcher's configuration file only");
        allowedNetworks.setValue (ownersNetworks);
    }
    else if (&variable == &maxExtractedSize && maxExtractedSize.getValue() != ownersMaxExtractedSize)
    {
        zek::getCurrentExecutionContext().warning ("Ignored a change of maxExtractedSize: it is set on the command line or in the launcher's configuration file only");
        maxExtractedSize.setValue (ownersMaxExtractedSize);
    }
}

// The search starts at the object's parent and stops at the nearest launcher. The setting is
// unsigned, so it is capped before the cast: 2^63 bytes gives 2^63 - 1 instead of a negative
// limit.
juce::int64 ProgramLauncherSettings::findMaxExtractedSize (const zek::Object& object)
{
    for (auto* owner = object.getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* launcher = dynamic_cast<const ProgramLauncher*> (owner))
            return (juce::int64) juce::jmin<juce::uint64> (launcher->settings.maxExtractedSize.getValue(),
                                                          (juce::uint64) std::numeric_limits<juce::int64>::max());

    return (juce::int64) defaultMaxExtractedSize;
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
                      ZEK_VARIABLE (ProgramLauncherSettings, allowedNetworks, "String", false),
                      ZEK_VARIABLE (ProgramLauncherSettings, maxExtractedSize, "MemorySize", false,
                                    { { "default", juce::String (ProgramLauncherSettings::defaultMaxExtractedSize) } }) } })
{
}

} // namespace launcher
