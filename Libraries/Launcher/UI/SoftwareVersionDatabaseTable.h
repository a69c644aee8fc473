#pragma once

#include "Flox/Table/Table.h"
#include "Zek/Application/SoftwareVersion.h"

namespace launcher
{

//==============================================================================
/**
    A table over a version database, whose version rows ask it for their menu (createVersionMenu).
    Its only own column is the main one, "name", as wide as its rows' labels need; the version rows'
    cells add the others, 100 pixels wide. Abstract: the concrete tables decide the menu. Message thread only.
*/
class SoftwareVersionDatabaseTable : public flox::Table
{
public:
    SoftwareVersionDatabaseTable();
    ~SoftwareVersionDatabaseTable() override;

    /** The menu of version's row, aimed at version and counted once for the caller (who releases
        it); null for none. */
    virtual flox::ObjectMenu* createVersionMenu (zek::SoftwareVersion& version) = 0;

    /** The main column as every table's; each other column (a version cell) 100 pixels wide,
        visible, resizable and not sortable, so that its title reads whole. */
    void initializeColumn (const zek::VariableDeclaration& declaration, flox::TableColumn& column) override;

    /** The base rule, then the main column widened (never narrowed) so that row's label reads
        whole at its depth in the tree: the lists' names ("Stable Versions") and the versions'
        programs, up to maxMainColumnWidth. */
    void rowCreated (flox::ObjectTableRow& row) override;

    /** The width of the columns of the version cells. */
    static constexpr int cellColumnWidth = 100;
    /** The widest the main column grows for a long label (a program's name comes from a launcher). */
    static constexpr int maxMainColumnWidth = 400;
};

/** The meta-class "SoftwareVersionDatabaseTable": base "Table", abstract, nothing declared. */
class SoftwareVersionDatabaseTableClass : public zek::CppClassOf<SoftwareVersionDatabaseTable, SoftwareVersionDatabaseTableClass>
{
public:
    SoftwareVersionDatabaseTableClass();
};

} // namespace launcher
