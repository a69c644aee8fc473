/*
 * Puts the two version lists of a database under its row and opens each list row as it is created.
 */
#include "Launcher/UI/SoftwareVersionDatabaseTableRow.h"

namespace launcher
{

SoftwareVersionDatabaseTableRow::SoftwareVersionDatabaseTableRow() = default;
SoftwareVersionDatabaseTableRow::~SoftwareVersionDatabaseTableRow() = default;

std::vector<zek::Object*> SoftwareVersionDatabaseTableRow::getChildObjects()
{
    auto* database = getTypedTarget();

    if (database == nullptr)
        return {};

    // These point at members of the database, which keeps owning them; the order here is the order
    // of the child rows.
    return { &database->stableVersions, &database->betaVersions };
}

flox::ObjectTableRow* SoftwareVersionDatabaseTableRow::createChildRow (int index, zek::Object& object)
{
    auto* row = TableRow::createChildRow (index, object);

    // Expanding has to wait until the base class has made the row, and a null row is passed on as
    // it is.
    if (row != nullptr)
        row->setExpanded (true, false);

    return row;
}

SoftwareVersionDatabaseTableRowClass::SoftwareVersionDatabaseTableRowClass()
    : CppClassOf ({ "TableRow(SoftwareVersionDatabase)" })
{
}

} // namespace launcher
