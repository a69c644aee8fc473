#include "Launcher/UI/SoftwareVersionDatabaseTable.h"

namespace launcher
{

SoftwareVersionDatabaseTable::SoftwareVersionDatabaseTable() = default;
SoftwareVersionDatabaseTable::~SoftwareVersionDatabaseTable() = default;

SoftwareVersionDatabaseTableClass::SoftwareVersionDatabaseTableClass()
    : CppClassOf ({ "Table", true })
{
}

} // namespace launcher
