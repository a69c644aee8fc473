#include "Launcher/UI/SoftwareVersionDatabaseTable.h"

namespace launcher
{

SoftwareVersionDatabaseTable::SoftwareVersionDatabaseTable() = default;
SoftwareVersionDatabaseTable::~SoftwareVersionDatabaseTable() = default;

void SoftwareVersionDatabaseTable::initializeColumn (const zek::VariableDeclaration& declaration, flox::TableColumn& column)
{
    if (declaration.getName() == getMainColumnName())
    {
        Table::initializeColumn (declaration, column);
        return;
    }

    column.width.setValue (cellColumnWidth);
    column.visible.setValue (true);
    column.resizable.setValue (true);
    column.sortable.setValue (false);
}

SoftwareVersionDatabaseTableClass::SoftwareVersionDatabaseTableClass()
    : CppClassOf ({ "Table", true })
{
}

} // namespace launcher
