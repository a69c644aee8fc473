/*
 * Builds a JUCE table header from the target's columns and keeps the two in step in both
 * directions. Model changes arrive through targetChanged and objectChanged, which set single
 * values or rebuild the JUCE columns; user changes arrive through the listener callbacks, which
 * write order, visibility and widths into the model. updatingColumns is set while either side is
 * being written, so that the resulting change is not applied back to its source. JUCE ids and
 * columnNames must stay aligned: the column with id k has its model name at entry k - 1, and the
 * callbacks find the model column by that name.
 */
#include "Flox/Table/TableHeaderWidget.h"

#include <cmath>

namespace flox
{

namespace
{
    /** The model column of that name in header, or null. */
    TableColumn* findHeaderWidgetColumn (TableHeader& header, const juce::String& name)
    {
        return header.findColumn (name);
    }

    /** The column whose variable changed, when changedObject is one of a column's variables. */
    TableColumn* columnOfChangedVariable (TableHeader& header, zek::Object& changedObject)
    {
        // The parent is only a candidate: a changed object may have no parent, or belong to a
        // column that is not in this header's list, and both give null.
        auto* column = dynamic_cast<TableColumn*> (changedObject.getParent());
        return column != nullptr && header.columns.contains (column) ? column : nullptr;
    }
}

TableHeaderWidget::TableHeaderWidget() = default;

TableHeaderWidget::TableHeaderWidget (TableHeader* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

TableHeaderWidget::~TableHeaderWidget()
{
    // The listener is taken off here because a base destructor can no longer reach this class's
    // destroyComponent through a virtual call, and the header must not keep a pointer to a
    // destroyed listener.
    if (auto* header = getHeaderComponent())
        header->removeListener (this);
}

//==============================================================================
juce::TableHeaderComponent* TableHeaderWidget::createComponent()
{
    auto* model = getTypedTarget();

    if (model == nullptr)
        return nullptr;

    auto* header = new juce::TableHeaderComponent();
    // The scoped setter restores the previous value instead of clearing the flag, so guarded
    // sections can nest, as when applyModelToJuceColumns calls rebuildJuceColumns.
    const juce::ScopedValueSetter<bool> updating (updatingColumns, true);

    header->setStretchToFitActive (model->stretchToFit.getValue());
    header->setPopupMenuActive (model->popupMenuActive.getValue());
    rebuildJuceColumns (*header, *model);
    // JUCE delivers column notifications asynchronously, so the one caused by the building above
    // can still arrive after this registration; tableColumnsChanged recognises it by comparing
    // both sides.
    header->addListener (this);
    return header;
}

void TableHeaderWidget::destroyComponent (juce::TableHeaderComponent* header)
{
    header->removeListener (this);
    delete header;
}

void TableHeaderWidget::initializeContent()
{
    JuceBasedValueWidget::initializeContent();
    // Placed after the base call, so that the shortened bounds are the last ones set here.
    placeHeaderComponent();
}

void TableHeaderWidget::deinitializeContent()
{
    JuceBasedValueWidget::deinitializeContent();
    // The names describe the JUCE columns by id and mean nothing once that header is gone.
    columnNames.clear();
}

void TableHeaderWidget::resized()
{
    JuceBasedValueWidget::resized();
    placeHeaderComponent();
}

void TableHeaderWidget::placeHeaderComponent()
{
    // The gap is limited to the widget's height so that the header's height never goes below zero:
    // a height of 25 gives 21, a height of 3 gives 0.
    if (auto* header = getHeaderComponent())
        header->setBounds (getLocalBounds().withTrimmedBottom (juce::jmin (bottomGap, getHeight())));
}

//==============================================================================
void TableHeaderWidget::targetChanged()
{
    auto* header = getHeaderComponent();
    auto* model = getTypedTarget();

    if (header != nullptr && model != nullptr && ! updatingColumns)
        applyModelToJuceColumns (*header, *model);
}

void TableHeaderWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* model = getTypedTarget();
    auto* header = getHeaderComponent();

    // Only changes of the current target with a live JUCE header are handled here; anything else
    // is left to the base class.
    if (model == nullptr || header == nullptr || &viewed != model)
    {
        JuceBasedValueWidget::objectChanged (viewed, changedObject);
        return;
    }

    if (&changedObject == &model->stretchToFit)
    {
        header->setStretchToFitActive (model->stretchToFit.getValue());
    }
    else if (&changedObject == &model->popupMenuActive)
    {
        header->setPopupMenuActive (model->popupMenuActive.getValue());
    }
    else if (&changedObject == &model->columns)
    {
        // When the flag is set, the list change comes from tableColumnsChanged, and the JUCE
        // header already has that order. Rebuilding it then would discard the columns the user is
        // working with.
        if (! updatingColumns)
        {
            const juce::ScopedValueSetter<bool> updating (updatingColumns, true);
            rebuildJuceColumns (*header, *model);
        }
    }
    else if (columnOfChangedVariable (*model, changedObject) != nullptr)
    {
        // A width or visibility set elsewhere (a restored table state) shows in the header too.
        if (! updatingColumns)
            applyModelToJuceColumns (*header, *model);
    }
    else
    {
        JuceBasedValueWidget::objectChanged (viewed, changedObject);
    }
}

//==============================================================================
int TableHeaderWidget::getCaptionWidth (const juce::String& caption, int headerHeight)
{
    // As the look-and-feel draws a column's title: a bold font of half the header's height, 4
    // pixels in from each side; one more pixel each side so that rounding never cuts a letter.
    const juce::Font font ((float) (headerHeight - bottomGap) * 0.5f, juce::Font::bold);
    // At the default height of 25 the font is (25 - 4) * 0.5 = 10.5 pixels high; a caption
    // measuring 50.3 then needs 51 + 8 + 2 = 61 pixels.
    return (int) std::ceil (font.getStringWidthFloat (caption)) + 2 * 4 + 2;
}

void TableHeaderWidget::addJuceColumn (juce::TableHeaderComponent& header, TableColumn& column)
{
    const bool resizable = column.resizable.getValue();
    const int width = column.width.getValue();

    // Set for each column, so that a hidden one can be shown again from the header's menu.
    int flags = juce::TableHeaderComponent::appearsOnColumnMenu;

    if (resizable)
        flags |= juce::TableHeaderComponent::resizable;

    if (column.sortable.getValue())
        flags |= juce::TableHeaderComponent::sortable;

    if (column.visible.getValue())
        flags |= juce::TableHeaderComponent::visible;

    // Never draggable: the columns keep the model's order.
    columnNames.add (column.name.getValue());
    // The count includes hidden columns and is taken before adding, so ids run 1, 2, 3 in step
    // with the name appended just above. A maximum of -1 means no limit, and the last -1 puts the
    // column at the end.
    header.addColumn (column.getCaption(), header.getNumColumns (false) + 1, width,
                      resizable ? minimumResizableWidth : width, resizable ? -1 : width, flags, -1);
}

void TableHeaderWidget::rebuildJuceColumns (juce::TableHeaderComponent& header, TableHeader& model)
{
    // Columns and names are emptied together, because the next id is derived from the column count
    // and has to match the next entry in columnNames.
    header.removeAllColumns();
    columnNames.clearQuick();

    for (int i = 0; i < model.getNumColumns(); ++i)
        if (auto* column = model.getColumn (i))
            addJuceColumn (header, *column);
}

void TableHeaderWidget::applyModelToJuceColumns (juce::TableHeaderComponent& header, TableHeader& model)
{
    const juce::ScopedValueSetter<bool> updating (updatingColumns, true);
    bool sameColumns = header.getNumColumns (false) == model.getNumColumns();

    for (int i = 0; sameColumns && i < model.getNumColumns(); ++i)
    {
        auto* column = model.getColumn (i);
        const int id = header.getColumnIdOfIndex (i, false);

        // A fixed column with a new width counts as different because its JUCE limits both equal
        // the old width: going from 80 to 120, setColumnWidth would clamp to 80, so only a rebuild
        // with new limits works. Captions are compared as well, so a changed caption also leads to
        // a rebuild.
        sameColumns = column != nullptr && id == i + 1 && columnNames[i] == column->name.getValue()
                       && header.getColumnName (id) == column->getCaption()
                       && (column->resizable.getValue() || header.getColumnWidth (id) == column->width.getValue());
    }

    if (! sameColumns)
    {
        rebuildJuceColumns (header, model);
        return;
    }

    for (int i = 0; i < model.getNumColumns(); ++i)
    {
        auto* column = model.getColumn (i);
        // The comparison above has established that the column at index i has id i + 1.
        const int id = i + 1;

        if (header.isColumnVisible (id) != column->visible.getValue())
            header.setColumnVisible (id, column->visible.getValue());

        // Values are set only where they differ, which avoids needless repaints and notifications
        // from JUCE.
        if (header.getColumnWidth (id) != column->width.getValue())
            header.setColumnWidth (id, column->width.getValue());
    }
}

bool TableHeaderWidget::juceColumnsMatchModel (juce::TableHeaderComponent& header, TableHeader& model) const
{
    if (header.getNumColumns (false) != model.getNumColumns())
        return false;

    for (int i = 0; i < model.getNumColumns(); ++i)
    {
        auto* column = model.getColumn (i);
        // JUCE returns id 0 for an index without a column, which the test below rejects before the
        // id is used to index the names. Widths are left out of this comparison, as
        // tableColumnsResized handles them.
        const int id = header.getColumnIdOfIndex (i, false);

        if (column == nullptr || id < 1 || columnNames[id - 1] != column->name.getValue()
             || header.isColumnVisible (id) != column->visible.getValue())
            return false;
    }

    return true;
}

//==============================================================================
void TableHeaderWidget::tableColumnsChanged (juce::TableHeaderComponent* header)
{
    auto* model = getTypedTarget();

    // The callback comes from the message loop, so by now the target may be gone or the header
    // replaced; only the current pair is synchronised.
    if (updatingColumns || header == nullptr || header != getHeaderComponent() || model == nullptr)
        return;

    // The notification of the widget's own rebuild comes later, from the message loop.
    if (juceColumnsMatchModel (*header, *model))
        return;

    const juce::ScopedValueSetter<bool> updating (updatingColumns, true);
    std::vector<zek::Object*> ordered;

    for (int i = 0; i < header->getNumColumns (false); ++i)
    {
        // The index follows the JUCE order while the id stays with the column. If the JUCE order
        // were ids 2, 1, the names would be read from entries 1 and 0.
        const int id = header->getColumnIdOfIndex (i, false);

        if (auto* column = findHeaderWidgetColumn (*model, columnNames[id - 1]);
            column != nullptr && std::find (ordered.begin(), ordered.end(), column) == ordered.end())
        {
            // Visibility is written silently, so that observers hear one change of the list, sent
            // by changed() at the end, when order and visibility are both complete.
            column->visible.setValue (header->isColumnVisible (id), zek::Notify::no);
            ordered.push_back (column);
        }
    }

    // A model column the JUCE header does not show is kept, after the others.
    for (int i = 0; i < model->getNumColumns(); ++i)
        if (auto* column = model->getColumn (i); std::find (ordered.begin(), ordered.end(), column) == ordered.end())
            ordered.push_back (column);

    model->columns.setElements (ordered, false);
    model->columns.changed();
}

void TableHeaderWidget::tableColumnsResized (juce::TableHeaderComponent* header)
{
    auto* model = getTypedTarget();

    if (header == nullptr || header != getHeaderComponent() || model == nullptr)
        return;

    // Without the flag, the first width written below could make objectChanged apply the model to
    // the JUCE header, resetting the columns not yet read to their old widths.
    const juce::ScopedValueSetter<bool> updating (updatingColumns, true);

    for (int i = 0; i < header->getNumColumns (false); ++i)
    {
        const int id = header->getColumnIdOfIndex (i, false);

        // Unchanged widths are not written, so a notification that merely repeats the model's
        // widths causes no model change.
        if (auto* column = findHeaderWidgetColumn (*model, columnNames[id - 1]))
            if (const int width = header->getColumnWidth (id); width != column->width.getValue())
                column->width.setValue (width);
    }
}

//==============================================================================
TableHeaderWidgetClass::TableHeaderWidgetClass()
    : CppClassOf ({ "ValueWidget(TableHeader)", false })
{
}

} // namespace flox
