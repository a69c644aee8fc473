#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Core/Library.h"

namespace flox
{

//==============================================================================
/**
    The row of one class library in a LibraryTable: labelled with the library's name and shown with
    the icon of the class "Library"; its children are the library's classes, in registration order,
    then its sub-libraries, in order, listed once when the row's cells are declared. The table makes
    their rows (LibraryTable::createLibraryRow and createClassRow).

    The list does not hold its classes and libraries: one that goes (its library unloaded) drops out
    of it, and the row lists its children again without it. Message thread only.
*/
class LibraryTableRow : public TableRow<zek::Library>
{
public:
    LibraryTableRow();
    ~LibraryTableRow() override;

    /** The class "Library" when it is registered, else the base's. */
    zek::Class* getOverlayIconClass() override;
    /** The library's name. */
    juce::String computeLabel() override;
    /** The child list, without the objects that went. */
    std::vector<zek::Object*> getChildObjects() override;
    /** Inside a LibraryTable: its row for a library or a class (none for anything else); elsewhere
        the base's. */
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    /** Sets description to the library's, then fills the child list. */
    void declareCells() override;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::MultiLineString description;

protected:
    /** The classes and sub-libraries shown below the row. */
    zek::ObjectSelection childList;
};

/** The meta-class "LibraryTableRow": base "TableRow(Library)", declares description (read-only). */
class LibraryTableRowClass : public zek::CppClassOf<LibraryTableRow, LibraryTableRowClass>
{
public:
    LibraryTableRowClass();
};

} // namespace flox
