#pragma once

#include "Flox/Table/TableBasedValueWidget.h"
#include "Launcher/SoftwareVersionDatabase.h"
#include "Zek/Atomic/ClassObject.h"

namespace launcher
{

//==============================================================================
/**
    Shows a version database in a table: the database's row, its stable and beta lists, and one
    row per version with its cells as further columns.

    Variable: tableClass (ClassObject), the class of the table to make, unset by default; a class
    that does not derive from Table (or makes nothing) gives a plain table, whose version rows get
    the base menus. The table is the widget's own. Message thread only.
*/
class SoftwareVersionTableEditor : public flox::TableBasedValueWidget<SoftwareVersionDatabase>
{
public:
    SoftwareVersionTableEditor();
    ~SoftwareVersionTableEditor() override;

    zek::ClassObject tableClass;

    /** An instance of tableClass when it names a table class, else a plain table; counted at 0. */
    flox::Table* createTable (SoftwareVersionDatabase& database) override;
    /** The table's columns declared, then the database as its (shown) root. */
    void configureTable (SoftwareVersionDatabase& database, flox::Table& table) override;
};

/** The meta-class "SoftwareVersionTableEditor": base "ValueWidget(SoftwareVersionDatabase)";
    variable tableClass (ClassObject). */
class SoftwareVersionTableEditorClass : public zek::CppClassOf<SoftwareVersionTableEditor, SoftwareVersionTableEditorClass>
{
public:
    SoftwareVersionTableEditorClass();
};

} // namespace launcher
