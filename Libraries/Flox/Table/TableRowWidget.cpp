/*
 * Shows one table row as a widget: it sizes itself from the header and rowHeight, paints
 * selection, colour label and indentation guides, and hands dropped files to the row. Geometry
 * comes from two places: column positions from the header and its table, the indentation step from
 * the enclosing table widget, with fallbacks when either is absent. Changes travel upwards: a new
 * rowHeight triggers a relayout of the table widget, while changes of the row's selection or
 * background opacity just repaint.
 */
#include "Flox/Table/TableRowWidget.h"

#include "Flox/Core/EnclosingValueWidget.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableHeader.h"
#include "Flox/Table/TableWidget.h"

#include <cmath>

namespace flox
{

TableRowWidget::TableRowWidget()
{
    setOwnedMembersParent();
}

TableRowWidget::TableRowWidget (ObjectTableRow* row)
    : ValueWidget<ObjectTableRow> (row)
{
    setOwnedMembersParent();
}

void TableRowWidget::setOwnedMembersParent()
{
    // With this widget as parent of the variables, their changes reach variableChanged, where
    // rowHeight is told apart by address.
    for (auto* member : std::initializer_list<zek::Object*> { &rowHeight, &ignoreIndentation, &expandButtonAtRight,
                                                              &header, &droppedFiles })
        member->setParent (this);

    layoutOptions.stretchInParentHorizontal.setValue (true, zek::Notify::no);
}

//==============================================================================
ObjectMenu* TableRowWidget::createRowMenu()
{
    if (auto* row = getTypedTarget())
        return row->createMenu();

    return nullptr;
}

ObjectMenu* TableRowWidget::createEnclosingRowMenu (juce::Component& component)
{
    if (auto* rowWidget = findEnclosingWidgetOfType<TableRowWidget> (&component))
        return rowWidget->createRowMenu();

    return nullptr;
}

TableHeader* TableRowWidget::getHeader()
{
    return dynamic_cast<TableHeader*> (header.get());
}

Table* TableRowWidget::findTable()
{
    // The header's parent is tried first, so the table is found even when the widget has no row.
    // The row's own table is the second choice.
    if (auto* tableHeader = getHeader())
        if (auto* table = dynamic_cast<Table*> (tableHeader->getParent()))
            return table;

    auto* row = getTypedTarget();
    return row != nullptr ? row->getTable() : nullptr;
}

TableWidget* TableRowWidget::findTableWidget() const
{
    for (auto* ancestor = findParentWidget(); ancestor != nullptr; ancestor = ancestor->findParentWidget())
        if (auto* tableWidget = dynamic_cast<TableWidget*> (ancestor))
            return tableWidget;

    return nullptr;
}

int TableRowWidget::getIndentationStep (int fallback) const
{
    auto* tableWidget = findTableWidget();
    return tableWidget != nullptr ? tableWidget->indentationStep : fallback;
}

void TableRowWidget::grabRowFocus()
{
    grabKeyboardFocus();
}

//==============================================================================
void TableRowWidget::computeDefaultSize (int& width, int& height)
{
    auto* tableHeader = getHeader();
    width = tableHeader != nullptr ? tableHeader->getTotalWidth() : 400;
    height = (int) rowHeight.getValue();
}

void TableRowWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    if (auto* row = getTypedTarget())
        paintRow (g, row->isSelected(), (float) row->backgroundOpacity.getValue(), row->colorLabel.getColour());
}

juce::Colour TableRowWidget::getSelectionColour()
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    return lookAndFeel != nullptr ? lookAndFeel->findColour (FloxLookAndFeel::selectionColourId) : juce::Colours::black;
}

void TableRowWidget::paintRow (juce::Graphics& g, bool selected, float backgroundOpacity, juce::Colour colourLabel)
{
    const int w = getWidth(), h = getHeight();

    if (selected)
    {
        const auto selection = getSelectionColour();
        g.setColour (selection.withAlpha (selectionAlpha));
        g.fillRect (0, 0, w, h);

        g.setColour (selection.brighter (0.2f).withAlpha (selectionOutlineAlpha));

        // The bar at the right reuses the brighter outline colour set above, so the colour must be
        // set before this test.
        if (backgroundOpacity > 0.0f)
            g.fillRect (w - 4, 0, 4, h);

        g.drawRect (0, 0, w, h, 1);
    }

    paintColourLabel (g, colourLabel);

    if (auto* row = getTypedTarget(); row != nullptr && row->getIndentation() >= 1)
        paintIndentationGuides (g, *row);
}

void TableRowWidget::paintColourLabel (juce::Graphics& g, juce::Colour colourLabel)
{
    // Opaque black is the colour label's rest: no label.
    if (colourLabel.getARGB() == 0xff000000)
        return;

    // Without a header, a table or a column with the main name there is no range to fill, so no
    // label is painted.
    int x = 0, width = 0;

    if (! getMainColumnRange (x, width))
        return;

    auto* row = getTypedTarget();
    // The label starts after the indentation. With the column at x 0, 200 wide, a step of 22 and
    // indentation 2, gap is 44 and the area runs from 44 to 198, leaving 2 pixels free at the
    // right, top and bottom.
    const int gap = getIndentationStep (0) * (row != nullptr ? row->getIndentation() : 0);
    const auto area = juce::Rectangle<int> (x + gap, 2, width - 2 - gap, getHeight() - 4).toFloat();

    if (area.isEmpty())
        return;

    g.setColour (colourLabel.withAlpha (colourLabelFillAlpha));
    g.fillRect (area);
    g.setColour (colourLabel.withAlpha (colourLabelOutlineAlpha).withMultipliedBrightness (1.4f));
    g.drawRect (area, 0.5f);
}

void TableRowWidget::paintIndentationGuides (juce::Graphics& g, ObjectTableRow& row)
{
    auto* table = findTable();

    if (table == nullptr)
        return;

    // The neighbours are found by index, so the list of shown rows has to be current before the
    // index is asked for. A row that is not in the list gets index -1 and is painted as if it had
    // no neighbours.
    table->updateAccessibleRows();
    const int index = table->getAccessibleRowIndex (&row);
    auto* rowAbove = index > 0 ? table->getAccessibleRow (index - 1) : nullptr;
    auto* rowBelow = index >= 0 ? table->getAccessibleRow (index + 1) : nullptr;

    const int levels = row.getIndentation();
    const int step = getIndentationStep (22);
    const int h = getHeight();
    const int mainX = table->getMainColumnX();
    const auto white = juce::Colour (0xffffffff);
    const auto clearWhite = juce::Colour (0x00ffffff);

    // Levels go in pairs: one band lies between two lines and covers one step, then one step stays
    // free. With mainX 0 and a step of 22, level 1 has its lines at 30 and 52, and level 3 at 74
    // and 96. A row of indentation 2 gets the first pair alone.
    for (int level = 1, offset = step; level <= levels; level += 2, offset += 2 * step)
    {
        const int x = (int) std::floor (mainX + offset + 8 + 0.5);
        const bool above = rowAbove != nullptr && rowAbove->getIndentation() >= level;
        const bool below = rowBelow != nullptr && rowBelow->getIndentation() >= level;

        // A band that goes on in both neighbours is even. If it goes on in just one of them it
        // fades out towards the other, so a run of indented rows has soft ends. With neither, the
        // band is left out below and the two lines remain.
        if (above == below)
            g.setColour (white.withAlpha (guideBandAlpha));
        else if (above)
            g.setGradientFill (juce::ColourGradient::vertical (white.withAlpha (guideBandAlpha), 0.0f, clearWhite, (float) h));
        else
            g.setGradientFill (juce::ColourGradient::vertical (clearWhite, 0.0f, white.withAlpha (guideBandAlpha), (float) h));

        if (above || below)
            g.fillRect (x, 0, step, h);

        g.setColour (white.withAlpha (guideLineAlpha));
        g.drawVerticalLine (x, 0.0f, (float) h);
        g.drawVerticalLine (x + step, 0.0f, (float) h);
    }
}

bool TableRowWidget::getMainColumnRange (int& x, int& width)
{
    x = width = 0;
    auto* tableHeader = getHeader();
    auto* table = findTable();

    if (tableHeader == nullptr || table == nullptr)
        return false;

    const auto mainName = table->getMainColumnName();

    for (int i = 0; i < tableHeader->getNumColumns(); ++i)
    {
        auto* column = tableHeader->getColumn (i);

        if (column == nullptr)
            continue;

        // Widths of visible columns before the match add up to x. With a visible column of 100, a
        // hidden one of 50 and then the main column of 200, x is 100 and width 200.
        if (column->name.getValue() == mainName)
        {
            width = (int) column->width.getValue();
            return true;
        }

        if (column->visible.getValue())
            x += (int) column->width.getValue();
    }

    // The loop has moved x past the columns, so it is reset to keep the result at 0, 0 when no
    // column matches.
    x = 0;
    return false;
}

//==============================================================================
void TableRowWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* row = getTypedTarget(); row != nullptr && &viewed == row
                                       && (&changedObject == &row->selected || &changedObject == &row->backgroundOpacity))
        repaint();

    ValueWidget<ObjectTableRow>::objectChanged (viewed, changedObject);
}

void TableRowWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &rowHeight)
    {
        // The default size depends on rowHeight through computeDefaultSize. The table widget is
        // asked for a relayout as well, because the rows below this one have to move.
        defaultSizeChanged();

        if (auto* tableWidget = findTableWidget())
            tableWidget->relayoutTrigger.trig();

        return;
    }

    ValueWidget<ObjectTableRow>::variableChanged (variable, changedObject);
}

//==============================================================================
void TableRowWidget::takeDroppedFiles (const juce::StringArray& files, zek::ObjectSelection& selection)
{
    // Each call starts a new list, so the list holds the files of the latest call and does not
    // grow while a drag hovers.
    droppedFiles.clear (true);

    for (auto& name : files)
    {
        auto* file = new zek::NativeFile (juce::File (name));
        droppedFiles.append (file, true);
        // The selection refers to the same object that droppedFiles owns. It must not be used
        // after the next call, which clears that list.
        selection.add (file, false);
    }
}

bool TableRowWidget::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The file objects are made for the question too, since the row judges objects and not path
    // names. filesDropped then builds its own set from the names it is given.
    zek::ObjectSelection selection;
    takeDroppedFiles (files, selection);
    auto* row = getTypedTarget();
    return row != nullptr && row->canDropInside (selection, 0, this);
}

void TableRowWidget::filesDropped (const juce::StringArray& files, int, int)
{
    zek::ObjectSelection selection;
    takeDroppedFiles (files, selection);

    if (auto* row = getTypedTarget())
        row->dropInside (selection, 0, this);

    repaint();
}

//==============================================================================
TableRowWidgetClass::TableRowWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectTableRow)", true, {},
                    { ZEK_VARIABLE (TableRowWidget, rowHeight, "PositiveInteger", false, { { "default", "22" } }),
                      ZEK_VARIABLE (TableRowWidget, ignoreIndentation, "Boolean", false),
                      ZEK_VARIABLE (TableRowWidget, expandButtonAtRight, "Boolean", false) } })
{
}

} // namespace flox
