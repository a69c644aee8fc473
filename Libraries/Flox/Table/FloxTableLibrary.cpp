#include "Flox/Table/FloxTableLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/Utilities/ButtonContextMenus.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration tableRegistrations[] =
    {
        zek::registerClass<ObjectTableRowClass>   ("ObjectTableRow"),
        zek::registerClass<VariableTableRowClass> ("VariableTableRow"),
    };

    zek::Class* getObjectTableRowClass()      { return ObjectTableRowClass::getInstance(); }
    zek::Class* getVariableTableRowClass()    { return VariableTableRowClass::getInstance(); }
}

FloxTableLibrary::FloxTableLibrary()
{
    addRegistrations (tableRegistrations);
    FloxLookAndFeel::objectTableRowClass.install (&getObjectTableRowClass);
    FloxLookAndFeel::variableTableRowClass.install (&getVariableTableRowClass);
    ButtonContextMenus::tableRowMenu.install (&TableRowWidget::createEnclosingRowMenu);
}

FloxTableLibrary::~FloxTableLibrary()
{
    ButtonContextMenus::tableRowMenu.remove (&TableRowWidget::createEnclosingRowMenu);
    FloxLookAndFeel::variableTableRowClass.remove (&getVariableTableRowClass);
    FloxLookAndFeel::objectTableRowClass.remove (&getObjectTableRowClass);
    removeRegistrations (tableRegistrations);
}

} // namespace flox
