#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/ToolsAndContentLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableDropActions.h"
#include "Flox/Table/TableWidgetState.h"
#include "Flox/Utilities/ViewportScroller.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Trigger.h"

namespace flox
{

class TableRowWidget;

//==============================================================================
/**
    The widget that shows a Table: a column header on top (the header tool of its inner
    ToolsAndContentLayout, a "TableHeaderWidget" over the table's header when that class is
    registered) and below it a ViewportLayout that scrolls the rows layout, a vertical stack holding
    one row widget per accessible row of the table followed by one spacer.

    Row widgets are made by the rows (ObjectTableRow::createRowWidget) and reused, matched by their
    row, whenever the rows are rebuilt. A change of the model never rebuilds at once: the table
    marking its accessible rows out of date sets rowsDirty and fires rowsChangedTrigger, so a burst of
    changes in one message-loop turn gives one rebuild when the trigger arrives.

    The widget stripes its rows (displayStripedBackground: odd rows in 8 % grey) or shades them by
    level (displayGroupsByTarget), draws a line from the first selected nested row up to its parent
    (drawLinkToParent), moves the selection with the keyboard (arrows, pages, Home, End, Delete and,
    with multipleSelectionEnabled, Shift to extend and Ctrl+A), and opens the root row's menu on a
    right click beside the rows.

    Rows are dragged out of it from their main-column cells (startRowDrag, with a picture of the
    selected rows), and it takes drops of dragged objects while acceptsDragSource is set: the places
    under the mouse come from the table drop actions, the one chosen is marked over the rows, the view
    scrolls while the mouse is near its edges, and on release the place is dropped on (the user
    chooses among several).

    Without a target the widget shows its inner layout only. Message thread only.
*/
class TableWidget : public WidgetBasedValueWidget<Table, ToolsAndContentLayout>,
                    public juce::KeyListener,
                    public juce::DragAndDropTarget
{
public:
    /** The stripe of odd rows and of nested rows when grouping: grey at alpha 0.08. */
    static constexpr juce::uint32 stripeGrey = 0xff808080;
    static constexpr float stripeAlpha = 0.08f;
    /** The margins of the spacer that ends the rows. */
    static constexpr int spacerMargin = 22;
    /** The alpha of the link to the parent row, in the skin's selection colour. */
    static constexpr float linkAlpha = 0.4f;

    TableWidget();
    explicit TableWidget (Table* table);
    ~TableWidget() override;

    //==============================================================================
    /** The widget of a row's main column, counted at 0: a MainColumnTableRowWidget with the two
        flags, aimed at row. Row widgets ask the table widget that holds them. */
    virtual Widget* createMainColumnWidget (ObjectTableRow& row, bool ignoreIndentation, bool expandButtonAtRight);
    /** The layout that holds the row widgets, counted at 0, and which scroll bars the viewport
        shows: a vertical stack with margin pixels between rows, not editable, stretching across
        and never narrower than the columns; both bars, each when needed. */
    virtual VectorLayout* createRowsLayout (bool& showVerticalScrollBar, bool& showHorizontalScrollBar);

    //==============================================================================
    /** Makes the rows layout one row widget per accessible row (reused when its row already had
        one, else made by the row) and the spacer, and colours the row backgrounds. */
    void rebuildRowWidgets();
    /** With a target: brings the accessible rows up to date, then rebuilds when rowsDirty is set. */
    void rebuildRowWidgetsIfNeeded();
    bool areRowsDirty() const noexcept      { return rowsDirty; }

    /** Expands the ancestors of object's row (and with expand the row itself), rebuilds, scrolls to
        the row and, when the keyboard focus lies inside this widget, gives it to the row widget
        (TableRowWidget::grabRowFocus: a default row's main cell). */
    void showRowOfObject (zek::Object* object, bool expand);
    /** Scrolls so that the row widget at index is shown, unless its top already lies at least 1.5
        row heights inside both edges of the view: then nothing moves. */
    void scrollToRow (int index);

    /** The bounds of the row's widget in this widget's coordinates; empty when the row is hidden,
        without a target or not accessible. */
    juce::Rectangle<int> getRowRectangle (const ObjectTableRow& row);
    /** The same for the rows layout's child at index; empty when out of range or without content. */
    juce::Rectangle<int> getRowWidgetRectangle (int index);
    /** The main column's left edge and width in the header; (0, 0) and false when the header has
        no main column. */
    bool getMainColumnRange (int& x, int& width);

    /** The viewport and the rows layout while initialised with a target, else null. */
    ViewportLayout* getViewportLayout() const;
    VectorLayout* getRowsLayout() const;
    /** The row widget at index of the rows layout, or null (the spacer is no row widget). */
    TableRowWidget* getRowWidget (int index) const;

    //==============================================================================
    /** Copies the live view (view position and header when initialised, selection, expanded rows,
        row heights other than the standard one for targets that have an address) into state;
        nothing without a target. */
    void saveState();
    /** Applies state to the table and the viewport: header columns, view position, expanded rows
        (others collapsed), selection; the state's last selected row is consumed. */
    void restoreState();

    /** saveState, then the standard writing (state included). */
    void writeState (zek::ObjectExporter& exporter) const override;
    /** The standard loading; when it succeeded on an initialised widget with a target, restoreState. */
    bool loadWidget (zek::ObjectImporter& importer) override;

    //==============================================================================
    /** The inner layout's, as the template gives it. */
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    void updateTarget() override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    //==============================================================================
    // Dragging rows out.

    /** Starts a drag of rows from cell, the main-column cell of row, for a mouse-drag event on it:
        only with the left button held, once the mouse moved far enough, inside a drag-and-drop
        container that is not dragging already. An unselected row (or one outside a table) drags its
        dragged object alone, when it is draggable, with a snapshot of cell as its picture; a
        selected one drags the dragged objects of every selected draggable row, in row order, with
        createDragImage of the enclosing table widget. True when a drag started. */
    static bool startRowDrag (juce::Component& cell, ObjectTableRow& row, const juce::MouseEvent& event);
    /** The selected row widgets painted at 0.6 opacity in an image covering their union (clipped to
        this widget); x and y receive its top-left corner in this widget. A null image when no
        selected row is shown. */
    juce::Image createDragImage (int& x, int& y);

    //==============================================================================
    // Taking drops.

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** The places offered to the drag in progress (empty without one): one list of inside places, or
        a single place. */
    const TableDropActionList& getDropActions() const noexcept     { return dropActions; }
    /** The places for the objects at (x, y) of the rows' coordinates (this widget's, scrolled). */
    TableDropActionList computeDropActions (int x, int y, zek::ObjectSelection& objects, int flags);
    /** The scroller that runs while a drag hovers over the widget. */
    ViewportScroller& getViewportScroller() noexcept                { return scroller; }

    //==============================================================================
    zek::Boolean acceptsDragSource { true };
    zek::Boolean displayGroupsByTarget;
    zek::Boolean displayStripedBackground;
    zek::Boolean selectionEnabled { true };
    zek::Boolean multipleSelectionEnabled;
    zek::Boolean drawLinkToParent { true };
    zek::Boolean showHeader { true };
    zek::PositiveInteger headerHeight { 25 };
    /** Pixels between row widgets. */
    zek::PositiveInteger margin;
    /** The saved view, written and read with the widget. */
    TableWidgetState state;

    /** Pixels per indentation level, where the link to the parent row is placed. */
    int indentationStep = 22;

    zek::AsyncTrigger rowsChangedTrigger;
    zek::AsyncTrigger relayoutTrigger;
    /** Fired after every resize. */
    zek::Trigger resizedTrigger;

protected:
    /** Shows the menu of a right click beside the rows at the screen point (x, y), through
        showPopupMenu, which releases it. */
    virtual void showContextMenu (ObjectMenu* menu, int x, int y);
    /** Shows the choice among several drop places (item ids from 1) at the mouse, modally; the id
        chosen, 0 when dismissed. */
    virtual int showDropChoice (juce::PopupMenu& menu);

private:
    bool rowsDirty = false;
    TableDropActionList dropActions;
    /** Set when the places were discarded because the rows changed under the drag: they are
        computed again once the rows are rebuilt. */
    bool dropActionsOutOfDate = false;
    /** The drag in progress, as last seen: the places are computed again from it when the view
        scrolls during the drag. */
    juce::var dragDescriptionValue;
    juce::WeakReference<juce::Component> dragSourceComponent;
    juce::Point<int> dragPosition;
    ViewportScroller scroller;

    void updateDropActions (const SourceDetails& details);
    void clearDropActions();
    /** Drops the offered places, which refer to rows, before those rows can be destroyed: called
        when the table's shown rows go out of date or its root row changes. */
    void discardDropActions();
    /** True while the offered places may be read: the table's shown rows are those they were
        collected from. */
    bool areDropActionsCurrent();
    void paintDropMarker (juce::Graphics& g);

    void setOwnedMembersParent();
    bool isInsideScrollingOrPopupAncestor() const;
    ObjectTableRow* findRowExpandingAncestors (zek::Object& object, bool expand);
    void alignHeaderToViewPosition();
    /** Gives a vertical rows layout a minimum width of the columns' total width. */
    void fitRowsToColumns();
    void applyHeaderToolHeight();
    void selectionChanged (Table& table);
    void paintLinkToParent (juce::Graphics& g);
};

/** The meta-class "TableWidget": base "ValueWidget(Table)", concrete, the widget's variables. */
class TableWidgetClass : public zek::CppClassOf<TableWidget, TableWidgetClass>
{
public:
    TableWidgetClass();
};

//==============================================================================
/**
    A table widget that flows its rows in columns, each as wide as the header's visible columns plus
    the margin, and scrolls horizontally. Not reflected.
*/
class MultiColumnTableWidget : public TableWidget
{
public:
    using TableWidget::TableWidget;

    /** A MultiColumnListLayout; horizontal scroll bar only. */
    VectorLayout* createRowsLayout (bool& showVerticalScrollBar, bool& showHorizontalScrollBar) override;
    /** A change inside the table resizes the columns to the header, then the table widget's. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
};

} // namespace flox
