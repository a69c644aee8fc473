#pragma once

#include "Flox/Table/Table.h"
#include "Zek/Application/SoftwareVersion.h"

namespace launcher
{

//==============================================================================
/**
    A table over a version database, whose version rows ask it for their menu (createVersionMenu).
    Its only own column is the main one, "name"; the version rows' cells add the others. Abstract:
    the concrete tables decide the menu. Message thread only.
*/
class SoftwareVersionDatabaseTable : public flox::Table
{
public:
    SoftwareVersionDatabaseTable();
    ~SoftwareVersionDatabaseTable() override;

    /** The menu of version's row, aimed at version and counted once for the caller (who releases
        it); null for none. */
    virtual flox::ObjectMenu* createVersionMenu (zek::SoftwareVersion& version) = 0;
};

/** The meta-class "SoftwareVersionDatabaseTable": base "Table", abstract, nothing declared. */
class SoftwareVersionDatabaseTableClass : public zek::CppClassOf<SoftwareVersionDatabaseTable, SoftwareVersionDatabaseTableClass>
{
public:
    SoftwareVersionDatabaseTableClass();
};

} // namespace launcher
