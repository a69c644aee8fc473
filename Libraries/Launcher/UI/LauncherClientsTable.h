#pragma once

#include "Flox/Table/Table.h"
#include "Launcher/LauncherClient.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/Task.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace launcher
{

//==============================================================================
/**
    The console's table of launchers: one row per client of the console's clients vector, with the
    main column "host name" first, then "address", "launcher state", "application state", "last
    status", "version", "auto restart", "connected" (hidden), "running" (hidden) and "GPU MEM"; the
    rows' "FPS" cell adds its column at the end with the first row.

    Its context menus (a LauncherClientMenu aimed at the table, made by class name) act on
    selectedClients and put their tasks into taskList; while taskList is unset the menu is empty.
    Delete or Backspace on several selected rows goes to the root row's deleteRows (disconnecting
    the clients first). Message thread only.
*/
class LauncherClientsTable : public flox::Table
{
public:
    LauncherClientsTable();
    ~LauncherClientsTable() override;

    /** The main column, then the table's own columns at the end, with their widths and flags. */
    void declareColumns() override;
    /** A LauncherClientMenu over the table with selectedClients := targets (in order) when every
        target is a LauncherClient (an empty selection too), counted once for the caller; else null. */
    flox::ObjectMenu* createSelectionMenu (zek::ObjectSelection& targets) override;
    /** The root row's deleteRows over the rows of targets. */
    void deleteSelectedRows (zek::ObjectSelection& targets) override;

    /** A LauncherClientMenu aimed at this table, counted once for the caller; null when that class
        is not registered. */
    flox::ObjectMenu* createClientMenu();

    /** The task list the table's commands fill (the console's uiTasks); not declared. */
    zek::WeakPointer<zek::OwnedVector<zek::Task>> taskList;
    /** The clients the next context menu acts on; not declared. */
    zek::Selection<LauncherClient> selectedClients;

    /** The table's own columns after the main one: name, declared class, width, resizable, visible. */
    struct ColumnSpec
    {
        const char* name;
        const char* className;
        int width;
        bool resizable;
        bool visible;
    };

    static const std::vector<ColumnSpec>& getColumnSpecs();

    /** The width of the main column, "host name". */
    static constexpr int mainColumnWidth = 100;
};

/** The meta-class "LauncherClientsTable": base "Table"; attribute mainColumnName = "host name". */
class LauncherClientsTableClass : public zek::CppClassOf<LauncherClientsTable, LauncherClientsTableClass>
{
public:
    LauncherClientsTableClass();
};

} // namespace launcher
