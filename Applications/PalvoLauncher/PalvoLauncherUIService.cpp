#include "PalvoLauncherUIService.h"

namespace launcher
{

PalvoLauncherUIService::PalvoLauncherUIService()
{
    for (auto* variable : std::initializer_list<Object*> { &settings, &clients, &uiTasks, &allTasks })
        variable->setParent (this);
}

PalvoLauncherUIService::~PalvoLauncherUIService()
{
    if (isRunning())
        stop (0);
}

LauncherClient* PalvoLauncherUIService::findClient (const juce::String& text) const
{
    for (int i = 0; i < clients.getNumElements(); ++i)
        if (auto* client = clients.getTypedElement (i); client != nullptr && client->identifier.get() == text)
            return client;

    return nullptr;
}

void PalvoLauncherUIService::bindUdpListeners() {}

juce::String PalvoLauncherUIService::getLocalHostName()
{
    return juce::SystemStats::getComputerName();
}

juce::String PalvoLauncherUIService::makeVersionText (const zek::SoftwareVersion& version)
{
    return version.getNumbersText (".") + " " + version.branchName.get() + " " + version.commitHash.get()
         + " - " + getLocalHostName();
}

void PalvoLauncherUIService::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    FloxService::variableChanged (variable, changedObject);
}

bool PalvoLauncherUIService::initialize()
{
    return FloxService::initialize();
}

bool PalvoLauncherUIService::update (bool fromServiceLoop)
{
    return FloxService::update (fromServiceLoop);
}

void PalvoLauncherUIService::shutdown()
{
    FloxService::shutdown();
}

PalvoLauncherUIServiceClass::PalvoLauncherUIServiceClass()
    : CppClassOf ({ "FloxService", false, { { "mainWindowClass", "PalvoLauncherMainWindow" } },
                    { ZEK_VARIABLE (PalvoLauncherUIService, settings, "PalvoLauncherUIServiceSettings", false),
                      ZEK_VARIABLE (PalvoLauncherUIService, clients, "OwnedVector(LauncherClient)", false),
                      ZEK_VARIABLE (PalvoLauncherUIService, uiTasks, "OwnedVector(Task)", false),
                      ZEK_VARIABLE (PalvoLauncherUIService, allTasks, "Selection(Task)", false) } })
{
}

} // namespace launcher
