#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/TableHeader.h"
#include "Flox/Table/TableRowCollections.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    The model of a tree-table: a header of columns, one root row whose descendants make the tree,
    the rows currently shown (the accessible rows: visible rows in depth-first order, collapsed rows
    cutting off their subtrees, hidden rows dissolving into their parents), a map from every target
    to its row, and the selection, which holds targets rather than rows so that it survives the
    rebuilding of rows. Message thread only.
*/
class Table : public zek::Object
{
public:
    Table();
    Table (zek::Object* target, ObjectTableRow* rootRow, bool rootVisible);
    ~Table() override;

    //==============================================================================
    // Rows

    /** Makes row the root, aimed at target, expanded, shown or not. */
    void setRootRow (zek::Object* target, ObjectTableRow* row, bool rootVisible);
    /** setRootRow with the look-and-feel's row for target (nothing when it has none). */
    void setRootObject (zek::Object* target, bool rootVisible);
    ObjectTableRow* getRootRow() const noexcept         { return rootRow.get(); }

    /** The row of a child object of parent: the row already registered for object (moved under
        parent), else a new one from parent's createChildRow; null when there is none. */
    ObjectTableRow* getOrCreateRow (ObjectTableRow& parent, int index, zek::Object& object, bool notify);
    /** The row of target once the accessible rows are up to date, or null. */
    ObjectTableRow* findRow (zek::Object* target);
    /** Every live registered row, in the map's order. */
    void getAllRows (std::vector<ObjectTableRow*>& result, bool updateFirst);
    /** Every row's children out of date, then the accessible rows. */
    void refreshAllRows();
    void updateAllLabels();

    //==============================================================================
    // Accessible rows

    void invalidateAccessibleRows();
    void updateAccessibleRows();
    int getNumAccessibleRows();
    ObjectTableRow* getAccessibleRow (int index);
    int getAccessibleRowIndex (const ObjectTableRow* row);
    int getAccessibleRowIndexOfTarget (const zek::Object* target);

    //==============================================================================
    // Selection

    void selectTarget (zek::Object* target, bool addToSelection, bool scrollToSelection);
    void selectTargets (zek::ObjectSelection& targets);
    void selectAccessibleRow (int index, bool addToSelection);
    /** The targets of the accessible rows in [from, to). */
    void selectAccessibleRowRange (int from, int to, bool addToSelection);
    /** Empties the selection on purpose (the operator clicked beside the rows, or pressed Escape):
        no row is selected again by itself until something is selected. */
    void clearSelection();
    /** While set, a selection of exactly one target scrolls the table widget to its row. */
    bool shouldScrollToSelection() const noexcept       { return scrollToSelection; }

    //==============================================================================
    // Columns

    /** The attribute "mainColumnName"; "name" when it is empty. */
    juce::String getMainColumnName();
    int getMainColumnDefaultPosition();
    /** The widths of the visible columns before the main column. */
    int getMainColumnX();
    /** The header's column of declaration's name (added when missing), initialised. */
    TableColumn* addColumn (const zek::VariableDeclaration& declaration, int position);

    /** Adds the main column at its default position. */
    virtual void declareColumns();
    /** The width (and for fixed columns the flags) by the name and value class of a cell. */
    virtual void initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column);
    virtual ObjectMenu* createSelectionMenu (zek::ObjectSelection& /*targets*/)     { return nullptr; }
    /** Called by a row widget when the space key is pressed. */
    virtual void activateSelection (zek::ObjectSelection& /*targets*/)              {}
    /** Called when Delete or Backspace is pressed with several rows selected. */
    virtual void deleteSelectedRows (zek::ObjectSelection& /*targets*/)             {}
    /** Adds a column for every cell name of row that the header lacks. */
    virtual void rowCreated (ObjectTableRow& row);

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    //==============================================================================
    TableHeader header;
    zek::OwnedPointer<ObjectTableRow> rootRow;
    TableRowSelection accessibleRows;
    TableRowByTargetMap rowsByTarget;
    zek::Boolean areAccessibleRowsUpToDate;
    zek::Boolean selectionEnabled { true };
    zek::ObjectSelection selectedRowTargets;
    zek::ObjectWeakPointer lastSelectedRowTarget;
    zek::Integer lastSelectedRowIndex;
    zek::PositiveInteger mainColumnDefaultWidth { 150 };

private:
    bool insideSelection = false;
    bool scrollToSelection = true;
    bool correctingSelection = false;
    /** Set once something was selected, cleared by clearSelection: only a selection that was lost
        with its row (not one never made, nor one cleared) is given the row that takes its place. */
    bool selectionMade = false;

    void initializeMembers();
    void rebuildAccessibleRows();
    void walkRow (ObjectTableRow& row, int indentation, std::vector<zek::Object*>& list);
    void lastSelectedTargetOrRowsChanged();

    /** Sets the table's copy-or-import mark for a scope, so its own corrections count as silent. */
    struct SilentUpdate
    {
        explicit SilentUpdate (Table& t) : table (t), wasSilent (t.hasFlag (zek::Object::loading))  { table.setFlag (zek::Object::loading); }
        ~SilentUpdate()     { if (! wasSilent) table.setFlag (zek::Object::loading, false); }
        Table& table;
        bool wasSilent;
    };
};

/** The meta-class "Table": base "Object". */
class TableClass : public zek::CppClassOf<Table, TableClass>
{
public:
    TableClass();
};

} // namespace flox
