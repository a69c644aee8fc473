/*
 * Shows an owned pointer as a row with at most one child. getChildObjects decides from the pointer
 * and maximumDepth which object that is, and isChildRowVisible decides from targetVisible whether
 * its row shows. A change of the pointer or of the flag invalidates the child rows, so both
 * questions are asked again.
 */
#include "Flox/Table/ObjectOwnedPointerTableRow.h"

#include "Flox/Utilities/IconPaths.h"

namespace flox
{

ObjectOwnedPointerTableRow::ObjectOwnedPointerTableRow()
{
    targetVisible.setParentAndVariables (this);
}

ObjectOwnedPointerTableRow::~ObjectOwnedPointerTableRow() = default;

zek::Class* ObjectOwnedPointerTableRow::getOverlayIconClass()
{
    auto* pointerClass = getTargetClass();

    if (getClassIconPath (pointerClass).isNotEmpty())
        return pointerClass;

    if (auto* pointer = getTypedTarget(); pointer != nullptr && pointer->get() != nullptr)
        return pointer->get()->getClass();

    // Reached with an empty pointer: the declared target class still gives the row an icon, with
    // Object when none is declared.
    return pointerClass != nullptr ? pointerClass->getClassAttribute ("target", zek::findClass ("Object")) : nullptr;
}

std::vector<zek::Object*> ObjectOwnedPointerTableRow::getChildObjects()
{
    auto* pointer = getTypedTarget();

    // Only a depth of exactly 0 stops the child here; any other value lets it through.
    if (maximumDepth.getValue() == 0 || pointer == nullptr || pointer->get() == nullptr)
        return {};

    return { pointer->get() };
}

bool ObjectOwnedPointerTableRow::isChildRowVisible (zek::Object&)
{
    return targetVisible.getValue();
}

void ObjectOwnedPointerTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Changes inside the pointed object arrive with a different changed object and rebuild nothing
    // here.
    if (&changedObject == getTarget())
    {
        updateIcons();
        invalidateChildRows (nullptr);
    }

    TableRow::objectChanged (viewed, changedObject);
}

void ObjectOwnedPointerTableRow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The child's visibility is read at every rebuild.
    if (&variable == &targetVisible)
        invalidateChildRows (nullptr);

    TableRow::variableChanged (variable, changedObject);
}

ObjectOwnedPointerTableRowClass::ObjectOwnedPointerTableRowClass()
    : CppClassOf ({ "TableRow(ObjectOwnedPointer)", false, {},
                    { ZEK_VARIABLE (ObjectOwnedPointerTableRow, targetVisible, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace flox
