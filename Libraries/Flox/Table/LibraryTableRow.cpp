/*
 * Shows a library as a row with its classes and sub-libraries as child rows. declareCells reads
 * the library into childList, getChildObjects hands out what is left of that list, and
 * createChildRow asks the table for the row that fits each object. When a listed object goes,
 * variableChanged invalidates the child rows, and they are made from the list again.
 */
#include "Flox/Table/LibraryTableRow.h"

#include "Flox/Table/ClassTableRow.h"
#include "Flox/Table/LibraryTable.h"

namespace flox
{

LibraryTableRow::LibraryTableRow()
{
    description.setParentAndVariables (this);
    childList.setParentAndVariables (this);
}

LibraryTableRow::~LibraryTableRow() = default;

zek::Class* LibraryTableRow::getOverlayIconClass()
{
    if (auto* libraryClass = zek::findClass ("Library"))
        return libraryClass;

    return TableRow::getOverlayIconClass();
}

juce::String LibraryTableRow::computeLabel()
{
    auto* library = getTypedTarget();
    return library != nullptr ? library->getLibraryName() : juce::String();
}

std::vector<zek::Object*> LibraryTableRow::getChildObjects()
{
    std::vector<zek::Object*> result;

    // An entry without an object is skipped, as createChildRow takes its object by reference; the
    // order of the others is kept.
    for (auto* object : childList.getObjects())
        if (object != nullptr)
            result.push_back (object);

    return result;
}

ObjectTableRow* LibraryTableRow::createChildRow (int index, zek::Object& object)
{
    auto* table = dynamic_cast<LibraryTable*> (getTable());

    if (table == nullptr)
        return TableRow::createChildRow (index, object);

    if (auto* library = dynamic_cast<zek::Library*> (&object))
        return table->createLibraryRow (*library);

    if (auto* cls = dynamic_cast<zek::Class*> (&object))
        return table->createClassRow (*cls);

    return nullptr;
}

void LibraryTableRow::declareCells()
{
    auto* library = getTypedTarget();
    description.setValue (library != nullptr ? library->getDescription() : juce::String());

    std::vector<zek::Object*> children;

    // With 3 classes and 2 sub-libraries the classes become children 0 to 2 and the sub-libraries
    // 3 and 4. Without a library the vector stays empty, and setting it below clears the list.
    if (library != nullptr)
    {
        for (int i = 0; i < library->getNumClasses(); ++i)
            children.push_back (library->getClassAt (i));

        for (int i = 0; i < library->getNumSubLibraries(); ++i)
            children.push_back (library->getSubLibrary (i));
    }

    childList.set (children, false);
}

// A change reported for the list itself, not for an object in it, does not invalidate the rows
// here; the base still gets every change.
void LibraryTableRow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // An entry of the list lost its object (a class or library went): list the children again.
    if (&variable == &childList && &changedObject != &childList)
        invalidateChildRows (nullptr);

    TableRow::variableChanged (variable, changedObject);
}

LibraryTableRowClass::LibraryTableRowClass()
    : CppClassOf ({ "TableRow(Library)", false, {},
                    { ZEK_VARIABLE (LibraryTableRow, description, "MultiLineString", true) } })
{
}

} // namespace flox
