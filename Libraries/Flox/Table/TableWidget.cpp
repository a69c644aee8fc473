/*
 * Shows a table as a scrolling list of row widgets under a header, and handles selection keys, row
 * dragging, drops and the saved view state. When the table marks its rows out of date,
 * objectChanged sets rowsDirty and fires a trigger, and the rebuild happens when variableChanged
 * receives that trigger. A rebuild reuses the widgets of rows that are still shown and puts them
 * at the same indices as the table's accessible rows, which scrolling, keys and drop places rely
 * on. Offered drop places refer to rows, so they are discarded before those rows can go.
 */
#include "Flox/Table/TableWidget.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/EnclosingValueWidget.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/PopupBased.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/MultiColumnListLayout.h"
#include "Flox/Table/GroupTableRowWidget.h"
#include "Flox/Table/TableColumn.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

#include <algorithm>
#include <map>

namespace flox
{

namespace
{
    /** Sets a size limit of layout options to value and enables it, notified. */
    void setTableWidgetLimit (zek::Option<zek::PositiveReal>& limit, double value)
    {
        // Negative values become 0. If the option holds no value object, it is just enabled.
        if (auto* real = limit.getTypedValue())
            real->setValue (std::max (0.0, value));

        limit.enabled.setValue (true);
    }

    /** One of several drop places offered at once, told by the target of its row instead of the
        row, so that it can be found again after the rows were rebuilt. Several places are always the
        insides of a row and of its hidden children (a gap keeps one of its places); a place whose
        target is gone, or that is no inside, is found nowhere. */
    struct TableDropPlace
    {
        // The target is read from the row now, while the row surely exists. Afterwards the place
        // holds weak pointers and no pointer to the row.
        TableDropPlace (Table& table, const TableDropAction& action)
            : tablePointer (&table), target (action.getRow().getTarget()), inside (! action.isBetween())
        {
        }

        std::unique_ptr<TableDropAction> find (Table& table)
        {
            auto* object = target.get();
            // The table must be the one the place was made for. If the widget shows another table
            // by now, the same target could have a row there that was never offered.
            auto* row = inside && tablePointer.get() == &table && object != nullptr ? table.findRow (object) : nullptr;
            return row != nullptr ? std::make_unique<InsideTableDropAction> (*row) : nullptr;
        }

        zek::ObjectWeakPointer tablePointer, target;
        bool inside;
    };

    /** The JUCE table header inside a header tool, when the tool's component is one or holds one. */
    juce::TableHeaderComponent* findTableHeaderComponent (Widget* headerTool)
    {
        // The search covers the tool's component and its direct children, not deeper levels.
        auto* component = headerTool != nullptr ? headerTool->getComponent() : nullptr;

        if (component == nullptr)
            return nullptr;

        if (auto* header = dynamic_cast<juce::TableHeaderComponent*> (component))
            return header;

        for (auto* child : component->getChildren())
            if (auto* header = dynamic_cast<juce::TableHeaderComponent*> (child))
                return header;

        return nullptr;
    }
}

//==============================================================================
TableWidget::TableWidget()
{
    setOwnedMembersParent();
}

TableWidget::TableWidget (Table* table)
{
    setOwnedMembersParent();
    setTarget (table, true);
}

TableWidget::~TableWidget()
{
    // The row widgets and the viewport go before the model they show, while this widget still stands.
    deinitialize();
    widget.content.set (nullptr, false);
    widget.headerTool.set (nullptr, false);
}

void TableWidget::setOwnedMembersParent()
{
    // Parenting the variables and triggers to this widget routes their changes to variableChanged,
    // which tells them apart by address.
    for (auto* variable : std::initializer_list<zek::Object*> { &acceptsDragSource, &displayGroupsByTarget,
                                                                &displayStripedBackground, &selectionEnabled,
                                                                &multipleSelectionEnabled, &drawLinkToParent, &showHeader,
                                                                &headerHeight, &margin, &state, &rowsChangedTrigger,
                                                                &relayoutTrigger, &resizedTrigger })
        variable->setParent (this);
}

//==============================================================================
Widget* TableWidget::createMainColumnWidget (ObjectTableRow& row, bool ignoreIndentation, bool expandButtonAtRight)
{
    auto* cell = new MainColumnTableRowWidget (ignoreIndentation, expandButtonAtRight);

    if (auto* cls = zek::findClass ("MainColumnTableRowWidget"))
        cell->setClass (cls);

    cell->setTarget (&row, true);
    return cell;
}

VectorLayout* TableWidget::createRowsLayout (bool& showVerticalScrollBar, bool& showHorizontalScrollBar)
{
    // The margin is read here once, when the layout is made.
    auto* rows = new StackLayout (StackLayout::vertical, (int) margin.getValue());
    rows->editable.setValue (false, zek::Notify::no);
    rows->layoutOptions.stretchInParentHorizontal.setValue (true, zek::Notify::no);
    showVerticalScrollBar = true;
    // Columns wider than the view scroll sideways (the rows are kept as wide as the columns).
    showHorizontalScrollBar = true;
    return rows;
}

ViewportLayout* TableWidget::getViewportLayout() const
{
    return dynamic_cast<ViewportLayout*> (widget.content.get());
}

VectorLayout* TableWidget::getRowsLayout() const
{
    auto* viewport = getViewportLayout();
    return viewport != nullptr ? dynamic_cast<VectorLayout*> (viewport->content.get()) : nullptr;
}

TableRowWidget* TableWidget::getRowWidget (int index) const
{
    auto* rows = getRowsLayout();
    // The result is null for the spacer behind the last row, since that is not a row widget, as
    // well as when there is no content.
    return rows != nullptr ? dynamic_cast<TableRowWidget*> (rows->getWidget (index)) : nullptr;
}

bool TableWidget::isInsideScrollingOrPopupAncestor() const
{
    // The search starts above this widget, so its own viewport does not count.
    for (auto* ancestor = findParentWidget(); ancestor != nullptr; ancestor = ancestor->findParentWidget())
        if (dynamic_cast<ViewportLayout*> (ancestor) != nullptr || dynamic_cast<PopupBased*> (ancestor) != nullptr)
            return true;

    return false;
}

//==============================================================================
void TableWidget::initializeContent()
{
    layoutOptions.stretchInParentHorizontal.setValue (true);
    auto* table = getTypedTarget();

    if (table == nullptr)
    {
        WidgetBasedValueWidget::initializeContent();
        return;
    }

    // The columns are declared before the rows layout is made, because createRowsLayout may read
    // the header's total width, as the multi-column table does for its column size.
    table->declareColumns();

    auto* viewport = new ViewportLayout();
    bool vertical = true, horizontal = false;
    auto* rows = createRowsLayout (vertical, horizontal);
    rows->addKeyListener (this);
    viewport->content.set (rows, false);
    viewport->setScrollbarsShown (vertical, horizontal);

    // Inside a scrolling viewport or a popup the table keeps its natural size.
    if (! isInsideScrollingOrPopupAncestor())
    {
        auto& options = viewport->layoutOptions;
        // The limits are fractions of the parent: 1.0 lets the viewport grow to the full width and
        // height and makes longer content scroll.
        options.sizeConstraintsUnit.setValue (UICoordinatesUnit::percent);
        setTableWidgetLimit (options.maxHeight, 1.0);
        setTableWidgetLimit (options.maxWidth, 1.0);
    }

    // Viewing the two values brings scrolling and view size changes into objectChanged, which
    // keeps the header aligned and the saved position current.
    zek::View::attach (viewport->viewPosition);
    zek::View::attach (viewport->viewSize);

    widget.content.set (viewport, false);
    // The listener also covers nested components, so clicks on rows and their contents arrive in
    // mouseUp too and are sorted out there.
    viewport->addMouseListener (this, true);

    widget.headerTool.set (createValueWidgetByClassName ("TableHeaderWidget", &table->header, this), false);
    applyHeaderToolHeight();
    widget.headerSeparatorStyle.setValue (SeparatorStyle::none);

    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);

    WidgetBasedValueWidget::initializeContent();

    fitRowsToColumns();
    // Marked dirty by hand, because the table's rows may already be up to date and then no change
    // would announce them to this new, empty layout.
    rowsDirty = true;
    rebuildRowWidgetsIfNeeded();

    // A last selected target in the state stands for a saved state that is waiting to be applied.
    // restoreState clears it, so the same state is not applied again at the next initialization.
    if (state.lastSelectedRowTarget.get() != nullptr)
        restoreState();
}

void TableWidget::deinitializeContent()
{
    // The offered places refer to rows that may go with the content.
    scroller.stop();
    clearDropActions();

    // Saved while the content still stands: the scroll position is read from the viewport and the
    // row heights from the row widgets, and both go below.
    if (getTypedTarget() != nullptr)
        saveState();

    // Pending triggers are withdrawn so that no rebuild or relayout follows for content that has
    // been taken down.
    rowsChangedTrigger.untrig();
    relayoutTrigger.untrig();

    if (auto* viewport = getViewportLayout())
    {
        // The listeners and views added in initializeContent are taken off while the viewport and
        // rows can still be reached through widget.content.
        viewport->removeMouseListener (this);
        zek::View::detach (viewport->viewPosition);
        zek::View::detach (viewport->viewSize);

        if (auto* rows = getRowsLayout())
            rows->removeKeyListener (this);
    }

    widget.content.set (nullptr, false);
    WidgetBasedValueWidget::deinitializeContent();
}

void TableWidget::applyHeaderToolHeight()
{
    // A hidden header gets height 0 instead of being removed, so showing it again needs no new
    // header tool.
    widget.headerToolHeight.setValue (showHeader.getValue() ? headerHeight.getValue() : 0);
}

//==============================================================================
void TableWidget::rebuildRowWidgetsIfNeeded()
{
    auto* table = getTypedTarget();

    if (table == nullptr)
        return;

    // Bringing the rows up to date comes first, since it may change them and thereby set rowsDirty
    // through objectChanged.
    table->updateAccessibleRows();

    if (rowsDirty)
    {
        // Cleared before the rebuild, so that a change made during the rebuild can mark the rows
        // dirty again and is not lost.
        rowsDirty = false;
        rebuildRowWidgets();
    }
}

void TableWidget::rebuildRowWidgets()
{
    auto* table = getTypedTarget();
    auto* viewport = getViewportLayout();
    auto* rows = getRowsLayout();

    if (table == nullptr || rows == nullptr)
        return;

    // The widgets of the rows shown so far, for reuse.
    std::map<ObjectTableRow*, TableRowWidget*> widgetByRow;

    for (int i = 0; i < rows->getNumWidgets(); ++i)
        if (auto* rowWidget = dynamic_cast<TableRowWidget*> (rows->getWidget (i)))
            if (auto* row = rowWidget->getTypedTarget())
                widgetByRow[row] = rowWidget;

    table->updateAccessibleRows();
    const int n = table->getNumAccessibleRows();

    std::vector<zek::Object*> list;
    std::vector<TableRowWidget*> rowWidgets;

    for (int i = 0; i < n; ++i)
    {
        auto* row = table->getAccessibleRow (i);
        TableRowWidget* rowWidget = nullptr;

        if (auto found = widgetByRow.find (row); found != widgetByRow.end())
        {
            rowWidget = found->second;
        }
        else if (row != nullptr && (rowWidget = row->createRowWidget()) != nullptr)
        {
            // The header is set before the target, so the row widget can already ask for column
            // positions when it takes its row.
            rowWidget->header.set (&table->header, false);
            rowWidget->setTarget (row, true);
        }

        // A row without a widget keeps its index with a plain one.
        if (rowWidget == nullptr)
            rowWidget = new TableRowWidget (row);

        list.push_back (rowWidget);
        rowWidgets.push_back (rowWidget);
    }

    // The spacer is the last entry behind the rows. The layout therefore holds one widget more
    // than the table has accessible rows, and with an empty table index 0 is the spacer.
    auto* spacer = new SpacerWidget();
    auto& spacerOptions = spacer->layoutOptions;
    spacerOptions.marginsLink.setValue (zek::FrameSidesLink::all, zek::Notify::no);

    for (auto* side : { &spacerOptions.topMargin, &spacerOptions.bottomMargin, &spacerOptions.leftMargin,
                        &spacerOptions.rightMargin })
        side->setValue (spacerMargin, zek::Notify::no);

    list.push_back (spacer);

    // The new rows may have declared further columns.
    fitRowsToColumns();

    const auto stripe = juce::Colour (stripeGrey).withAlpha (stripeAlpha);
    const auto clear = juce::Colour (0x00000000);

    for (int i = 0; i < n; ++i)
    {
        auto* rowWidget = rowWidgets[(size_t) i];
        auto* row = rowWidget->getTypedTarget();

        if (row == nullptr)
            continue;

        // A height of 0 stands for no saved height. This runs for reused widgets too, so a height
        // changed by hand lasts through a rebuild only if saveState has put it into the state
        // before, as the resizer grip does at the end of a drag.
        const int savedHeight = row->getTarget() != nullptr ? state.rowHeightByTarget.getHeight (*row->getTarget()) : 0;
        rowWidget->rowHeight.setValue (savedHeight > 0 ? savedHeight : row->getDefaultRowHeight());

        if (rowWidget->background.get() == nullptr)
            rowWidget->background.set (new UniformWidgetBackground (rowWidget, clear), false);

        // With this option on, rows without indentation take the skin's shade and indented rows
        // the stripe colour. The background is replaced at each rebuild, since a row's indentation
        // may have changed.
        if (displayGroupsByTarget.getValue())
        {
            juce::Colour shade = stripe;

            if (row->getIndentation() <= 0)
                if (auto* lookAndFeel = FloxLookAndFeel::getInstance())
                    shade = lookAndFeel->getShadedBackgroundColour (0);

            rowWidget->background.set (new UniformWidgetBackground (rowWidget, shade), true);
        }
        else if (auto* uniform = dynamic_cast<UniformWidgetBackground*> (rowWidget->background.get());
                 uniform != nullptr && dynamic_cast<GroupTableRowWidget*> (rowWidget) == nullptr)
        {
            // A group row keeps its own shade.
            uniform->color.setColour (displayStripedBackground.getValue() && i % 2 == 1 ? stripe : clear);
        }
    }

    // The whole list is handed over in one step, so the layout does not pass through states in
    // which widget and row indices differ.
    rows->widgets.setElements (list, true);

    // The viewport clamps its position to the new content.
    if (viewport != nullptr)
        viewport->viewPosition.changed();

    if (table->header.stretchToFit.getValue() && isInitialized() && viewport != nullptr)
        if (auto* headerTool = widget.headerTool.get())
        {
            headerTool->setBounds (0, 0, viewport->getViewWidth(), headerTool->getBoundsHeight());

            // The component is laid out directly, so this happens even when the bounds set above
            // are the same as before.
            if (auto* component = headerTool->getComponent())
                component->resized();
        }

    // A widget without an area has nothing to lay out yet.
    if (getWidth() != 0 && getHeight() != 0)
        relayoutTrigger.trig();

    repaint();
}

//==============================================================================
void TableWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* table = getTypedTarget();
    auto* viewport = getViewportLayout();

    // The offered places refer to rows: they go before a rebuild of the shown rows or a new root can
    // destroy any of those rows.
    if (table != nullptr && ((&changedObject == &table->areAccessibleRowsUpToDate && ! table->areAccessibleRowsUpToDate.getValue())
                              || &changedObject == &table->rootRow))
        discardDropActions();

    if (table != nullptr && &changedObject == &table->areAccessibleRowsUpToDate)
    {
        if (! table->areAccessibleRowsUpToDate.getValue())
        {
            // Just a mark and a trigger here: the rebuild follows in variableChanged. The table
            // may still be in the middle of its change, and several changes can share one rebuild.
            rowsDirty = true;
            rowsChangedTrigger.trig();
            repaint();
        }
    }
    else if (table != nullptr && &changedObject == &table->selectedRowTargets)
    {
        selectionChanged (*table);
    }
    else if (viewport != nullptr)
    {
        if (changedObject.isDescendantOf (viewport->viewPosition, false)
             || (isInitialized() && changedObject.isDescendantOf (viewport->viewSize, false)))
        {
            if (changedObject.isDescendantOf (viewport->viewPosition, false))
            {
                // Copied without notification. A notified change of state.viewPosition would come
                // back through variableChanged as a request to move the view.
                state.viewPosition.x.setValue (viewport->viewPosition.x.getValue(), zek::Notify::no);
                state.viewPosition.y.setValue (viewport->viewPosition.y.getValue(), zek::Notify::no);

                // Rows scrolled under a still mouse during a drag: the places follow them.
                if (scroller.isTimerRunning())
                    updateDropActions ({ dragDescriptionValue, dragSourceComponent.get(), dragPosition });
            }

            // The header lies outside the viewport and does not scroll with it, so it is shifted
            // by hand after a scroll or a change of the view size.
            alignHeaderToViewPosition();
        }
        else if (auto* column = dynamic_cast<TableColumn*> (changedObject.getParent());
                 column != nullptr && &changedObject == &column->width && table != nullptr)
        {
            // The rows follow the columns' new total width (the viewport keeps them scrolled).
            if (auto* rows = getRowsLayout())
                rows->setSize (table->header.getTotalWidth(), rows->getBoundsHeight());

            fitRowsToColumns();
        }
        else if (table != nullptr && changedObject.isDescendantOf (table->header, false))
        {
            // A column added, removed, shown or hidden.
            fitRowsToColumns();
        }
    }

    WidgetBasedValueWidget::objectChanged (viewed, changedObject);
}

void TableWidget::selectionChanged (Table& table)
{
    table.updateAccessibleRows();

    // The table's set of selected targets is the source, and the flags on the rows are copies of
    // it for painting and for the drag code. Rows without a target keep their flag.
    for (int i = 0; i < table.getNumAccessibleRows(); ++i)
        if (auto* row = table.getAccessibleRow (i))
            if (auto* target = row->getTarget())
                row->selected.setValue (table.selectedRowTargets.contains (target));

    // With several rows selected there is no single place to show, so the view stays where it is.
    if (table.shouldScrollToSelection() && table.selectedRowTargets.getNumSelected() == 1)
        showRowOfObject (table.selectedRowTargets.get (0), false);

    // The link is painted by this widget over its children, so the repaint of a row whose flag
    // changed does not cover it.
    if (drawLinkToParent.getValue())
        repaint();
}

void TableWidget::fitRowsToColumns()
{
    auto* table = getTypedTarget();
    // The layout of the multi-column table is no StackLayout, so the cast gives null and the
    // function leaves it alone.
    auto* rows = dynamic_cast<StackLayout*> (getRowsLayout());

    // Only a vertical list of rows runs across the columns; other layouts size themselves.
    if (table == nullptr || rows == nullptr || ! rows->isVertical())
        return;

    // The rows stretch across the view and are never narrower than the columns, so that a view
    // narrower than the columns scrolls to the last of them instead of cutting it off.
    auto& options = rows->layoutOptions;
    const double width = table->header.getTotalWidth();
    const auto* current = options.minWidth.getTypedValue();

    // An unchanged limit is not set again, since the notified setters would cause needless layout
    // work at each call from a rebuild or a header change.
    if (options.sizeConstraintsUnit.getValue() == UICoordinatesUnit::pixels && options.minWidth.isEnabled()
         && current != nullptr && current->getValue() == width)
        return;

    options.sizeConstraintsUnit.setValue (UICoordinatesUnit::pixels);
    setTableWidgetLimit (options.minWidth, width);
}

void TableWidget::alignHeaderToViewPosition()
{
    auto* viewport = getViewportLayout();
    auto* headerTool = widget.headerTool.get();
    auto* table = getTypedTarget();

    if (viewport == nullptr || headerTool == nullptr || table == nullptr)
        return;

    const int x = viewport->viewPosition.x.getValue();
    const int w = table->header.getTotalWidth();
    const int visibleWidth = viewport->getViewWidth();

    // The limit is a ratio to the visible width and may exceed 1. Scrolled by 50, with columns 400
    // wide in a view of 300, it is 450 / 300 = 1.5. The test keeps a view without width from
    // dividing by zero.
    if (visibleWidth > 0)
        setTableWidgetLimit (headerTool->layoutOptions.maxWidth, (double) (x + w) / visibleWidth);

    // In the same example the header starts at -50 and is 450 wide, so its right end lies at 400
    // and its columns stay above those of the rows.
    headerTool->setBounds (-x, headerTool->getBoundsY(), x + w, headerTool->getBoundsHeight());
}

void TableWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &showHeader || &variable == &headerHeight)
    {
        applyHeaderToolHeight();
    }
    else if (&variable == &displayGroupsByTarget || &variable == &displayStripedBackground)
    {
        // The rows themselves did not change, so the rebuild is called directly, without the
        // rowsDirty test. Before initialization there is nothing to repaint, and initializeContent
        // reads the options itself.
        if (isInitialized())
            rebuildRowWidgets();
    }
    else if (&variable == &rowsChangedTrigger)
    {
        // A rebuild that has meanwhile been done by another path, such as showRowOfObject, has
        // cleared rowsDirty and is not repeated here.
        rebuildRowWidgetsIfNeeded();

        // The places discarded when the rows changed under a hovering drag follow the new rows.
        if (dropActionsOutOfDate && scroller.isTimerRunning())
            updateDropActions ({ dragDescriptionValue, dragSourceComponent.get(), dragPosition });
    }
    else if (&variable == &relayoutTrigger)
    {
        if (isInitialized())
        {
            // The rows are laid out first and the widget afterwards, so the header and the
            // listeners of resizedTrigger see the new row positions.
            if (auto* rows = getRowsLayout())
                if (auto* component = rows->getComponent())
                    component->resized();

            resized();
        }
    }
    else if (&variable == &state && changedObject.isDescendantOf (state.viewPosition, false))
    {
        // A position given from outside (a loaded state) moves the view.
        if (auto* viewport = getViewportLayout())
            viewport->setViewPosition (state.viewPosition.x.getValue(), state.viewPosition.y.getValue());
    }
    else if (&variable == &selectionEnabled)
    {
        // The table holds its own copy of this option. It is passed on here and again in
        // updateTarget, because a new table does not know the widget's value.
        if (auto* table = getTypedTarget())
            table->selectionEnabled.setValue (selectionEnabled.getValue());
    }

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

void TableWidget::updateTarget()
{
    // The offered places refer to the rows of the table shown so far.
    clearDropActions();
    WidgetBasedValueWidget::updateTarget();

    if (auto* table = getTypedTarget())
        table->selectionEnabled.setValue (selectionEnabled.getValue());
}

//==============================================================================
namespace
{
    /** Whether object lies in an object space, so that a weak pointer can find it again. */
    bool tableStateCanAddress (const zek::Object& object)
    {
        zek::VariableAddress address;
        return address.setObject (object);
    }
}

void TableWidget::saveState()
{
    auto* table = getTypedTarget();

    if (table == nullptr)
        return;

    // View position and header state are taken from live content. Without it, the values saved
    // earlier stay in the state.
    if (isInitialized())
    {
        if (auto* viewport = getViewportLayout())
        {
            state.viewPosition.x.setValue (viewport->viewPosition.x.getValue(), zek::Notify::no);
            state.viewPosition.y.setValue (viewport->viewPosition.y.getValue(), zek::Notify::no);
        }

        zek::StateObject::setState (state.header, zek::Object::exportState (table->header, false, false), true);
    }

    state.selectedRowTargets.set (table->selectedRowTargets.getObjects());
    state.lastSelectedRowTarget.set (table->lastSelectedRowTarget.get(), true);

    // The list is cleared and filled without notifications, and a single change is sent when it is
    // complete.
    state.expandedRowTargets.clear (false);
    std::vector<ObjectTableRow*> allRows;
    table->getAllRows (allRows, false);

    for (auto* row : allRows)
        if (row != nullptr && row->getTarget() != nullptr && row->isExpanded())
            state.expandedRowTargets.add (row->getTarget(), false);

    state.expandedRowTargets.changed();

    state.rowHeightByTarget.clear (false);

    if (auto* rows = getRowsLayout())
    {
        for (int i = 0; i < table->getNumAccessibleRows(); ++i)
        {
            auto* row = table->getAccessibleRow (i);
            auto* target = row != nullptr ? row->getTarget() : nullptr;

            if (target == nullptr)
                continue;

            for (int j = 0; j < rows->getNumWidgets(); ++j)
            {
                auto* rowWidget = dynamic_cast<TableRowWidget*> (rows->getWidget (j));

                if (rowWidget == nullptr || rowWidget->getTypedTarget() != row)
                    continue;

                // Heights equal to the default are left out, because a rebuild falls back to the
                // row's own default when none is saved. A target that cannot be addressed is left
                // out too, since it could not be found again after loading.
                if (rowWidget->rowHeight.getValue() != ObjectTableRow::defaultRowHeight && tableStateCanAddress (*target))
                {
                    // Pending removals are carried out before the new entry is written, so that
                    // they cannot interfere with it.
                    state.rowHeightByTarget.performPendingCleanup();
                    state.rowHeightByTarget.setHeight (*target, rowWidget->rowHeight.getValue(), false);
                }

                // A row has at most one widget in the layout, so the search ends at the first
                // match.
                break;
            }
        }
    }

    state.rowHeightByTarget.changed();
}

void TableWidget::restoreState()
{
    auto* table = getTypedTarget();

    if (table == nullptr)
        return;

    // The header state is applied only if it holds variables. A state of another type, such as one
    // that was never filled, leaves the columns as they are.
    if (auto& saved = state.header.getState(); saved != nullptr && saved->getType() == zek::State::Type::variables)
        table->header.applyColumnState (saved);

    // Kept aside: rebuilding the rows makes the viewport clamp, and copy, its position.
    const int savedX = state.viewPosition.x.getValue(), savedY = state.viewPosition.y.getValue();

    if (auto* viewport = getViewportLayout())
        viewport->setViewPosition (savedX, savedY);

    state.expandedRowTargets.removeDeletedObjects();
    std::vector<ObjectTableRow*> allRows;
    table->getAllRows (allRows, true);

    // This pass also collapses rows that are not in the saved list. Rows whose target cannot be
    // addressed could not have been saved reliably, so their expansion is left as it is.
    for (auto* row : allRows)
        if (auto* target = row != nullptr ? row->getTarget() : nullptr; target != nullptr && tableStateCanAddress (*target))
            row->expanded.setValue (state.expandedRowTargets.contains (target));

    // The second pass starts from the saved targets instead of the collected rows, so it also
    // reaches a row that findRow knows but the list above did not hold.
    for (int i = 0; i < state.expandedRowTargets.getNumSelected(); ++i)
        if (auto* target = state.expandedRowTargets.get (i))
            if (auto* row = table->findRow (target))
                row->expanded.setValue (true);

    table->selectedRowTargets.set (state.selectedRowTargets.getObjects());
    table->lastSelectedRowTarget.set (state.lastSelectedRowTarget.get(), true);
    // Clearing this marks the state as used, and initializeContent then does not restore it once
    // more.
    state.lastSelectedRowTarget.set (nullptr, true);

    if (isInitialized())
    {
        // The rebuild takes the restored row heights and expansion into the content. The position
        // is set once more after it, because only now does the content have the height that the
        // saved position may need.
        rebuildRowWidgets();

        if (auto* viewport = getViewportLayout())
            viewport->setViewPosition (savedX, savedY);
    }
}

void TableWidget::writeState (zek::ObjectExporter& exporter) const
{
    // The state is brought up to date at the moment of writing, so the export holds the current
    // scroll position, selection and heights. The cast is needed because saveState changes the
    // state member.
    const_cast<TableWidget&> (*this).saveState();
    WidgetBasedValueWidget::writeState (exporter);
}

bool TableWidget::loadWidget (zek::ObjectImporter& importer)
{
    if (! WidgetBasedValueWidget::loadWidget (importer))
        return false;

    // Before initialization the loaded state just waits, and initializeContent applies it once
    // there is content to apply it to.
    if (getTypedTarget() != nullptr && isInitialized())
        restoreState();

    return true;
}

//==============================================================================
ObjectTableRow* TableWidget::findRowExpandingAncestors (zek::Object& object, bool expand)
{
    auto* table = getTypedTarget();

    if (table == nullptr)
        return nullptr;

    // The recursion runs to the outermost parent first and works its way down. A row's children
    // are made by ensureChildRows, so the row of an inner object can be found only after its
    // ancestors have been handled. Ancestors are expanded in any case; the expand argument is for
    // the object itself.
    if (auto* parent = object.getParent())
        findRowExpandingAncestors (*parent, true);

    auto* row = table->findRow (&object);

    if (row != nullptr)
    {
        row->ensureChildRows();

        if (expand)
            row->expanded.setValue (true);
    }

    // Null means that the object has no row in this table, although rows of its ancestors may have
    // been expanded on the way.
    return row;
}

void TableWidget::showRowOfObject (zek::Object* object, bool expand)
{
    auto* table = getTypedTarget();

    if (table == nullptr || object == nullptr)
        return;

    auto* row = findRowExpandingAncestors (*object, expand);

    if (row == nullptr || ! isInitialized())
        return;

    rebuildRowWidgetsIfNeeded();
    // The index is asked for after the rows were brought up to date, since expanding the ancestors
    // may have shifted it. A row that is still hidden has a negative index and ends the search.
    const int index = table->getAccessibleRowIndex (row);

    if (index < 0)
        return;

    rebuildRowWidgets();

    // The viewport is laid out now instead of at the next trigger, because scrollToRow reads the
    // positions and heights of the widgets just placed.
    if (auto* viewport = getViewportLayout())
        viewport->resized();

    scrollToRow (index);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // The focus moves to the row if it was already inside this table. Showing a row does not take
    // it from another part of the window.
    if (focused != nullptr && isParentOf (focused))
        if (auto* rowWidget = getRowWidget (index))
            rowWidget->grabRowFocus();
}

void TableWidget::scrollToRow (int index)
{
    auto* viewport = getViewportLayout();
    auto* rows = getRowsLayout();

    if (viewport == nullptr || rows == nullptr || index < 0 || index >= rows->getNumWidgets())
        return;

    auto* rowWidget = rows->getWidget (index);

    if (rowWidget == nullptr)
        return;

    const int y = rowWidget->getBoundsY();
    const int h = rowWidget->getBoundsHeight();
    const int v = viewport->getBoundsHeight();
    const int t = y - viewport->viewPosition.y.getValue();
    // A margin of one and a half rows counts as too close to the edge. With rows of 22 in a view
    // of 300, m is 33, and a row whose top lies between 33 and 267 below the upper edge does not
    // move the view.
    const int m = (int) (1.5 * h);

    if (t < m || t > v - m)
        viewport->setViewPosition (0, juce::jlimit (0, std::max (0, rows->getBoundsHeight() - v), y - v / 2));
}

//==============================================================================
juce::Rectangle<int> TableWidget::getRowRectangle (const ObjectTableRow& row)
{
    auto* table = getTypedTarget();

    if (table == nullptr || ! row.isRowVisible())
        return {};

    const int index = table->getAccessibleRowIndex (&row);
    // The rectangle is in this widget's own coordinates with scrolling included, so painting code
    // can use it directly. It is empty for a hidden row or one without a widget.
    return index >= 0 ? getRowWidgetRectangle (index) : juce::Rectangle<int>();
}

juce::Rectangle<int> TableWidget::getRowWidgetRectangle (int index)
{
    auto* rows = getRowsLayout();
    auto* rowWidget = rows != nullptr ? rows->getWidget (index) : nullptr;
    auto* component = rowWidget != nullptr ? rowWidget->getComponent() : nullptr;

    // A component outside this widget has no position in it, so the result is empty rather than
    // converted.
    if (component == nullptr || ! isParentOf (component))
        return {};

    return getLocalArea (component, component->getLocalBounds());
}

bool TableWidget::getMainColumnRange (int& x, int& width)
{
    x = width = 0;
    auto* table = getTypedTarget();

    if (table == nullptr)
        return false;

    auto* column = table->header.findColumn (table->getMainColumnName());

    if (column == nullptr)
        return false;

    x = table->getMainColumnX();
    width = (int) column->width.getValue();
    return true;
}

//==============================================================================
bool TableWidget::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* table = getTypedTarget();

    if (table == nullptr)
        return false;

    table->updateAccessibleRows();
    const int n = table->getNumAccessibleRows();
    const int c = table->getAccessibleRowIndexOfTarget (table->lastSelectedRowTarget.get());
    // Extending needs a row to extend from, so shift has no effect without a last selected row.
    const bool add = multipleSelectionEnabled.getValue() && c >= 0 && key.getModifiers().isShiftDown();
    const int code = key.getKeyCode();

    // The navigation keys and delete start from the last selected row and do nothing without one.
    // Escape and select all further down work in any case. A key that finds nothing to do, such as
    // up on the first row, returns false and is passed on.
    if (c >= 0)
    {
        auto* viewport = getViewportLayout();
        const int v = viewport != nullptr ? viewport->getHeight() : 0;
        auto top = [this] (int i) { return getRowWidgetRectangle (i).getY(); };

        if (code == juce::KeyPress::upKey)
        {
            if (c >= 1)
            {
                table->selectAccessibleRow (c - 1, add);
                return true;
            }
        }
        else if (code == juce::KeyPress::downKey)
        {
            if (c < n - 1)
            {
                table->selectAccessibleRow (c + 1, add);
                return true;
            }
        }
        else if (code == juce::KeyPress::pageUpKey)
        {
            int i = c - 1;

            // The loop goes up to the first row at least one view height away. With rows of 22, a
            // view of 100 and c at 10, the distances are 22, 44, 66, 88 and 110, so it stops at
            // row 5. If the start of the table comes first, the target is row 0.
            while (i >= 0 && top (c) - top (i) < v)
                --i;

            const int d = i > 0 ? i : 0;

            if (add)
                table->selectAccessibleRowRange (d, c, true);
            else
                table->selectAccessibleRow (d, false);

            return true;
        }
        else if (code == juce::KeyPress::pageDownKey)
        {
            int i = c + 1;

            // The same measure downwards: from row 10 the loop stops at row 15, or runs to n,
            // which is then brought back to the last row.
            while (i < n && top (i) - top (c) < v)
                ++i;

            const int d = std::min (i, n - 1);

            if (add)
                table->selectAccessibleRowRange (c, d + 1, true);
            else
                table->selectAccessibleRow (d, false);

            return true;
        }
        else if (code == juce::KeyPress::homeKey)
        {
            if (add)
                table->selectAccessibleRowRange (0, c, true);
            else
                table->selectAccessibleRow (0, false);

            return true;
        }
        else if (code == juce::KeyPress::endKey)
        {
            if (add)
                table->selectAccessibleRowRange (c, n, false);
            else
                table->selectAccessibleRow (n - 1, false);

            return true;
        }
        else if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
        {
            auto* row = table->getAccessibleRow (c);

            // The last selected row may have been deselected since. In that case the key deletes
            // nothing, even if other rows are selected.
            if (row != nullptr && row->isSelected())
            {
                if (table->selectedRowTargets.getNumSelected() == 1)
                    row->deleteRow();
                else
                    table->deleteSelectedRows (table->selectedRowTargets);

                return true;
            }
        }
    }

    if (code == juce::KeyPress::escapeKey && ! table->selectedRowTargets.isEmpty())
    {
        table->clearSelection();
        return true;
    }

    if (multipleSelectionEnabled.getValue() && key.getModifiers().isCommandDown()
         && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == 'a')
    {
        table->selectAccessibleRowRange (0, n, false);
        return true;
    }

    return false;
}

//==============================================================================
void TableWidget::mouseUp (const juce::MouseEvent& event)
{
    WidgetBasedValueWidget::mouseUp (event);

    auto* table = getTypedTarget();

    if (table == nullptr)
        return;

    // Rows handle their own clicks: only a click beside them opens the root row's menu, or, with
    // the left button, clears the selection.
    auto* viewport = getViewportLayout();
    // Beside the rows means this widget itself or one of the three layers of the viewport: its
    // component, the JUCE viewport and the holder of the content. A click on anything else came
    // from a row or its contents.
    const bool besideRows = event.eventComponent == this
                             || (viewport != nullptr && (event.eventComponent == viewport->getComponent()
                                                          || event.eventComponent == viewport->getViewport()
                                                          || event.eventComponent == viewport->getContentHolder()));

    if (! besideRows)
        return;

    // The modifier test keeps the selection when the user misses a row while adding to or
    // extending it.
    if (event.mods.isLeftButtonDown() && ! event.mods.isAnyModifierKeyDown())
        table->clearSelection();
    else if (event.mods.isRightButtonDown())
        if (auto* root = table->getRootRow())
            showContextMenu (root->createMenu(), event.getScreenX(), event.getScreenY());
}

void TableWidget::showContextMenu (ObjectMenu* menu, int x, int y)
{
    showPopupMenu (menu, this, x, y);
}

//==============================================================================
void TableWidget::paintOverChildren (juce::Graphics& g)
{
    // The link brings the shown rows up to date, which may destroy rows the places refer to.
    if (! areDropActionsCurrent())
        discardDropActions();

    if (drawLinkToParent.getValue())
        paintLinkToParent (g);

    if (! dropActions.empty())
        paintDropMarker (g);

    WidgetBasedValueWidget::paintOverChildren (g);
}

void TableWidget::paintLinkToParent (juce::Graphics& g)
{
    auto* table = getTypedTarget();
    auto* lookAndFeel = FloxLookAndFeel::getInstance();

    if (table == nullptr || lookAndFeel == nullptr || ! isInitialized())
        return;

    table->updateAccessibleRows();

    for (int i = 0; i < table->getNumAccessibleRows(); ++i)
    {
        auto* row = table->getAccessibleRow (i);

        // Only the first selected row with indentation and a visible parent gets a link: the
        // function returns after painting it.
        if (row == nullptr || row->getIndentation() == 0 || ! row->isSelected())
            continue;

        auto* parent = row->getVisibleParentRow();

        if (parent == nullptr)
            continue;

        const auto parentArea = getRowRectangle (*parent);
        const auto rowArea = getRowRectangle (*row);
        const int x = table->getMainColumnX() + parent->getIndentation() * indentationStep + 7;
        // If the parent has been scrolled out at the top, the line starts below the header instead
        // of crossing it.
        const int y = std::max ((int) (widget.headerToolHeight.getValue() + widget.headerToolMargin.getValue()),
                                parentArea.getBottom() - 6);

        g.setColour (lookAndFeel->findColour (FloxLookAndFeel::selectionColourId).withAlpha (linkAlpha));
        g.fillRect (x, y, 2, std::max (0, rowArea.getY() - y));
        return;
    }
}

void TableWidget::resized()
{
    WidgetBasedValueWidget::resized();

    // Columns that stretch are fitted again to the view width whenever the size changes. This
    // comes after the base call, which places the viewport whose width is read.
    if (auto* table = getTypedTarget(); table != nullptr && table->header.stretchToFit.getValue())
        if (auto* header = findTableHeaderComponent (widget.headerTool.get()))
            if (auto* viewport = getViewportLayout())
                header->resizeAllColumnsToFit (viewport->getViewWidth());

    resizedTrigger.trig();
}

//==============================================================================
bool TableWidget::startRowDrag (juce::Component& cell, ObjectTableRow& row, const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown() || ! event.mouseWasDraggedSinceMouseDown())
        return false;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&cell);

    if (container == nullptr || container->isDragAndDropActive())
        return false;

    auto* table = row.getTable();

    // A row outside the selection is dragged alone, and the selection is left as it is. A selected
    // row takes all the selected rows along.
    if (! row.isSelected() || table == nullptr)
    {
        auto* object = row.isDraggable() ? row.getDraggedObject() : nullptr;

        if (object == nullptr)
            return false;

        auto description = DragDescription::create (*object, event.mods.getRawFlags());
        container->startDragging (juce::var (description.get()), &cell, juce::ScaledImage(), true, nullptr, &event.source);
        // The result tells whether a drag really began, so the caller can treat the event as
        // unused otherwise.
        return container->isDragAndDropActive();
    }

    zek::ObjectSelection dragged;
    table->updateAccessibleRows();

    // The objects are collected in display order, whatever the order of selection. Selected rows
    // that are hidden, cannot be dragged or give no object are left out.
    for (int i = 0; i < table->getNumAccessibleRows(); ++i)
        if (auto* selectedRow = table->getAccessibleRow (i))
            if (auto* target = selectedRow->getTarget(); target != nullptr && table->selectedRowTargets.contains (target)
                                                          && selectedRow->isDraggable())
                if (auto* object = selectedRow->getDraggedObject())
                    dragged.add (object, false);

    if (dragged.isEmpty())
        return false;

    juce::Image image;
    juce::Point<int> offset;
    const juce::Point<int>* imageOffset = nullptr;

    if (auto* tableWidget = cell.findParentComponentOfClass<TableWidget>())
    {
        int x = 0, y = 0;
        image = tableWidget->createDragImage (x, y);

        if (image.isValid())
        {
            // JUCE wants the image's corner relative to the mouse. With the image at 10, 40 and
            // the mouse at 30, 50 the offset is -20, -10, so the image appears exactly over the
            // rows it was taken from.
            offset = juce::Point<int> (x, y) - event.getEventRelativeTo (tableWidget).getPosition();
            imageOffset = &offset;
        }
    }

    auto description = new DragDescription (dragged, juce::ModifierKeys::currentModifiers.getRawFlags());
    // Without a valid image the offset stays null, and JUCE makes a picture of the cell itself.
    container->startDragging (juce::var (description), &cell, juce::ScaledImage (image), true, imageOffset, &event.source);
    return container->isDragAndDropActive();
}

juce::Image TableWidget::createDragImage (int& x, int& y)
{
    x = y = 0;
    auto* rows = getRowsLayout();

    if (rows == nullptr)
        return {};

    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> selectedRows;
    juce::Rectangle<int> area;

    for (int i = 0; i < rows->getNumWidgets(); ++i)
    {
        auto* rowWidget = getRowWidget (i);
        auto* row = rowWidget != nullptr ? rowWidget->getTypedTarget() : nullptr;
        auto* component = rowWidget != nullptr ? rowWidget->getComponent() : nullptr;

        if (row == nullptr || component == nullptr || ! row->isSelected() || ! isParentOf (component))
            continue;

        const auto bounds = getLocalArea (component, component->getLocalBounds());
        selectedRows.emplace_back (component, bounds);
        // An empty area takes the first bounds as they are. A union with the empty start rectangle
        // is avoided.
        area = area.isEmpty() ? bounds : area.getUnion (bounds);
    }

    // The image is cut to the visible part of the widget, so a long selection that is mostly
    // scrolled out does not make a huge image.
    area = area.getIntersection (getLocalBounds());

    if (area.isEmpty())
        return {};

    x = area.getX();
    y = area.getY();
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);

    for (auto& [component, bounds] : selectedRows)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The origin moves to the row's place within the image, which may be negative for a row
        // cut off at the top. With the area starting at y 30 and a row at y 74, the row is painted
        // at 44.
        g.setOrigin (bounds.getPosition() - area.getPosition());
        g.reduceClipRegion (component->getLocalBounds());
        g.beginTransparencyLayer (0.6f);
        component->paintEntireComponent (g, false);
        g.endTransparencyLayer();
    }

    return image;
}

//==============================================================================
bool TableWidget::isInterestedInDragSource (const SourceDetails&)
{
    return acceptsDragSource.getValue();
}

void TableWidget::itemDragEnter (const SourceDetails& details)
{
    // Places left from an earlier drag are dropped. The scroller runs for as long as the drag is
    // over the widget, and its running timer is what the other methods take as the sign of a
    // hovering drag.
    clearDropActions();

    if (auto* viewport = getViewportLayout())
        if (auto* juceViewport = viewport->getViewport())
            scroller.start (*juceViewport);

    itemDragMove (details);
}

void TableWidget::itemDragMove (const SourceDetails& details)
{
    updateDropActions (details);
}

void TableWidget::itemDragExit (const SourceDetails&)
{
    clearDropActions();
    scroller.stop();
    repaint();
}

void TableWidget::itemDropped (const SourceDetails& details)
{
    scroller.stop();
    juce::Component::SafePointer<TableWidget> self (this);
    // The taken place is held here: the drop may destroy this widget and the places it offered.
    std::unique_ptr<TableDropAction> taken;

    // Places collected from rows that changed since are not shown any more: nothing is dropped.
    if (! areDropActionsCurrent())
        clearDropActions();

    // A single place is taken without asking. With several the user chooses from a menu, and with
    // none the drop has no effect.
    if (dropActions.size() == 1)
    {
        taken = std::move (dropActions.front());
    }
    else if (dropActions.size() > 1)
    {
        juce::PopupMenu menu;
        std::vector<TableDropPlace> places;
        places.reserve (dropActions.size());

        for (size_t i = 0; i < dropActions.size(); ++i)
        {
            // Menu ids start at 1, because JUCE returns 0 when the menu is closed without a
            // choice. The places are noted down before the menu opens, as the offered ones can be
            // discarded while it is shown.
            menu.addItem ((int) i + 1, dropActions[i]->getDescription());
            // The table exists here: places without a current table were cleared above, which
            // leaves none to list.
            places.emplace_back (*getTypedTarget(), *dropActions[i]);
        }

        const int chosen = showDropChoice (menu);

        if (self == nullptr)
            return;

        // The rows may have been rebuilt while the menu was open: the chosen place is found again by
        // its target, or is gone.
        clearDropActions();

        if (auto* table = getTypedTarget(); table != nullptr && chosen >= 1 && chosen <= (int) places.size())
            taken = places[(size_t) chosen - 1].find (*table);
    }

    // The marker goes before the drop, which may show a menu of its own.
    clearDropActions();
    repaint();

    if (taken != nullptr)
        if (auto description = DragDescription::createFromSource (details))
            taken->drop (description->getObjects(), description->getModifierFlags(), this);

    // The drop ran foreign code, which may have deleted this widget. No member may be touched
    // before this test.
    if (self == nullptr)
        return;

    clearDropActions();
    repaint();
}

int TableWidget::showDropChoice (juce::PopupMenu& menu)
{
    return menu.showMenu (juce::PopupMenu::Options().withMousePosition());
}

void TableWidget::clearDropActions()
{
    dropActions.clear();
    // An ordinary clearing ends the matter, so no later rebuild brings the places back.
    // discardDropActions sets the flag instead, to have them computed again.
    dropActionsOutOfDate = false;
}

void TableWidget::discardDropActions()
{
    // With nothing offered there is nothing to bring back, and the flag keeps its value.
    if (dropActions.empty())
        return;

    dropActions.clear();
    dropActionsOutOfDate = true;
    repaint();
}

bool TableWidget::areDropActionsCurrent()
{
    auto* table = getTypedTarget();
    // An empty list counts as current. Otherwise the table must still be there with its rows
    // unchanged since the places were collected.
    return dropActions.empty() || (table != nullptr && table->areAccessibleRowsUpToDate.getValue());
}

void TableWidget::updateDropActions (const SourceDetails& details)
{
    auto* viewport = getViewportLayout();
    // Positions are passed on in the coordinates of the content, with the scrolled distance added.
    const int x = details.localPosition.x + (viewport != nullptr ? viewport->viewPosition.x.getValue() : 0);
    const int y = details.localPosition.y + (viewport != nullptr ? viewport->viewPosition.y.getValue() : 0);

    auto description = DragDescription::createFromSource (details);
    juce::String previous;

    // The identities are gathered before the old places go. Comparing them with the new ones
    // limits repaints to moves that change the offer.
    for (auto& action : dropActions)
        previous << action->getIdentity() << ".";

    clearDropActions();
    // The details are kept so that the same drag can be evaluated again without a mouse event,
    // after scrolling or after a rebuild of the rows.
    dragDescriptionValue = details.description;
    dragSourceComponent = details.sourceComponent.get();
    dragPosition = details.localPosition;

    if (description != nullptr)
        dropActions = computeDropActions (x, y, description->getObjects(), description->getModifierFlags());

    juce::String current;

    for (auto& action : dropActions)
        current << action->getIdentity() << ".";

    if (current != previous)
        repaint();
}

TableDropActionList TableWidget::computeDropActions (int x, int y, zek::ObjectSelection& objects, int flags)
{
    TableDropActionList result;
    auto* table = getTypedTarget();

    if (table == nullptr)
        return result;

    table->updateAccessibleRows();
    const int n = table->getNumAccessibleRows();

    struct Candidate
    {
        int position;
        TableDropActionList actions;
    };

    std::vector<Candidate> candidates;

    // For n rows there are n + 1 gaps, so the loop runs one step further than the rows. Each step
    // looks at the gap above row i and then at the inside of row i.
    for (int i = 0; i <= n; ++i)
    {
        auto* upper = i > 0 ? table->getAccessibleRow (i - 1) : nullptr;
        auto* lower = i < n ? table->getAccessibleRow (i) : nullptr;
        auto between = collectBetweenDropActions (*table, upper, lower, objects, flags, this);

        if (! between.empty())
        {
            // The position of a gap is the bottom of the row above it. The first gap has no such
            // row and uses the top of the first widget, which in an empty table is the spacer.
            const int position = i > 0 ? getRowWidgetRectangle (i - 1).getBottom() : getRowWidgetRectangle (0).getY();
            candidates.push_back ({ position, std::move (between) });
        }

        if (lower != nullptr)
        {
            TableDropActionList inside;
            collectInsideDropActions (*table, *lower, objects, flags, this, inside);

            if (! inside.empty())
            {
                const auto area = getRowWidgetRectangle (i);
                candidates.push_back ({ area.getY() + area.getHeight() / 2, std::move (inside) });
            }
        }
    }

    // If no gap and no row takes the objects, the root row is asked, so a drop on an empty table
    // can still land in the table's own object.
    if (candidates.empty())
    {
        if (auto* root = table->getRootRow())
            collectInsideDropActions (*table, *root, objects, flags, this, result);

        return result;
    }

    auto* viewport = getViewportLayout();
    // The row rectangles are in this widget's coordinates, so the scrolled distance added by
    // updateDropActions is taken off again for y. For x it stays, since the main column is
    // measured in the content.
    const int d = y - (viewport != nullptr ? viewport->viewPosition.y.getValue() : 0);
    size_t chosen = 0;
    int smallest = -1;

    for (size_t i = 0; i < candidates.size(); ++i)
    {
        // With a first row from 25 to 47 the candidates lie at 25 for the gap above, 36 for the
        // inside and 47 for the gap below. A pointer at 30 is 5, 6 and 17 away, so the gap above
        // wins. On a tie the earlier candidate stays.
        const int e = std::abs (candidates[i].position - d);

        if (candidates[i].actions.front()->getMaximumDistance() < e)
            continue;

        if (smallest < 0 || e < smallest)
        {
            smallest = e;
            chosen = i;
        }
    }

    result = std::move (candidates[chosen].actions);
    candidates.clear();

    if (result.size() > 1 && result.front()->isBetween())
    {
        int mx = 0, mw = 0;
        getMainColumnRange (mx, mw);
        const int k = (int) result.size();
        // The main column is divided evenly among the places of a gap, so moving sideways picks
        // the depth. With 3 places in a column of 300, x at 150 gives 150 * 3 / 300 = 1, the
        // second place. Points beside the column take the first or the last one.
        const int index = mw != 0 ? juce::jlimit (0, k - 1, (x - mx) * k / mw) : 0;
        auto kept = std::move (result[(size_t) index]);
        result.clear();
        result.push_back (std::move (kept));
    }

    return result;
}

void TableWidget::paintDropMarker (juce::Graphics& g)
{
    // The first place stands for all: when several are offered, they are the insides of one row
    // and its hidden children. The caller makes sure that the list is not empty.
    auto& action = *dropActions.front();
    const auto colour = getLookAndFeel().findColour (juce::TreeView::dragAndDropIndicatorColourId);
    auto* row = &action.getRow();

    // A hidden row has no rectangle, so its nearest visible parent is marked in its place.
    if (! row->isRowVisible())
        row = row->getVisibleParentRow();

    bool above = false;
    auto* markerRow = action.getMarkerRow (above);

    if (row != nullptr)
    {
        const auto area = getRowRectangle (*row).toFloat();
        g.setColour (colour.withMultipliedAlpha (0.5f));
        g.fillRoundedRectangle (area, 4.0f);

        // No marker row means a drop inside: the row is filled and outlined, and no line is drawn.
        if (markerRow == nullptr)
        {
            g.setColour (colour);
            g.drawRoundedRectangle (area, 4.0f, 1.0f);
            return;
        }
    }
    else
    {
        g.setColour (colour);
        // Without a row to mark, the frame goes around the whole widget, and for a drop inside it
        // is filled lightly as well.
        g.drawRect (getLocalBounds(), 2);

        if (markerRow == nullptr)
        {
            g.setColour (colour.withMultipliedAlpha (0.2f));
            g.fillRect (getLocalBounds());
            return;
        }
    }

    const auto markerArea = getRowRectangle (*markerRow);
    // A drop between rows is shown as a line over the full width, at the marker row's upper or
    // lower edge.
    const float y = (float) (above ? markerArea.getY() : markerArea.getBottom());
    g.setColour (colour);
    g.drawLine (0.0f, y, (float) getWidth(), y, 2.0f);
}

//==============================================================================
TableWidgetClass::TableWidgetClass()
    : CppClassOf ({ "ValueWidget(Table)", false, {},
                    { ZEK_VARIABLE (TableWidget, widget, "ToolsAndContentLayout", false),
                      ZEK_VARIABLE (TableWidget, acceptsDragSource, "Boolean", false),
                      ZEK_VARIABLE (TableWidget, displayGroupsByTarget, "Boolean", false),
                      ZEK_VARIABLE (TableWidget, displayStripedBackground, "Boolean", false),
                      ZEK_VARIABLE (TableWidget, selectionEnabled, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TableWidget, multipleSelectionEnabled, "Boolean", false),
                      ZEK_VARIABLE (TableWidget, drawLinkToParent, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TableWidget, showHeader, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (TableWidget, headerHeight, "PositiveInteger", false, { { "default", "25" } }),
                      ZEK_VARIABLE (TableWidget, margin, "PositiveInteger", false),
                      ZEK_VARIABLE (TableWidget, state, "TableWidgetState", false) } })
{
}

//==============================================================================
VectorLayout* MultiColumnTableWidget::createRowsLayout (bool& showVerticalScrollBar, bool& showHorizontalScrollBar)
{
    auto* columns = new MultiColumnListLayout();
    columns->margin.setValue (margin.getValue(), zek::Notify::no);

    if (auto* table = getTypedTarget())
        columns->columnSize.setValue (margin.getValue() + table->header.getTotalWidth(), zek::Notify::no);

    // The rows continue in a further column instead of running down, so the view scrolls sideways
    // only.
    showVerticalScrollBar = false;
    showHorizontalScrollBar = true;
    return columns;
}

void MultiColumnTableWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* table = getTypedTarget();

    if (table != nullptr && isInitialized() && changedObject.isDescendantOf (*table, false))
        if (auto* columns = dynamic_cast<MultiColumnListLayout*> (getRowsLayout()))
        {
            // Any change within the table sets the column size again, since the header's width may
            // have changed with it. This is done before the base handler, which leaves the width
            // limits of this kind of layout alone.
            columns->columnSize.setValue (columns->margin.getValue() + table->header.getTotalWidth());
            columns->layoutOptions.stretchInParentHorizontal.setValue (true);
        }

    TableWidget::objectChanged (viewed, changedObject);
}

} // namespace flox
