/*
 * Brings the table classes into the class registry and connects table functions to hooks in other
 * parts of the program, for as long as a FloxTableLibrary object lives. The constructor registers
 * the classes and then installs six functions; the destructor removes the six in reverse order and
 * takes the registrations back last. The hooks let the look-and-feel, button menus, main-column
 * cells and drag code reach tables through function pointers, and the small functions in the
 * unnamed namespace adapt table calls to what the hooks take.
 */
#include "Flox/Table/FloxTableLibrary.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/AdapterTableRowWidget.h"
#include "Flox/Table/ClassInheritanceTable.h"
#include "Flox/Table/ClassInheritanceTableRow.h"
#include "Flox/Table/ClassTableRow.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/GroupTableRowWidget.h"
#include "Flox/Table/LibraryTable.h"
#include "Flox/Table/LibraryTableRow.h"
#include "Flox/Table/NativeFileTableRow.h"
#include "Flox/Table/ObjectMapEntryTableRow.h"
#include "Flox/Table/ObjectMapTableRow.h"
#include "Flox/Table/ObjectOwnedPointerTableRow.h"
#include "Flox/Table/ObjectOwnedPointerVariableTableRow.h"
#include "Flox/Table/ObjectOwnedVectorTableRow.h"
#include "Flox/Table/ObjectSelectionTableRow.h"
#include "Flox/Table/ObjectSelectionVariableTableRow.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/SearchMatchTableRow.h"
#include "Flox/Table/SimplifiedLibraryTableRow.h"
#include "Flox/Table/StringTableRow.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableHeaderWidget.h"
#include "Flox/Table/TableMainColumnAccess.h"
#include "Flox/Table/TableRowResizerWidget.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Table/TableWidgetState.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/Utilities/ButtonContextMenus.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration tableRegistrations[] =
    {
        zek::registerClass<TableColumnClass>                        ("TableColumn"),
        zek::registerClass<TableHeaderClass>                        ("TableHeader"),
        zek::registerClass<ObjectTableRowClass>                     ("ObjectTableRow"),
        zek::registerGenerator<TableRowClassGenerator>              ("TableRow"),
        zek::registerClass<TableRowSelectionClass>                  ("TableRowSelection"),
        zek::registerClass<TableRowByTargetMapClass>                ("TableRowByTargetMap"),
        zek::registerClass<TableClass>                              ("Table"),
        zek::registerClass<ClassTableRowClass>                      ("ClassTableRow"),
        zek::registerClass<LibraryTableRowClass>                    ("LibraryTableRow"),
        zek::registerClass<SimplifiedLibraryTableRowClass>          ("SimplifiedLibraryTableRow"),
        zek::registerClass<LibraryTableClass>                       ("LibraryTable"),
        zek::registerClass<ClassInheritanceTableRowClass>           ("ClassInheritanceTableRow"),
        zek::registerClass<ClassInheritanceTableClass>              ("ClassInheritanceTable"),
        zek::registerClass<TableWidgetStateClass>                   ("TableWidgetState"),
        zek::registerClass<TableHeaderWidgetClass>                  ("TableHeaderWidget"),
        zek::registerClass<MainColumnTableRowWidgetClass>           ("MainColumnTableRowWidget"),
        zek::registerClass<TableRowResizerWidgetClass>              ("TableRowResizerWidget"),
        zek::registerClass<TableRowWidgetClass>                     ("TableRowWidget"),
        zek::registerClass<DefaultTableRowWidgetClass>              ("DefaultTableRowWidget"),
        zek::registerClass<AdapterTableRowWidgetClass>              ("AdapterTableRowWidget"),
        zek::registerClass<GroupTableRowWidgetClass>                ("GroupTableRowWidget"),
        zek::registerClass<TableWidgetClass>                        ("TableWidget"),
        zek::registerClass<StringTableRowClass>                     ("StringTableRow"),
        zek::registerClass<NativeFileTableRowClass>                 ("NativeFileTableRow"),
        zek::registerClass<SearchMatchTableRowClass>                ("SearchMatchTableRow"),
        zek::registerClass<VariableTableRowClass>                   ("VariableTableRow"),
        zek::registerClass<ObjectOwnedPointerTableRowClass>         ("ObjectOwnedPointerTableRow"),
        zek::registerClass<ObjectOwnedPointerVariableTableRowClass> ("ObjectOwnedPointerVariableTableRow"),
        zek::registerClass<ObjectOwnedVectorTableRowClass>          ("ObjectOwnedVectorTableRow"),
        zek::registerClass<ObjectSelectionTableRowClass>            ("ObjectSelectionTableRow"),
        zek::registerClass<ObjectSelectionVariableTableRowClass>    ("ObjectSelectionVariableTableRow"),
        zek::registerClass<ObjectMapEntryTableRowClass>             ("ObjectMapEntryTableRow"),
        zek::registerClass<ObjectMapTableRowClass>                  ("ObjectMapTableRow"),
    };

    // Wrapped in a function, so the class instance is asked for when the hook is used and not when
    // it is installed.
    zek::Class* getObjectTableRowClass()      { return ObjectTableRowClass::getInstance(); }
    zek::Class* getVariableTableRowClass()    { return VariableTableRowClass::getInstance(); }

    /** The main-column cells' rows: made as tables make them, and prepared. */
    zek::Object* makePreparedTableRow (zek::Object& object, zek::Object* parent)
    {
        // A null result is passed on unchanged, so a caller of the hook must be ready to get no
        // row.
        auto* row = createTableRow (object, parent);

        // Done here so that the row is already initialised when the cell that asked for it
        // receives it.
        if (row != nullptr)
            row->initialize();

        return row;
    }

    /** The main-column cells' drags of rows. */
    bool startTableRowDrag (juce::Component& cell, zek::Object& row, const juce::MouseEvent& event)
    {
        // The hook hands over a plain zek::Object, so its type is checked first; an object that is
        // not a table row gives false and starts no drag.
        auto* tableRow = dynamic_cast<ObjectTableRow*> (&row);
        return tableRow != nullptr && TableWidget::startRowDrag (cell, *tableRow, event);
    }
}

FloxTableLibrary::FloxTableLibrary()
{
    // Classes come before hooks, since the hooks lead to code that works with them: the two class
    // getters return table meta-classes, and makePreparedTableRow makes rows.
    addRegistrations (tableRegistrations);
    FloxLookAndFeel::objectTableRowClass.install (&getObjectTableRowClass);
    FloxLookAndFeel::variableTableRowClass.install (&getVariableTableRowClass);
    // Installed directly, as the function already has the form the hook takes; the row maker and
    // the drag starter go through wrappers above.
    ButtonContextMenus::tableRowMenu.install (&TableRowWidget::createEnclosingRowMenu);
    MainColumnTableRowWidget::tableRowMaker.install (&makePreparedTableRow);
    DragDescription::tableRowDragStarter.install (&startTableRowDrag);
    MainColumnTableRowWidget::rowAccess.install (&getTableMainColumnAccess);
}

FloxTableLibrary::~FloxTableLibrary()
{
    // Each remove call gets the same function its install got, so a new hook needs a line in both
    // places. The order mirrors the constructor: rowAccess went in last and comes out first.
    MainColumnTableRowWidget::rowAccess.remove (&getTableMainColumnAccess);
    DragDescription::tableRowDragStarter.remove (&startTableRowDrag);
    MainColumnTableRowWidget::tableRowMaker.remove (&makePreparedTableRow);
    ButtonContextMenus::tableRowMenu.remove (&TableRowWidget::createEnclosingRowMenu);
    FloxLookAndFeel::variableTableRowClass.remove (&getVariableTableRowClass);
    FloxLookAndFeel::objectTableRowClass.remove (&getObjectTableRowClass);
    // Comes last so that no hook installed here can still lead to a table class once its
    // registration is gone. The same array serves both calls, so a class added to it is both
    // registered and removed.
    removeRegistrations (tableRegistrations);
}

} // namespace flox
