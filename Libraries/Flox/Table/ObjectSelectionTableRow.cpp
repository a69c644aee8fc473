/*
 * Shows the entries of a selection as child rows and removes entries on request. The child objects
 * are the selection's weak pointers, not the selected objects, so menus, deletion and naming each
 * go from row to weak pointer and, where needed, on to the object. Deletion asks first, gathers
 * the members, then removes them inside one transaction and announces the change, which makes
 * objectChanged rebuild the rows.
 */
#include "Flox/Table/ObjectSelectionTableRow.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

namespace
{
    /** The name a user knows a row's target by: for an entry of a selection, the selected object's. */
    juce::String selectionRowTargetName (ObjectTableRow& row)
    {
        // An entry is recognised by two facts: the target is a weak pointer and its parent is a
        // selection. An entry whose object is gone falls back to the row's own target name.
        auto* entry = dynamic_cast<zek::ObjectWeakPointer*> (row.getTarget());
        auto* selection = entry != nullptr ? dynamic_cast<zek::ObjectSelection*> (entry->getParent()) : nullptr;

        if (selection != nullptr && entry->get() != nullptr)
            return selection->getElementName (*entry->get());

        return row.getTargetName (false);
    }
}

juce::String describeRowTargets (zek::ObjectSelection& rows)
{
    juce::StringArray names;

    for (auto* object : rows.getObjects())
        if (auto* row = dynamic_cast<ObjectTableRow*> (object))
            names.add (selectionRowTargetName (*row));

    // One name is returned as it is, and no names give an empty string.
    if (names.size() < 2)
        return names.joinIntoString ({});

    // The last name is copied before it is removed from the array. With "a", "b" and "c", last is
    // "c", the rest join to "a, b", and the result is "a, b and c".
    const auto last = names[names.size() - 1];
    names.remove (names.size() - 1);
    return names.joinIntoString (", ") + " and " + last;
}

ObjectSelectionTableRow::ObjectSelectionTableRow() = default;

ObjectSelectionTableRow::~ObjectSelectionTableRow() = default;

ObjectMenu* ObjectSelectionTableRow::createChildRowsMenu (zek::ObjectSelection& childRows)
{
    if (childRows.getNumSelected() != 1)
        return nullptr;

    auto* row = dynamic_cast<ObjectTableRow*> (childRows.get (0));
    auto* member = row != nullptr ? dynamic_cast<zek::ObjectWeakPointer*> (row->getTarget()) : nullptr;
    auto* menu = memberMenuMaker.callOr (nullptr, member);

    if (menu != nullptr)
    {
        menu->addReference();
        menu->setParent (this);
    }

    return menu;
}

bool ObjectSelectionTableRow::deleteRows (zek::ObjectSelection& childRows)
{
    auto* selection = getTypedTarget();

    if (childRows.isEmpty() || selection == nullptr)
        return true;

    if (auto* declaration = selection->getDeclaration(); declaration != nullptr && declaration->isReadOnly())
        return true;

    // The section is opened before the question, so the question is asked within it. The
    // transaction starts only after a "Yes", so a refusal records nothing.
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Remove objects");

    if (! context.askQuestion ("Are you sure you want to remove " + describeRowTargets (childRows) + "?", "Yes", "No", true))
        return true;

    // The members are read before any entry goes: removing one deletes its weak pointer.
    std::vector<zek::Object*> members;

    // Rows that are not over an entry of this very selection are passed over, so rows of another
    // selection cannot remove anything here.
    for (auto* object : childRows.getObjects())
        if (auto* row = dynamic_cast<ObjectTableRow*> (object))
            if (auto* entry = dynamic_cast<zek::ObjectWeakPointer*> (row->getTarget()); entry != nullptr && entry->getParent() == selection)
                members.push_back (entry->get());

    const zek::TransactionScope transaction (childRows.getNumSelected() == 1 ? "Remove object" : "Remove objects", *selection);

    for (auto* member : members)
        selection->remove (member, false);

    // One announcement after the loop covers all the removals.
    selection->changed();
    return true;
}

std::vector<zek::Object*> ObjectSelectionTableRow::getChildObjects()
{
    std::vector<zek::Object*> entries;
    auto* selection = getTypedTarget();

    if (selection == nullptr)
        return entries;

    // Entries of deleted objects go before the count is read, so no row is made for them and the
    // indexes below stay valid.
    selection->removeDeletedObjects();

    for (int i = 0; i < selection->getNumSelected(); ++i)
        if (auto* entry = selection->getWeakPointer (i))
            entries.push_back (entry);

    return entries;
}

ObjectTableRow* ObjectSelectionTableRow::createChildRow (int, zek::Object& object)
{
    // The object is a weak pointer, hence a variable's row. maximumDepth is not handed down, and
    // the row starts without a parent.
    return createDefaultVariableTableRow (object, nullptr);
}

void ObjectSelectionTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (&changedObject == getTarget())
        invalidateChildRows (nullptr);

    TableRow::objectChanged (viewed, changedObject);
}

ObjectSelectionTableRowClass::ObjectSelectionTableRowClass()
    : CppClassOf ({ "TableRow(ObjectSelection)" })
{
}

} // namespace flox
