/*
 * Makes a library the hidden root of a table and supplies the rows below it. LibraryTableRow calls
 * back into createLibraryRow and createClassRow for its children, so an override of
 * createLibraryRow reaches the root and the sub-libraries alike.
 */
#include "Flox/Table/LibraryTable.h"

#include "Flox/Table/ClassTableRow.h"
#include "Flox/Table/LibraryTableRow.h"

namespace flox
{

LibraryTable::LibraryTable() = default;

LibraryTable::~LibraryTable() = default;

void LibraryTable::initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column)
{
    Table::initializeColumn (declaration, column);

    // Comes after the base's setup, so hiding has the last word.
    if (declaration.getName() == "description")
        column.visible.setValue (false);
}

LibraryTableRow* LibraryTable::createLibraryRow (zek::Library&)
{
    return new LibraryTableRow();
}

ClassTableRow* LibraryTable::createClassRow (zek::Class&)
{
    return new ClassTableRow();
}

void LibraryTable::setLibrary (zek::Library* library)
{
    setRootRow (library, library != nullptr ? createLibraryRow (*library) : nullptr, false);
}

LibraryTableClass::LibraryTableClass()
    : CppClassOf ({ "Table", false, { { "mainColumnName", "\"Name\"" } } })
{
}

} // namespace flox
