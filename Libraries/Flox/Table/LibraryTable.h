#pragma once

#include "Flox/Table/Table.h"

namespace flox
{

class ClassTableRow;
class LibraryTableRow;

//==============================================================================
/**
    A table of one class library: its classes, then its sub-libraries, each expanding into its own
    classes and sub-libraries; the library's own row is hidden. The main column is "Name"; a column
    named "description" starts hidden. Starts empty (setLibrary). Message thread only.
*/
class LibraryTable : public Table
{
public:
    LibraryTable();
    ~LibraryTable() override;

    /** "Libraries". */
    juce::String toString() const override     { return "Libraries"; }
    /** The base's, then a column named "description" is made invisible. */
    void initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column) override;

    /** The row of a library below the root, counted at 0: a new LibraryTableRow. */
    virtual LibraryTableRow* createLibraryRow (zek::Library& library);
    /** The row of a class, counted at 0: a new ClassTableRow. */
    virtual ClassTableRow* createClassRow (zek::Class& cls);

    /** Makes createLibraryRow's row over library the hidden root (no root for null), so that the
        library's classes and sub-libraries are the top-level rows. */
    void setLibrary (zek::Library* library);
};

/** The meta-class "LibraryTable": base "Table", mainColumnName "Name". */
class LibraryTableClass : public zek::CppClassOf<LibraryTable, LibraryTableClass>
{
public:
    LibraryTableClass();
};

} // namespace flox
