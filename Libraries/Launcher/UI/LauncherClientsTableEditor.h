#pragma once

#include "Flox/Table/TableBasedValueWidget.h"
#include "Launcher/LauncherClient.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace launcher
{

//==============================================================================
/**
    Shows the console's clients (an OwnedVector(LauncherClient)) in a LauncherClientsTable, with
    several rows selectable at once. The table is the widget's own, made once and kept while the
    target stays a clients vector. Message thread only.
*/
class LauncherClientsTableEditor : public flox::TableBasedValueWidget<zek::OwnedVector<LauncherClient>>
{
public:
    LauncherClientsTableEditor();
    ~LauncherClientsTableEditor() override;

    /** A LauncherClientsTable made through its meta-class, counted at 0 (a plain table without it). */
    flox::Table* createTable (zek::OwnedVector<LauncherClient>& clients) override;
    /** The table's columns declared, then clients as its (hidden) root. */
    void configureTable (zek::OwnedVector<LauncherClient>& clients, flox::Table& table) override;
    /** The base, then several rows selectable in the table widget. */
    void initializeContent() override;

    /** The declared variable "table": the owned table model. */
    static zek::Object* accessTable (zek::Object& editor);
};

/** The meta-class "LauncherClientsTableEditor": base "ValueWidget(OwnedVector(LauncherClient))";
    variable table (OwnedPointer(Table)). */
class LauncherClientsTableEditorClass : public zek::CppClassOf<LauncherClientsTableEditor, LauncherClientsTableEditorClass>
{
public:
    LauncherClientsTableEditorClass();
};

} // namespace launcher
