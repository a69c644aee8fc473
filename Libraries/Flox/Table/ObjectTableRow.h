#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Standard/Color.h"

#include <memory>
#include <vector>

namespace flox
{

class Table;
class TableRowWidget;
class Widget;

//==============================================================================
/**
    One row of a tree-table (a Table): it observes one object, its target, owns the rows of the
    objects below it (built on demand, up to maximumDepth levels), and carries what a row widget
    shows: label, icons, indentation, expansion, selection flag, height, and the named cells that
    fill the table's columns.

    The owner of a row is the `rows` vector of its parent row, or the table's `rootRow`. Which row
    class an object gets is the look-and-feel's choice (getTableRowClass); createDefaultTableRow
    makes one. Message thread only.
*/
class ObjectTableRow : public zek::Object, public zek::Attachable
{
public:
    ObjectTableRow();
    explicit ObjectTableRow (zek::Object* target);
    ~ObjectTableRow() override;

    //==============================================================================
    /** One cell: a declaration named after its column, of the cell's value class, and the object it
        shows (none possible). */
    struct Cell
    {
        zek::VariableDeclarationPtr declaration;
        std::shared_ptr<zek::ObjectWeakPointer> object;
    };

    //==============================================================================
    // What derived rows change.

    virtual zek::Class* getOverlayIconClass()           { return getTargetClass(); }
    /** The skin path of the overlay icon of getOverlayIconClass when its image loads, else "". */
    virtual juce::String getOverlayIcon();
    virtual zek::Class* getIconClass()                  { return getTargetClass(); }
    virtual juce::String getTooltip()                   { return {}; }
    /** The target's display name, without its parent's. */
    virtual juce::String computeLabel();
    virtual bool isLabelEditable (int /*unused*/)       { return false; }
    virtual juce::String getEditableLabel()             { return computeLabel(); }
    /** label := computeLabel (or "" without target); the same text is signalled again. A hidden row
        also updates its nearest visible ancestor. */
    virtual void updateLabel();
    virtual bool indentsChildRows()                     { return true; }
    virtual int getDefaultRowHeight()                   { return defaultRowHeight; }
    /** The boolean class attribute "resizableWhenUsedInParameterRow" of the target class when it has
        one, else whether getDefaultRowHeight is above the standard height. */
    virtual bool isResizable();
    virtual void rowSelected()                          {}
    /** A double click on the main cell: region 0 left of the class icon, 1 on it, 2 right of it.
        True when handled; false in the base. */
    virtual bool handleDoubleClick (int /*region*/)     { return false; }
    virtual ObjectMenu* createChildRowsMenu (zek::ObjectSelection& /*childRows*/)   { return nullptr; }
    virtual bool deleteRows (zek::ObjectSelection& /*childRows*/)                   { return false; }
    /** The visible variables of the target, in declaration order; none when maximumDepth is 0 or
        without target. */
    virtual std::vector<zek::Object*> getChildObjects();
    /** A row for a child object (createDefaultTableRow) one level less deep; none when there is no
        row class for it. Counted at 0. */
    virtual ObjectTableRow* createChildRow (int index, zek::Object& object);
    virtual bool isChildRowVisible (zek::Object& /*object*/)    { return true; }
    virtual void childRowReparented()                   {}
    virtual bool areChildRowsDraggable()                { return false; }
    virtual zek::Object* getDraggedObject()             { return getTarget(); }
    zek::Class* getDraggedObjectClass();
    /** Adds the row's cells (addCell); none in the base. */
    virtual void declareCells()                         {}
    /** Whether refreshCells brings the table's accessible rows up to date and signals them (so that
        the table widget rebuilds its rows); true in the base. */
    virtual bool rebuildsTableRowsOnRefresh()           { return true; }

    //==============================================================================
    /** The context menu of the row's object (the look-and-feel's menu class for it), owned by the
        row and counted once for the caller; when the object has none, the parent row's
        createChildRowsMenu for this row alone; else null. */
    virtual ObjectMenu* createMenu();
    /** The widget that shows this row in a table widget, counted at 0 (the table widget holds it): a
        DefaultTableRowWidget, one cell widget per column of the table's header. */
    virtual TableRowWidget* createRowWidget();
    /** Deletes the row's object: the parent row's deleteRows with a selection of this row alone.
        False without a parent row (the root deletes nothing). */
    virtual bool deleteRow();
    /** Sets the target's String variable "name" (else "label") to newText in one recorded
        transaction "Rename <old name> into <newText>"; nothing without target or such a variable. */
    virtual void rename (const juce::String& newText);
    /** The target is editable and the parent row lets its children be dragged. */
    virtual bool isDraggable();

    //==============================================================================
    // Drops: the dropped objects go into the row's target, after a preceding object (none: at the
    // front), through the installed drop handler. flags are the drag's flags.

    /** Whether the objects can go after the last child row's target (the child rows are brought up
        to date first). False without target. */
    virtual bool canDropInside (zek::ObjectSelection& objects, int flags, Widget* widget);
    /** Whether the objects can go after precedingRow's target (null: at the front). False without target. */
    virtual bool canDropAfter (zek::ObjectSelection& objects, int flags, ObjectTableRow* precedingRow, Widget* widget);
    /** Drops the objects after the last child row's target; true when some action took them. */
    virtual bool dropInside (zek::ObjectSelection& objects, int flags, Widget* widget);
    /** Drops the objects after precedingRow's target (null: at the front); true when some action took them. */
    virtual bool dropAfter (zek::ObjectSelection& objects, int flags, ObjectTableRow* precedingRow, Widget* widget);

    /** Prepares the row (initializeRow) the first time; further calls do nothing. */
    void initialize();
    bool isInitialized() const noexcept     { return initialized; }

    //==============================================================================
    void setVisible (bool shouldBeVisible)              { visible.setValue (shouldBeVisible); }
    bool isRowVisible() const noexcept                  { return visible.getValue(); }
    /** expanded := flag on a visible row (a hidden row keeps its flag); with recursive, the same on
        every existing child row, at every depth (nothing is rebuilt). */
    void setExpanded (bool shouldBeExpanded, bool recursive);
    bool isExpanded() const noexcept                    { return expanded.getValue(); }
    bool isSelected() const noexcept                    { return selected.getValue(); }
    int getIndentation() const noexcept                 { return indentation.getValue(); }

    /** Rebuilds the child rows when they are out of date (only inside a table). */
    void ensureChildRows();
    /** Marks the child rows out of date and, unless a collapsed ancestor hides the change, the
        accessible rows of table (of getTable when null). */
    void invalidateChildRows (Table* table);
    bool areChildRowsUpToDate() const noexcept          { return childRowsUpToDate; }
    int getNumChildRows();
    ObjectTableRow* getChildRow (int index);
    int getChildRowIndex (const ObjectTableRow& row);
    ObjectTableRow* getFirstVisibleDescendant();
    ObjectTableRow* getLastVisibleDescendant();
    /** Child rows of expanded rows, recursively. */
    void buildExpandedRows();

    ObjectTableRow* getParentRow() const;
    /** The nearest ancestor row (not this one) that is visible. */
    ObjectTableRow* getVisibleParentRow() const;
    Table* getTable() const;
    bool isInTable() const                              { return getTable() != nullptr; }

    /** The first time: declareCells, updateLabel, updateIcons; afterwards nothing. */
    void ensureCellsDeclared();
    /** overlayIcon and backgroundIcon from the icon classes and the skin. */
    void updateIcons();
    /** Run when the row collapses: the selected targets below it are dropped; when none is left the
        row's own target takes the selection. */
    void deselectCollapsedRows (zek::ObjectSelection& selectedTargets);

    //==============================================================================
    // Cells: declared in declareCells, in column order.

    const std::vector<Cell>& getCells() const noexcept  { return cells; }
    bool areCellsDeclared() const noexcept              { return cellsDeclared; }
    /** Appends a cell named name, of class cls, showing object (may be null). */
    void addCell (const juce::String& name, zek::Class* cls, zek::Object* object, bool readOnly = false);
    /** Appends a cell showing object under its declaration in its owner; without one (a root, an
        object outside a declared variable) under "value", of the object's class, writable. */
    void addCell (zek::Object& object);
    /** Appends a cell named name, of the object's class, showing object. */
    void addCell (const juce::String& name, zek::Object& object, bool readOnly = false);
    /** Appends a cell under the caller's declaration (null adds nothing), showing object (may be null). */
    void addCell (zek::VariableDeclarationPtr declaration, zek::Object* object);
    /** Appends a cell named name, of class cls, showing nothing. */
    void addEmptyCell (const juce::String& name, zek::Class* cls, bool readOnly = false);
    /** Empties the cells and lets their declarations go. */
    void clearCells();
    /** Declares the cells again and fires columnsDirty (always), then brings the table's accessible
        rows up to date and signals them, so that the table widget rebuilds its rows. */
    void refreshCells();
    /** The index of the first cell named name (after declaring the cells), or -1. */
    int getCellIndex (const juce::String& name);
    /** The widget of cell index, counted at 0 (the caller holds it), or null: a menu button for a
        Void cell named "menu"; an activation-state widget for an ActivationState cell named
        "editable"; else the default value widget of the cell's object, with small pixel margins
        when it is button-like (it has a "style"). Null for an index out of the cells, a dead object
        or an object without a value widget. */
    virtual Widget* createCellWidget (int index);

    /** The target's class, else the row class's "target" attribute, else Object. */
    zek::Class* getTargetClass();

    //==============================================================================
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void attachVariables() override;
    void destroy() override;
    bool isVariableEditable (const zek::Object&, zek::VariableDependenciesDeclarator&) const override  { return true; }

    static constexpr int defaultRowHeight = 22;

    zek::Boolean visible { true };
    zek::Percentage backgroundOpacity;
    zek::StringObject label;
    zek::Color colorLabel;
    zek::Percentage labelOpacity { 1.0 };
    zek::Boolean labelBold, labelItalic;
    zek::StringObject backgroundIcon, overlayIcon;
    zek::Integer indentation;
    zek::Boolean expanded;
    zek::Integer maximumDepth { -1 };
    zek::Boolean selected;
    zek::OwnedVector<ObjectTableRow> rows;
    zek::Trigger columnsDirty;

protected:
    /** What a row prepares once; nothing in the base. */
    virtual void initializeRow() {}

private:
    /** The target of the last child row: what a drop inside this row lands after (null when none). */
    zek::Object* getLastChildTarget();

    std::vector<Cell> cells;
    bool cellsDeclared = false;
    bool childRowsUpToDate = false;
    bool initialized = false;

    void setOwnedMembersParent();
};

/** The meta-class "ObjectTableRow": base "Object", the row's variables in order. */
class ObjectTableRowClass : public zek::CppClassOf<ObjectTableRow, ObjectTableRowClass>
{
public:
    ObjectTableRowClass();
};

//==============================================================================
/** The typed row base over targets of class T ("TableRow(T)"): it adds only its typing. */
template <class T>
class TableRow : public ObjectTableRow
{
public:
    TableRow() = default;
    explicit TableRow (T* target) : ObjectTableRow (target) {}

    T* getTypedTarget()     { return dynamic_cast<T*> (getTarget()); }
};

/** The generator "TableRow": one parameter "target" (a class); TableRow(X) derives from
    ObjectTableRow, is concrete (its instances are plain rows) and has the attribute "target" = X. */
class TableRowClassGenerator : public zek::DescribedTemplateClassGenerator
{
public:
    TableRowClassGenerator();
};

//==============================================================================
/** A new row of the class the look-and-feel gives for object, owned by parent (may be null) and
    aimed at object, counted at 0. Null without a FloxLookAndFeel, when there is no row class, or it
    makes no ObjectTableRow. */
ObjectTableRow* createDefaultTableRow (zek::Object& object, zek::Object* parent);
/** The same with the look-and-feel's variable-row class. */
ObjectTableRow* createDefaultVariableTableRow (zek::Object& object, zek::Object* parent);

/** createDefaultTableRow, counted once: the caller releases it with releaseReference. */
ObjectTableRow* createTableRow (zek::Object& object, zek::Object* parent);

} // namespace flox
