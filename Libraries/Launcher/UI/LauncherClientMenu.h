#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Zek/Container/ObjectSelection.h"

namespace launcher
{

//==============================================================================
/**
    The context menu of the clients table: the remote-control commands on the table's
    selectedClients, each putting its task into the table's taskList (the console's uiTasks). Four
    section headers group them, in this order:
    - "Applications Management": "Start application", one "Launch custom command "<name>"" per
      custom command that every mirrored selected launcher has (see getCommonCustomCommandNames),
      "Kill Application";
    - "Configurations Management": "Push Configurations from a local zip file", "Clear Application
      Configurations", "Clear Launcher Configuration";
    - "Versions Management": "Install a version from local file", "Uninstall version";
    - "Machines Management": "Reboot Machine", "Shutdown Machine".
    The kill, clear, reboot and shutdown entries ask Yes/No first, listing the machines; their calls
    keep their class defaults. Commands are made afresh at each showing. Without a table or without
    a task list the menu is empty. Message thread only.
*/
class LauncherClientMenu : public flox::Menu<LauncherClientsTable>
{
public:
    LauncherClientMenu();
    ~LauncherClientMenu() override;

    /** The section headers, in menu order. */
    static constexpr const char* applicationsSection = "Applications Management";
    static constexpr const char* configurationsSection = "Configurations Management";
    static constexpr const char* versionsSection = "Versions Management";
    static constexpr const char* machinesSection = "Machines Management";

    /** The names of the commands that ask before running (SimpleLaunchRPCTaskCommand entries). */
    static constexpr const char* killEntry = "Kill Application";
    static constexpr const char* clearApplicationConfigurationsEntry = "Clear Application Configurations";
    static constexpr const char* clearLauncherConfigurationEntry = "Clear Launcher Configuration";
    static constexpr const char* rebootEntry = "Reboot Machine";
    static constexpr const char* shutdownEntry = "Shutdown Machine";

    /** The names of the custom commands offered for clients: those of the first client with a
        mirrored launcher, in its order, less every name that a further mirrored launcher lacks
        (exact text). Clients without a mirror are skipped; none mirrored: no names. */
    static juce::StringArray getCommonCustomCommandNames (const zek::ObjectSelection& clients);

    /** The entries (see the class comment). */
    void fill (flox::ObjectMenuBuilder& builder) override;
};

/** The meta-class "LauncherClientMenu": base "Menu(LauncherClientsTable)", nothing declared. */
class LauncherClientMenuClass : public zek::CppClassOf<LauncherClientMenu, LauncherClientMenuClass>
{
public:
    LauncherClientMenuClass();
};

} // namespace launcher
