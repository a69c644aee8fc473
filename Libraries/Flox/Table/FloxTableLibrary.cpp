#include "Flox/Table/FloxTableLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/AdapterTableRowWidget.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/GroupTableRowWidget.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/SearchMatchTableRow.h"
#include "Flox/Table/Table.h"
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
        zek::registerClass<TableColumnClass>         ("TableColumn"),
        zek::registerClass<TableHeaderClass>         ("TableHeader"),
        zek::registerClass<ObjectTableRowClass>      ("ObjectTableRow"),
        zek::registerGenerator<TableRowClassGenerator> ("TableRow"),
        zek::registerClass<TableRowSelectionClass>   ("TableRowSelection"),
        zek::registerClass<TableRowByTargetMapClass> ("TableRowByTargetMap"),
        zek::registerClass<TableClass>               ("Table"),
        zek::registerClass<VariableTableRowClass>    ("VariableTableRow"),
        // The rows of search results.
        zek::registerClass<SearchMatchTableRowClass> ("SearchMatchTableRow"),
        // The saved view of table widgets.
        zek::registerClass<TableWidgetStateClass>    ("TableWidgetState"),
        // The row widgets.
        zek::registerClass<TableRowWidgetClass>         ("TableRowWidget"),
        zek::registerClass<DefaultTableRowWidgetClass>  ("DefaultTableRowWidget"),
        zek::registerClass<AdapterTableRowWidgetClass>  ("AdapterTableRowWidget"),
        zek::registerClass<GroupTableRowWidgetClass>    ("GroupTableRowWidget"),
        // The table widget.
        zek::registerClass<TableWidgetClass>         ("TableWidget"),
        // The grip of resizable rows in the main column.
        zek::registerClass<TableRowResizerWidgetClass> ("TableRowResizerWidget"),
    };

    zek::Class* getObjectTableRowClass()      { return ObjectTableRowClass::getInstance(); }
    zek::Class* getVariableTableRowClass()    { return VariableTableRowClass::getInstance(); }

    /** The main-column cells' rows: made as tables make them, and prepared. */
    zek::Object* makePreparedTableRow (zek::Object& object, zek::Object* parent)
    {
        auto* row = createTableRow (object, parent);

        if (row != nullptr)
            row->initialize();

        return row;
    }
}

FloxTableLibrary::FloxTableLibrary()
{
    addRegistrations (tableRegistrations);
    FloxLookAndFeel::objectTableRowClass.install (&getObjectTableRowClass);
    FloxLookAndFeel::variableTableRowClass.install (&getVariableTableRowClass);
    ButtonContextMenus::tableRowMenu.install (&TableRowWidget::createEnclosingRowMenu);
    MainColumnTableRowWidget::tableRowMaker.install (&makePreparedTableRow);
    MainColumnTableRowWidget::rowAccess.install (&getTableMainColumnAccess);
}

FloxTableLibrary::~FloxTableLibrary()
{
    MainColumnTableRowWidget::rowAccess.remove (&getTableMainColumnAccess);
    MainColumnTableRowWidget::tableRowMaker.remove (&makePreparedTableRow);
    ButtonContextMenus::tableRowMenu.remove (&TableRowWidget::createEnclosingRowMenu);
    FloxLookAndFeel::variableTableRowClass.remove (&getVariableTableRowClass);
    FloxLookAndFeel::objectTableRowClass.remove (&getObjectTableRowClass);
    removeRegistrations (tableRegistrations);
}

} // namespace flox
