/*
 * Adapts the owned pointer row to show a variable: the pointer itself goes into the "value" cell,
 * and the pointed object's row starts hidden.
 */
#include "Flox/Table/ObjectOwnedPointerVariableTableRow.h"

namespace flox
{

ObjectOwnedPointerVariableTableRow::ObjectOwnedPointerVariableTableRow() = default;

ObjectOwnedPointerVariableTableRow::~ObjectOwnedPointerVariableTableRow() = default;

ObjectMenu* ObjectOwnedPointerVariableTableRow::createMenu()
{
    // The pointed object's menu comes first; an empty pointer, or an object for which no menu is
    // made, falls back to the base's.
    if (auto* pointer = getTypedTarget(); pointer != nullptr && pointer->get() != nullptr)
        if (auto* menu = createDefaultMenu (pointer->get(), this))
            return menu;

    return ObjectOwnedPointerTableRow::createMenu();
}

ObjectTableRow* ObjectOwnedPointerVariableTableRow::createChildRow (int, zek::Object& object)
{
    return createDefaultVariableTableRow (object, nullptr);
}

void ObjectOwnedPointerVariableTableRow::declareCells()
{
    if (auto* pointer = getTypedTarget())
        addCell ("value", *pointer);

    // Overrides the default of true each time the cells are declared; the base's variableChanged
    // answers a change of this flag by invalidating the child rows.
    targetVisible.setValue (false);
}

ObjectOwnedPointerVariableTableRowClass::ObjectOwnedPointerVariableTableRowClass()
    : CppClassOf ({ "ObjectOwnedPointerTableRow" })
{
}

} // namespace flox
