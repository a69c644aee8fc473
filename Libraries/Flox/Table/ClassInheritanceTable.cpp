#include "Flox/Table/ClassInheritanceTable.h"

#include "Flox/Table/ClassInheritanceTableRow.h"

namespace flox
{

ClassInheritanceTable::ClassInheritanceTable()
{
    // Made here rather than through the base's constructor, so that the columns the root adds are
    // sized by this class.
    setRootRow (zek::findClass ("Object"), new ClassInheritanceTableRow(), true);
    header.stretchToFit.setValue (true);
}

ClassInheritanceTable::~ClassInheritanceTable() = default;

void ClassInheritanceTable::initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column)
{
    Table::initializeColumn (declaration, column);

    const auto& name = declaration.getName();

    if (name == "author" || name == "version")
        column.width.setValue (50);
    else if (name == "library")
        column.width.setValue (200);
}

ClassInheritanceTableClass::ClassInheritanceTableClass()
    : CppClassOf ({ "Table", false, { { "mainColumnName", "\"class\"" } } })
{
}

} // namespace flox
