/*
 * Keeps a tree of rows together with accessibleRows, the flat list a walk from rootRow produces,
 * and rowsByTarget, which finds the row of an object. Invalidation only marks the flat list stale;
 * the queries by index or target rebuild it before answering. The selection is held as target
 * objects, and both variableChanged and the walk copy it to the rows' selected flags. When the
 * selected objects disappear, the last known index decides which row takes over. Columns are added
 * as new rows declare cells with names the header lacks.
 */
#include "Flox/Table/Table.h"

#include "Flox/Table/VariableTableRow.h"

#include <algorithm>

namespace flox
{

Table::Table()
{
    initializeMembers();
}

Table::Table (zek::Object* target, ObjectTableRow* row, bool rootVisible)
{
    // The members are attached and given their defaults first, since setRootRow already writes to
    // the root, the row map and the header.
    initializeMembers();
    setRootRow (target, row, rootVisible);
}

Table::~Table() = default;

void Table::initializeMembers()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &header, &rootRow, &accessibleRows, &rowsByTarget,
                                                                 &areAccessibleRowsUpToDate, &selectionEnabled,
                                                                 &selectedRowTargets, &lastSelectedRowTarget,
                                                                 &lastSelectedRowIndex, &mainColumnDefaultWidth })
        variable->setParentAndVariables (this);

    selectionEnabled.setValue (true);
}

//==============================================================================
void Table::setRootRow (zek::Object* target, ObjectTableRow* row, bool rootVisible)
{
    // A null row leaves the table without a root, and the remaining steps are skipped.
    rootRow.set (row, true);

    if (row == nullptr)
        return;

    row->visible.setValue (rootVisible);
    // The target has to be set before ensureCellsDeclared, which does its work only once: called
    // earlier, it would declare the cells and compute the label without the object.
    row->setTarget (target, true);
    row->expanded.setValue (true);
    row->ensureCellsDeclared();

    if (target != nullptr)
        rowsByTarget.setRow (*target, *row, true);

    rowCreated (*row);
}

void Table::setRootObject (zek::Object* target, bool rootVisible)
{
    // The new row arrives counted at 0 and setRootRow hands it to rootRow. With a null target, or
    // when no row can be made for it, the current root stays.
    auto* row = target != nullptr ? createDefaultTableRow (*target, nullptr) : nullptr;

    if (row != nullptr)
        setRootRow (target, row, rootVisible);
}

ObjectTableRow* Table::getOrCreateRow (ObjectTableRow& parent, int index, zek::Object& object, bool notify)
{
    // An object has one row in the table. If it is already mapped, that row moves under the new
    // parent with its cells and expanded flag untouched here, and index goes unused; only an
    // unmapped object reaches createChildRow.
    if (auto* row = rowsByTarget.findRow (object))
    {
        auto* oldOwner = row->getParent();
        row->setParent (&parent.rows);

        // Hidden parents take up no indentation, so the depth counts from the nearest visible row.
        // Below a hidden parent whose visible ancestor indents its children and stands at 2, the
        // row gets 3; with no visible ancestor it gets 0.
        auto* visibleParent = parent.isRowVisible() ? &parent : parent.getVisibleParentRow();
        row->indentation.setValue (visibleParent == nullptr ? 0
                                                            : visibleParent->getIndentation() + (visibleParent->indentsChildRows() ? 1 : 0));
        row->selected.setValue (selectedRowTargets.contains (&object));
        row->visible.setValue (parent.isChildRowVisible (object));

        // Remembering the old owner limits this call to real moves; a row found again under the
        // same parent is not told.
        if (oldOwner != &parent.rows)
            row->childRowReparented();

        return row;
    }

    auto* row = parent.createChildRow (index, object);

    if (row == nullptr)
        return nullptr;

    // As for the root, the target precedes the cells. Indentation is not set for a new row here;
    // walkRow assigns it when it reaches the row.
    row->setTarget (&object, true);
    row->visible.setValue (parent.isChildRowVisible (object));
    row->selected.setValue (selectedRowTargets.contains (&object));
    row->setParent (&parent.rows);
    row->ensureCellsDeclared();
    rowsByTarget.setRow (object, *row, notify);
    rowCreated (*row);
    return row;
}

ObjectTableRow* Table::findRow (zek::Object* target)
{
    if (target == nullptr)
        return nullptr;

    // Rows are built on demand, so the tree is brought up to date before the lookup. An object
    // below a collapsed row can still give null, because the walk does not build the children
    // there.
    updateAccessibleRows();
    return rowsByTarget.findRow (*target);
}

void Table::getAllRows (std::vector<ObjectTableRow*>& result, bool updateFirst)
{
    if (updateFirst)
        updateAccessibleRows();

    result = rowsByTarget.getRows();
}

void Table::refreshAllRows()
{
    for (auto* row : rowsByTarget.getRows())
        row->invalidateChildRows (this);

    // invalidateChildRows may leave the accessible rows alone when a collapsed ancestor hides the
    // change, so the list is marked here in any case.
    invalidateAccessibleRows();
}

void Table::updateAllLabels()
{
    for (auto* row : rowsByTarget.getRows())
        row->updateLabel();
}

//==============================================================================
void Table::invalidateAccessibleRows()
{
    areAccessibleRowsUpToDate.setValue (false);
}

void Table::updateAccessibleRows()
{
    if (areAccessibleRowsUpToDate.getValue())
        return;

    // The flag goes up before the walk, so a query made during it returns at once instead of
    // recursing. If something invalidates the list meanwhile, the flag drops again and the next
    // query rebuilds.
    areAccessibleRowsUpToDate.setValue (true);
    rebuildAccessibleRows();
}

void Table::rebuildAccessibleRows()
{
    // Rows that drop out of the tree during the walk stay alive until the new list is in place.
    std::vector<zek::Object*> held;

    for (auto* row : accessibleRows.getObjects())
        if (row != nullptr)
        {
            row->addReference();
            held.push_back (row);
        }

    std::vector<zek::Object*> list;

    if (auto* root = rootRow.get())
        walkRow (*root, 0, list);

    // The finished list is put in place in one step, so listeners never see a half-walked tree;
    // the references taken above are released only afterwards.
    accessibleRows.set (list, true);

    for (auto* row : held)
        row->releaseReference();
}

void Table::walkRow (ObjectTableRow& row, int depth, std::vector<zek::Object*>& list)
{
    // Rows are listed parent first, in child order. A hidden row passes its own depth on, so the
    // children of a hidden root stand at 0, while those of a visible root that indents stand at 1.
    row.indentation.setValue (depth);
    row.selected.setValue (row.getTarget() != nullptr && selectedRowTargets.contains (row.getTarget()));

    auto childDepth = depth;

    if (row.isRowVisible())
    {
        list.push_back (&row);

        if (row.indentsChildRows())
            childDepth = depth + 1;

        // Only a visible row can stop the walk by being collapsed. A hidden row is passed through
        // whatever its expanded flag says, since the user has no way to open it.
        if (! row.isExpanded())
            return;
    }

    row.ensureChildRows();

    for (int i = 0; i < row.rows.getNumElements(); ++i)
        if (auto* child = row.rows.getTypedElement (i))
        {
            // getOrCreateRow can have moved the row to another parent; the vector that lists it
            // takes it back before the walk goes down.
            if (child->getParent() != &row.rows)
                child->setParent (&row.rows);

            walkRow (*child, childDepth, list);
        }
}

int Table::getNumAccessibleRows()
{
    updateAccessibleRows();
    return accessibleRows.getNumSelected();
}

ObjectTableRow* Table::getAccessibleRow (int index)
{
    updateAccessibleRows();
    return accessibleRows.get (index);
}

int Table::getAccessibleRowIndex (const ObjectTableRow* row)
{
    updateAccessibleRows();
    return row != nullptr ? accessibleRows.indexOf (row) : -1;
}

int Table::getAccessibleRowIndexOfTarget (const zek::Object* target)
{
    updateAccessibleRows();

    if (target == nullptr)
        return -1;

    for (int i = 0; i < accessibleRows.getNumSelected(); ++i)
        if (auto* row = accessibleRows.get (i); row != nullptr && row->getTarget() == target)
            return i;

    return -1;
}

//==============================================================================
void Table::selectTarget (zek::Object* target, bool addToSelection, bool scroll)
{
    if (! selectionEnabled.getValue())
        return;

    // The scroll wish holds only while this call's notifications run; restoring the saved value
    // keeps a nested call from changing the outer one's.
    const auto savedScroll = scrollToSelection;
    scrollToSelection = scroll;

    // Listeners may call back into the selection while it changes; such a nested call selects
    // nothing. The guard also stops lastSelectedTargetOrRowsChanged from choosing a replacement
    // halfway through.
    if (! insideSelection)
    {
        insideSelection = true;
        lastSelectedRowTarget.set (target, true);

        if (addToSelection)
        {
            selectedRowTargets.add (target, true, true);
        }
        else if (! (selectedRowTargets.getNumSelected() == 1 && selectedRowTargets.get (0) == target))
        {
            selectedRowTargets.select (target, true);
        }
        else if (scroll)
        {
            // The target is already the whole selection, so nothing changes; the signal is
            // repeated just for listeners that scroll to it. Without scroll, nothing is signalled.
            selectedRowTargets.changed();
        }

        insideSelection = false;
    }

    scrollToSelection = savedScroll;
}

void Table::selectTargets (zek::ObjectSelection& targets)
{
    if (! selectionEnabled.getValue())
        return;

    // A single target takes the path that also records lastSelectedRowTarget; a larger selection
    // leaves that target as it was.
    if (targets.getNumSelected() == 1)
    {
        selectTarget (targets.get (0), false, true);
        return;
    }

    if (insideSelection)
        return;

    insideSelection = true;
    targets.copyTo (selectedRowTargets);
    insideSelection = false;
}

void Table::clearSelection()
{
    if (insideSelection)
        return;

    // selectionMade must fall before the selection is emptied, otherwise resetting the last target
    // below would count as a lost selection and another row would be selected.
    selectionMade = false;
    insideSelection = true;
    selectedRowTargets.clear (true);
    lastSelectedRowTarget.set (nullptr, true);
    insideSelection = false;
}

void Table::selectAccessibleRow (int index, bool addToSelection)
{
    updateAccessibleRows();

    if (auto* row = accessibleRows.get (index))
        if (auto* target = row->getTarget())
            selectTarget (target, addToSelection, true);
}

void Table::selectAccessibleRowRange (int from, int to, bool addToSelection)
{
    updateAccessibleRows();
    zek::ObjectSelection range;

    // The range includes from and excludes to, cut to the existing rows: from -2 to 9 over 5 rows
    // covers 0 to 4. Rows without a target are passed over.
    for (int i = std::max (0, from); i < std::min (to, accessibleRows.getNumSelected()); ++i)
        if (auto* row = accessibleRows.get (i))
            if (auto* target = row->getTarget())
                range.add (target, false);

    if (! addToSelection)
    {
        selectTargets (range);
    }
    else if (range.getNumSelected() == 1)
    {
        selectTarget (range.get (0), true, true);
    }
    else if (selectionEnabled.getValue() && ! insideSelection)
    {
        // Several targets are added as one change under the guard, and lastSelectedRowTarget stays
        // as it was.
        insideSelection = true;
        selectedRowTargets.addAll (range, true, true);
        insideSelection = false;
    }
}

//==============================================================================
void Table::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A change inside one of these (an entry losing its object) is no change of the list: reading
    // the list now would drop the entry while it is still notifying. The list reports it itself.
    if (&changedObject != &variable)
    {
        zek::Object::variableChanged (variable, changedObject);
        return;
    }

    // This is noted even during a silent update: from the first non-empty selection on, an emptied
    // one counts as lost until clearSelection resets the flag.
    if (&variable == &selectedRowTargets && ! selectedRowTargets.isEmpty())
        selectionMade = true;

    if (&variable == &selectedRowTargets && ! isInSilentUpdate())
    {
        // The select methods already refuse when selection is disabled; this catches a change made
        // directly on the variable. The silent update keeps the clearing from entering this branch
        // again.
        if (! selectionEnabled.getValue())
        {
            SilentUpdate silent (*this);
            lastSelectedRowTarget.set (nullptr, true);
            lastSelectedRowIndex.setValue (0);
            selectedRowTargets.clear (true);
        }
        else
        {
            // The list is used as it stands, without a rebuild; rows outside it get their flag
            // from walkRow once they are reached.
            for (auto* object : accessibleRows.getObjects())
                if (auto* row = dynamic_cast<ObjectTableRow*> (object); row != nullptr && row->getTarget() != nullptr)
                    row->selected.setValue (selectedRowTargets.contains (row->getTarget()));
        }
    }

    if (&variable == &lastSelectedRowTarget || &variable == &accessibleRows)
        lastSelectedTargetOrRowsChanged();

    zek::Object::variableChanged (variable, changedObject);
}

void Table::lastSelectedTargetOrRowsChanged()
{
    // updateAccessibleRows below can replace accessibleRows, whose change leads back here; the
    // flag makes that inner call skip the search.
    if (! correctingSelection)
    {
        correctingSelection = true;
        {
            SilentUpdate silent (*this);
            auto* last = lastSelectedRowTarget.get();

            // The index is the row's place among the rows as they are now: one taken from a list
            // that still holds rows of deleted objects would hand a lost selection to the wrong row.
            if (last != nullptr)
                updateAccessibleRows();

            // When the target is gone or has no accessible row, the loop leaves
            // lastSelectedRowIndex at its old value, and that remembered place is what the
            // replacement below relies on.
            for (int i = 0; last != nullptr && i < accessibleRows.getNumSelected(); ++i)
                if (auto* row = accessibleRows.get (i); row != nullptr && row->getTarget() == last)
                {
                    lastSelectedRowIndex.setValue (i);
                    break;
                }
        }
        correctingSelection = false;
    }

    // Deleting the selected row selects the row that moves into its place, or the new last row. A
    // table that never had a selection, or whose selection was cleared, stays without one.
    const auto count = accessibleRows.getNumSelected();

    if (selectionMade && selectedRowTargets.isEmpty() && count > 0)
    {
        // With rows A, B, C, D and C selected, the index is 2; once C is gone, index 2 is D. Had D
        // been deleted instead, index 3 would be limited to 2, the new last row, C.
        auto* row = accessibleRows.get (juce::jlimit (0, count - 1, lastSelectedRowIndex.getValue()));

        if (row != nullptr && row->getTarget() != nullptr)
            selectTarget (row->getTarget(), false, true);
    }
}

//==============================================================================
juce::String Table::getMainColumnName()
{
    auto* cls = getClass();
    // An empty attribute counts as a missing one, so the name returned is never empty.
    auto name = cls != nullptr ? cls->getStringAttribute (getDeclaration(), "mainColumnName", {}) : juce::String();
    return name.isEmpty() ? juce::String ("name") : name;
}

int Table::getMainColumnDefaultPosition()
{
    auto* cls = getClass();
    return cls != nullptr ? (int) cls->getIntegerAttribute (getDeclaration(), "mainColumnDefaultPosition", 0) : 0;
}

int Table::getMainColumnX()
{
    // Only visible columns ahead of the main one take up room: a visible column of 22 and a hidden
    // one of 50 give 22. Without a main column in the header, the result is the width of all
    // visible columns.
    const auto mainName = getMainColumnName();
    int x = 0;

    for (int i = 0; i < header.getNumColumns(); ++i)
    {
        auto* column = header.getColumn (i);

        if (column == nullptr)
            continue;

        if (column->name.getValue() == mainName)
            break;

        if (column->visible.getValue())
            x += column->width.getValue();
    }

    return x;
}

TableColumn* Table::addColumn (const zek::VariableDeclaration& declaration, int position)
{
    auto* column = header.addColumn (declaration.getName(), position, true);

    if (column != nullptr)
        initializeColumn (declaration, *column);

    return column;
}

void Table::declareColumns()
{
    const auto mainName = getMainColumnName();

    if (mainName.isEmpty() || header.hasColumn (mainName))
        return;

    auto position = getMainColumnDefaultPosition();

    // A default position past the end falls back to the front: 3 with two columns becomes 0, while
    // 2 is kept.
    if (position > header.getNumColumns())
        position = 0;

    const zek::VariableDeclaration declaration (zek::findClass ("String"), mainName, false, {});
    addColumn (declaration, position);
}

void Table::initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column)
{
    auto* cls = declaration.getDeclaredClass();
    const auto& name = declaration.getName();

    auto is = [cls] (const char* className) { return cls != nullptr && cls == zek::findClass (className); };

    // The name is tested before the class, so the main column gets mainColumnDefaultWidth although
    // declareColumns declares it as a String, which would otherwise give 75.
    if (name == getMainColumnName() || name == "value")
    {
        column.width.setValue (mainColumnDefaultWidth.getValue());
    }
    else if (is ("Trigger") || is ("Boolean") || is ("ActivationState") || is ("SuccessStatus"))
    {
        column.sortable.setValue (false);
        column.resizable.setValue (false);
        column.width.setValue (22);
    }
    else if (cls != nullptr && cls->inheritsFrom (zek::findClass ("Integer")))
    {
        column.width.setValue (50);
    }
    else if (is ("String"))
    {
        column.width.setValue (75);
    }
    else if (is ("MultiLineString"))
    {
        column.width.setValue (200);
    }
    else if (is ("Object"))
    {
        column.width.setValue (155);
    }
    else
    {
        column.width.setValue (100);
    }
}

void Table::rowCreated (ObjectTableRow& row)
{
    // Does nothing for rows whose cells were declared by the caller; it ensures that the loop
    // below sees the full list.
    row.ensureCellsDeclared();

    auto* variableRowClass = VariableTableRowClass::getInstance();
    const bool isVariableRow = row.getClass() != nullptr && variableRowClass != nullptr && row.getClass()->inheritsFrom (variableRowClass);

    for (auto& cell : row.getCells())
    {
        // Columns are shared by name: the first cell with a new name creates the column, and later
        // rows with such a cell reuse it unchanged.
        if (cell.declaration == nullptr || header.hasColumn (cell.declaration->getName()))
            continue;

        if (isVariableRow && cell.declaration->getName() == "value")
            addColumn (zek::VariableDeclaration (zek::findClass ("Object"), "value", cell.declaration->isReadOnly(), *cell.declaration), -1);
        else
            addColumn (*cell.declaration, -1);
    }
}

//==============================================================================
TableClass::TableClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Table, header, "TableHeader", false),
                      ZEK_VARIABLE (Table, rootRow, "OwnedPointer(ObjectTableRow)", false),
                      ZEK_VARIABLE (Table, accessibleRows, "TableRowSelection", true),
                      ZEK_VARIABLE (Table, rowsByTarget, "TableRowByTargetMap", false),
                      ZEK_VARIABLE (Table, areAccessibleRowsUpToDate, "Boolean", false),
                      ZEK_VARIABLE (Table, selectionEnabled, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (Table, selectedRowTargets, "ObjectSelection", false),
                      ZEK_VARIABLE (Table, lastSelectedRowTarget, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (Table, lastSelectedRowIndex, "Integer", true),
                      ZEK_VARIABLE (Table, mainColumnDefaultWidth, "PositiveInteger", false, { { "default", "150" } }) } })
{
}

} // namespace flox
