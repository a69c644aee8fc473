/*
 * Builds the context menu from the clients table's current selection and task list. Each command
 * is given both, so the tasks it starts land in the table's own list. The custom command entries
 * depend on the selection: they are the names shared by the selected launchers that have a mirror.
 * The other entries are the same for any selection.
 */
#include "Launcher/UI/LauncherClientMenu.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Launcher/CustomCommand.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/InstallVersionFromLocalFileCommand.h"
#include "Launcher/UI/LaunchCustomCommand.h"
#include "Launcher/UI/PushConfigurationsFromLocalZipFileCommand.h"
#include "Launcher/UI/SimpleLaunchRPCTaskCommand.h"
#include "Launcher/UI/StartApplicationVersionCommand.h"
#include "Launcher/UI/UninstallVersionCommand.h"

namespace launcher
{

LauncherClientMenu::LauncherClientMenu() = default;
LauncherClientMenu::~LauncherClientMenu() = default;

juce::StringArray LauncherClientMenu::getCommonCustomCommandNames (const zek::ObjectSelection& clients)
{
    juce::StringArray names;
    // Tells "no launcher seen yet" from "nothing in common so far". Testing names for emptiness
    // instead would let a later launcher refill a list that had already been reduced to nothing.
    bool first = true;

    for (int i = 0; i < clients.getNumSelected(); ++i)
    {
        auto* client = dynamic_cast<LauncherClient*> (clients.get (i));
        auto* launcher = client != nullptr ? client->getProgramLauncher() : nullptr;

        // Skipped before the comparison, so a client without a mirror does not empty the common
        // list.
        if (launcher == nullptr)
            continue;

        juce::StringArray own;
        auto& commands = launcher->settings.customCommands;

        for (int c = 0; c < commands.getNumElements(); ++c)
            if (auto* command = commands.getTypedElement (c))
                own.add (command->name.get());

        // The first mirrored launcher seeds the list and later ones can only shrink it. With A, B,
        // C on the first and C, B, D on the second, A is removed and B, C remain in the first
        // one's order.
        if (first)
        {
            names = own;
            first = false;
            continue;
        }

        // Walks backwards because remove shifts the later names down; going forwards would skip
        // the name after each removed one.
        for (int n = names.size(); --n >= 0;)
            if (! own.contains (names[n]))   // case-sensitive
                names.remove (n);
    }

    return names;
}

void LauncherClientMenu::fill (flox::ObjectMenuBuilder& builder)
{
    auto* table = getTypedTarget();
    auto* tasks = table != nullptr ? table->taskList.get() : nullptr;

    if (tasks == nullptr)
        return;

    auto& clients = table->selectedClients;

    // Captures by reference, which is enough because the lambda is called only within fill. It
    // passes the class of the call, not a call object.
    const auto askFirst = [&] (const char* name, zek::Class* callClass)
    {
        builder.addCommand (new SimpleLaunchRPCTaskCommand (clients, tasks, name, callClass, 1));
    };

    builder.addSectionHeader (applicationsSection);
    builder.addCommand (new StartApplicationVersionCommand (clients, tasks));

    // Adds nothing when no name is shared, so Kill Application then directly follows the start
    // entry.
    for (auto& name : getCommonCustomCommandNames (clients))
        builder.addCommand (new LaunchCustomCommand (clients, tasks, name));

    askFirst (killEntry, StopApplicationRemoteCallClass::getInstance());

    builder.addSectionHeader (configurationsSection);
    builder.addCommand (new PushConfigurationsFromLocalZipFileCommand (clients, tasks));
    askFirst (clearApplicationConfigurationsEntry, ClearApplicationConfigurationsRemoteCallClass::getInstance());
    askFirst (clearLauncherConfigurationEntry, ClearLauncherConfigurationRemoteCallClass::getInstance());

    builder.addSectionHeader (versionsSection);
    builder.addCommand (new InstallVersionFromLocalFileCommand (clients, tasks));
    builder.addCommand (new UninstallVersionCommand (clients, tasks));

    builder.addSectionHeader (machinesSection);
    askFirst (rebootEntry, RebootMachineRemoteCallClass::getInstance());
    askFirst (shutdownEntry, ShutdownMachineRemoteCallClass::getInstance());
}

LauncherClientMenuClass::LauncherClientMenuClass()
    : CppClassOf ({ "Menu(LauncherClientsTable)" })
{
}

} // namespace launcher
