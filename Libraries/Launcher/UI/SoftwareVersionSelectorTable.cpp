/*
 * Gives a version table its remote call menu. It only chooses the menu class and passes the
 * version on; SoftwareVersionTableRow::createMenu is what asks for the menu.
 */
#include "Launcher/UI/SoftwareVersionSelectorTable.h"

#include "Launcher/UI/SoftwareVersionSelectorMenu.h"

namespace launcher
{

SoftwareVersionSelectorTable::SoftwareVersionSelectorTable() = default;
SoftwareVersionSelectorTable::~SoftwareVersionSelectorTable() = default;

flox::ObjectMenu* SoftwareVersionSelectorTable::createVersionMenu (zek::SoftwareVersion& version)
{
    return flox::createMenuOfClass (SoftwareVersionSelectorMenuClass::getInstance(), &version, this);
}

SoftwareVersionSelectorTableClass::SoftwareVersionSelectorTableClass()
    : CppClassOf ({ "SoftwareVersionDatabaseTable" })
{
}

} // namespace launcher
