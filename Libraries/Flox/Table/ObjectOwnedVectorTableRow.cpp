/*
 * Builds one child row for each member of an owned vector and handles menus and deletion for those
 * rows. The label and dragging ask isVectorEditable, while menus and deletion read the vector's
 * declaration directly. A change of the vector or of childRowsVisible marks the child rows stale
 * through invalidateChildRows, so that the member list is read again when they are next built.
 * Deletion goes through a command made by a static hook, not through the vector itself.
 */
#include "Flox/Table/ObjectOwnedVectorTableRow.h"

#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

namespace
{
    /** False when object is held under a declaration saying "editable" false. */
    bool isEditableByItsDeclaration (zek::Object& object)
    {
        // A missing declaration and a missing attribute both count as editable; only an explicit
        // false refuses.
        auto* declaration = object.getDeclaration();
        return declaration == nullptr || declaration->getBooleanAttribute ("editable", true);
    }

    /** The boolean "displayTypeSelector" of an owned-pointer member, from its declaration, else its
        class; true for anything else. */
    bool showsTypeSelector (zek::Object& member)
    {
        auto* cls = member.getClass();

        if (dynamic_cast<zek::ObjectOwnedPointer*> (&member) == nullptr || cls == nullptr)
            return true;

        return cls->getBooleanAttribute (member.getDeclaration(), "displayTypeSelector", true);
    }

    /** The target of the row at index of rows, or null. */
    zek::Object* targetOfRowAt (zek::ObjectSelection& rows, int index)
    {
        auto* row = dynamic_cast<ObjectTableRow*> (rows.get (index));
        return row != nullptr ? row->getTarget() : nullptr;
    }
}

ObjectOwnedVectorTableRow::ObjectOwnedVectorTableRow()
{
    // Makes this row the parent of the field; variableChanged below recognises it by its address.
    childRowsVisible.setParentAndVariables (this);
}

ObjectOwnedVectorTableRow::~ObjectOwnedVectorTableRow() = default;

bool ObjectOwnedVectorTableRow::isVectorEditable()
{
    // The target's own editability comes first. A row without a vector then passes the second
    // test, as there is no declaration to refuse.
    if (! isTargetEditable())
        return false;

    auto* vector = getTarget();
    return vector == nullptr || isEditableByItsDeclaration (*vector);
}

zek::Class* ObjectOwnedVectorTableRow::getOverlayIconClass()
{
    auto* vectorClass = getTargetClass();
    auto* objectClass = zek::findClass ("Object");
    return vectorClass != nullptr ? vectorClass->getClassAttribute ("target", objectClass) : objectClass;
}

bool ObjectOwnedVectorTableRow::isLabelEditable (int)
{
    return isVectorEditable();
}

ObjectMenu* ObjectOwnedVectorTableRow::createChildRowsMenu (zek::ObjectSelection& childRows)
{
    auto* vector = getTarget();

    // Asks the declaration only, not isTargetEditable, so a member can still offer its menu while
    // the vector's label is locked.
    if (childRows.getNumSelected() != 1 || (vector != nullptr && ! isEditableByItsDeclaration (*vector)))
        return nullptr;

    auto* member = targetOfRowAt (childRows, 0);

    if (member == nullptr)
        return nullptr;

    if (auto* own = createDefaultMenu (member, this))
        return own;

    auto* menu = memberMenuMaker.callOr (nullptr, member);

    if (menu != nullptr)
    {
        // The hook's menu arrives counted at 0, so it is counted here to hand the caller one
        // reference. Without this the caller's later release would not be balanced.
        menu->addReference();
        menu->setParent (this);
    }

    return menu;
}

bool ObjectOwnedVectorTableRow::deleteRows (zek::ObjectSelection& childRows)
{
    auto* vector = getTarget();

    if (childRows.isEmpty())
        return true;

    if (auto* declaration = vector != nullptr ? vector->getDeclaration() : nullptr;
        declaration != nullptr && (declaration->isReadOnly() || ! declaration->getBooleanAttribute ("editable", true)))
        return true;

    // Collects the members and not their rows, since the command destroys what the selection
    // holds. The reference taken here keeps the selection alive while the command is made and run,
    // and is given back below even when no command was made.
    auto* members = new zek::ObjectSelection();
    members->addReference();

    for (int i = 0; i < childRows.getNumSelected(); ++i)
        members->add (targetOfRowAt (childRows, i), false);

    if (auto* command = destroySelectionCommandMaker.callOr (nullptr, members))
    {
        // The command also starts at 0: this reference holds it during execution, and the release
        // afterwards lets it go unless something else has kept it.
        command->addReference();
        command->executeInDefaultContext();
        command->releaseReference();
    }

    members->releaseReference();
    return true;
}

std::vector<zek::Object*> ObjectOwnedVectorTableRow::getChildObjects()
{
    auto* vector = getTypedTarget();
    return vector != nullptr ? vector->getElements() : std::vector<zek::Object*>();
}

ObjectTableRow* ObjectOwnedVectorTableRow::createChildRow (int index, zek::Object& object)
{
    auto* row = TableRow::createChildRow (index, object);

    // The base lowers only a positive depth: a vector listed at depth 0 stops at its members.
    if (row != nullptr && maximumDepth.getValue() == 0)
        row->maximumDepth.setValue (0);

    return row;
}

bool ObjectOwnedVectorTableRow::isChildRowVisible (zek::Object& object)
{
    // Both conditions must hold, so childRowsVisible cannot bring back a member whose type
    // selector is switched off.
    return showsTypeSelector (object) && childRowsVisible.getValue();
}

void ObjectOwnedVectorTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Compared by address, so a change inside a member does not rebuild the list, and a row
    // without a target never matches.
    if (&changedObject == getTarget())
        invalidateChildRows (nullptr);

    TableRow::objectChanged (viewed, changedObject);
}

void ObjectOwnedVectorTableRow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &childRowsVisible)
        invalidateChildRows (nullptr);

    TableRow::variableChanged (variable, changedObject);
}

ObjectOwnedVectorTableRowClass::ObjectOwnedVectorTableRowClass()
    : CppClassOf ({ "TableRow(ObjectOwnedVector)", false, {},
                    { ZEK_VARIABLE (ObjectOwnedVectorTableRow, childRowsVisible, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace flox
