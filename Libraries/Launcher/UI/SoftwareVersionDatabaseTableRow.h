#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Launcher/SoftwareVersionDatabase.h"

namespace launcher
{

//==============================================================================
/**
    The row of a version database: two child rows, the stable list and then the beta list, both
    expanded when made so that the versions show at once. It cannot be dragged. Message thread only.
*/
class SoftwareVersionDatabaseTableRow : public flox::TableRow<SoftwareVersionDatabase>
{
public:
    SoftwareVersionDatabaseTableRow();
    ~SoftwareVersionDatabaseTableRow() override;

    /** stableVersions then betaVersions; none without a target. */
    std::vector<zek::Object*> getChildObjects() override;
    /** The base row of the list, expanded. */
    flox::ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    bool isDraggable() override     { return false; }
};

/** The meta-class "SoftwareVersionDatabaseTableRow": base "TableRow(SoftwareVersionDatabase)",
    nothing declared. */
class SoftwareVersionDatabaseTableRowClass : public zek::CppClassOf<SoftwareVersionDatabaseTableRow, SoftwareVersionDatabaseTableRowClass>
{
public:
    SoftwareVersionDatabaseTableRowClass();
};

} // namespace launcher
