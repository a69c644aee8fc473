/*
 * Connects the main-column cells, which know rows and tables only as zek::Object, to the concrete
 * ObjectTableRow and Table classes. Most calls cast the argument and forward to the method or
 * variable of the row or table. The selection is kept as targets, not rows, so work on selected
 * rows goes from target to row through the table's findRow. The two settings that belong to the
 * view are read from the TableWidget that encloses the cell. The adapter has no fields, which lets
 * one instance serve all tables in the process.
 */
#include "Flox/Table/TableMainColumnAccess.h"

#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableRowResizerWidget.h"
#include "Flox/Table/TableWidget.h"

namespace flox
{

namespace
{
    /** Rows are ObjectTableRows and tables Tables: the casts are checked by the cell's isRow and
        findTable, so plain static casts would do; dynamic ones keep a wrong caller harmless. */
    class TableMainColumnAccess : public MainColumnRowAccess
    {
    public:
        // A dynamic_cast to a reference throws std::bad_cast when the object has another type, so
        // an object of unknown type has to pass isRow first.
        static ObjectTableRow& asRow (zek::Object& row)        { return dynamic_cast<ObjectTableRow&> (row); }
        static Table& asTable (zek::Object& table)             { return dynamic_cast<Table&> (table); }

        // The pointer form of the cast gives null instead of throwing, which makes this the one
        // call here that accepts an object of any type.
        bool isRow (zek::Object& object) override           { return dynamic_cast<ObjectTableRow*> (&object) != nullptr; }

        juce::String computeLabel (zek::Object& row) override           { return asRow (row).computeLabel(); }
        juce::String getEditableLabel (zek::Object& row) override       { return asRow (row).getEditableLabel(); }
        bool isLabelEditable (zek::Object& row) override                { return asRow (row).isLabelEditable (0); }
        void rename (zek::Object& row, const juce::String& text) override { asRow (row).rename (text); }
        juce::String getTooltip (zek::Object& row) override             { return asRow (row).getTooltip(); }
        zek::Class* getOverlayIconClass (zek::Object& row) override     { return asRow (row).getOverlayIconClass(); }
        juce::String getBackgroundIcon (zek::Object& row) override      { return asRow (row).backgroundIcon.getValue(); }
        juce::String getOverlayIcon (zek::Object& row) override         { return asRow (row).overlayIcon.getValue(); }
        bool isResizable (zek::Object& row) override                    { return asRow (row).isResizable(); }
        bool handleDoubleClick (zek::Object& row, int part) override    { return asRow (row).handleDoubleClick (part); }
        // Row pointers are returned as zek::Object pointers; a null from the row stays null
        // through that conversion, so callers have to test the result.
        zek::Object* getFirstVisibleDescendant (zek::Object& row) override  { return asRow (row).getFirstVisibleDescendant(); }
        zek::Object* getVisibleParentRow (zek::Object& row) override    { return asRow (row).getVisibleParentRow(); }
        zek::Object* getParentRow (zek::Object& row) override           { return asRow (row).getParentRow(); }
        bool isExpanded (zek::Object& row) override                     { return asRow (row).isExpanded(); }
        void setExpanded (zek::Object& row, bool expanded) override     { asRow (row).setExpanded (expanded, false); }
        bool isSelected (zek::Object& row) override                     { return asRow (row).isSelected(); }
        int getIndentation (zek::Object& row) override                  { return asRow (row).getIndentation(); }
        bool isVisible (zek::Object& row) override                      { return asRow (row).isRowVisible(); }
        bool isDraggable (zek::Object& row) override                    { return asRow (row).isDraggable(); }
        zek::Object* getDraggedObject (zek::Object& row) override       { return asRow (row).getDraggedObject(); }

        std::vector<zek::Object*> getChildRows (zek::Object& row) override
        {
            auto& tableRow = asRow (row);
            // Child rows may not have been created yet, so they are requested before being
            // counted; otherwise the list could come back too short.
            tableRow.ensureChildRows();
            std::vector<zek::Object*> children;

            for (int i = 0; i < tableRow.getNumChildRows(); ++i)
                children.push_back (tableRow.getChildRow (i));

            // The vector is a copy of the pointers at this moment. It does not own the rows and
            // does not follow later changes to the children.
            return children;
        }

        // May be null, as createMenuForRow allows for, so test the result before passing it to the
        // calls that take a table by reference.
        zek::Object* findTable (zek::Object& row) override              { return asRow (row).getTable(); }
        zek::Object* findRow (zek::Object& table, zek::Object* target) override   { return asTable (table).findRow (target); }
        // This is the address of the table's own selection, not a copy: a change made through it
        // changes the table, and the pointer is valid only as long as the table.
        zek::ObjectSelection* getSelectedTargets (zek::Object& table) override     { return &asTable (table).selectedRowTargets; }
        zek::Object* getLastSelectedTarget (zek::Object& table) override { return asTable (table).lastSelectedRowTarget.get(); }

        void setLastSelectedTarget (zek::Object& table, zek::Object* target) override
        {
            asTable (table).lastSelectedRowTarget.set (target, true);
        }

        void selectTarget (zek::Object& table, zek::Object* target, bool add, bool show) override
        {
            asTable (table).selectTarget (target, add, show);
        }

        void selectTargets (zek::Object& table, zek::ObjectSelection& targets) override  { asTable (table).selectTargets (targets); }
        int getAccessibleRowIndex (zek::Object& table, zek::Object& row) override         { return asTable (table).getAccessibleRowIndex (&asRow (row)); }
        int getAccessibleRowIndexOfTarget (zek::Object& table, zek::Object* target) override { return asTable (table).getAccessibleRowIndexOfTarget (target); }
        int getNumAccessibleRows (zek::Object& table) override          { return asTable (table).getNumAccessibleRows(); }
        zek::Object* getAccessibleRow (zek::Object& table, int index) override    { return asTable (table).getAccessibleRow (index); }
        void refreshAllRows (zek::Object& table) override               { asTable (table).refreshAllRows(); }

        void activateSelection (zek::Object& table) override
        {
            auto& model = asTable (table);
            // The table is handed its own live selection, so whatever runs from here works on the
            // same object that the selection calls modify.
            model.activateSelection (model.selectedRowTargets);
        }

        ObjectMenu* createMenuForRow (zek::Object& row) override
        {
            auto& tableRow = asRow (row);
            auto* table = tableRow.getTable();

            // The selection menu needs at least two selected targets, with this row's among them.
            // With A and B selected, asking on B gives the menu for both, while asking on C gives
            // C's own menu; with only A selected, A gives its own menu too. A row without a table
            // also falls back to its own menu.
            if (table != nullptr && table->selectedRowTargets.getNumSelected() > 1
                 && table->selectedRowTargets.contains (tableRow.getTarget()))
                return table->createSelectionMenu (table->selectedRowTargets);

            return tableRow.createMenu();
        }

        void collectSelectedDraggedObjects (zek::Object& table, zek::ObjectSelection& result) override
        {
            auto& model = asTable (table);

            // A target can be selected without having a row, so each step is tested and a failing
            // one just drops that target. With three targets selected, one without a row and one
            // whose row is not draggable, a single object is added. result is not emptied first,
            // so objects already in it remain.
            for (auto* target : model.selectedRowTargets.getObjects())
                if (auto* row = model.findRow (target))
                    if (row->isDraggable())
                        if (auto* dragged = row->getDraggedObject())
                            result.add (dragged, false, true);
        }

        int getIndentationStep (juce::Component& cell) override
        {
            // The step belongs to the widget and not to the table model, so two views of one table
            // can indent differently. A cell placed outside any TableWidget gets the default step.
            auto* tableWidget = cell.findParentComponentOfClass<TableWidget>();
            return tableWidget != nullptr ? tableWidget->indentationStep : MainColumnTableRowWidget::defaultIndentationStep;
        }

        bool isMultipleSelectionEnabled (juce::Component& cell) override
        {
            auto* tableWidget = cell.findParentComponentOfClass<TableWidget>();
            // Without an enclosing TableWidget there is no setting to read, and the cell is
            // limited to single selection.
            return tableWidget != nullptr && tableWidget->multipleSelectionEnabled.getValue();
        }

        // Each call makes a new widget and no pointer to it is kept here.
        Widget* createRowResizer() override     { return new TableRowResizerWidget(); }
    };
}

MainColumnRowAccess* getTableMainColumnAccess()
{
    // A function-local static is constructed on the first call, and C++ makes that initialisation
    // thread-safe. The address stays the same afterwards and is never null, so it can be stored,
    // but it must not be deleted.
    static TableMainColumnAccess access;
    return &access;
}

} // namespace flox
