/*
 * Supplies the table whose versions have no menu: SoftwareVersionTableRow::createMenu passes the
 * null on instead of falling back to the base row's menu.
 */
#include "Launcher/UI/SoftwareVersionDownloadsTable.h"

namespace launcher
{

SoftwareVersionDownloadsTable::SoftwareVersionDownloadsTable() = default;
SoftwareVersionDownloadsTable::~SoftwareVersionDownloadsTable() = default;

flox::ObjectMenu* SoftwareVersionDownloadsTable::createVersionMenu (zek::SoftwareVersion&)
{
    return nullptr;
}

SoftwareVersionDownloadsTableClass::SoftwareVersionDownloadsTableClass()
    : CppClassOf ({ "SoftwareVersionDatabaseTable" })
{
}

} // namespace launcher
