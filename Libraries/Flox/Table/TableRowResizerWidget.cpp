/*
 * Turns vertical drags on a small grip into height changes of the row widget around it. The row
 * widget is looked up again for each event instead of being stored, so the grip does nothing while
 * it has no such ancestor. A press records the starting height, drags apply the total distance to
 * it, and a release or double click makes the table widget save its state, from which later
 * rebuilds take the row heights.
 */
#include "Flox/Table/TableRowResizerWidget.h"

#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/UniformWidgetBackground.h"

namespace flox
{

TableRowResizerWidget::TableRowResizerWidget()
    : Button (new ImageButtonStyle ("resizer-2.png", "Backgrounds/resizer-3.png")),
      previousRowHeight (ObjectTableRow::defaultRowHeight)
{
    if (auto* buttonStyle = style.get())
        buttonStyle->customTooltip.setValue ("Drag to resize", zek::Notify::no);
}

TableRowResizerWidget::~TableRowResizerWidget() = default;

TableRowWidget* TableRowResizerWidget::findRowWidget() const
{
    auto* owner = getParent();

    // The parent, then up to five owners above it.
    for (int level = 0; owner != nullptr && level <= 5; ++level, owner = owner->getParent())
        if (auto* rowWidget = dynamic_cast<TableRowWidget*> (owner))
            return rowWidget;

    return nullptr;
}

void TableRowResizerWidget::initializeContent()
{
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::TopEdgeResizeCursor);
    // Zero size is the rest state. The real size and margins are set below if a row widget is
    // found among the ancestors.
    layoutOptions.setFixedWidth (0);
    layoutOptions.setFixedHeight (0);

    if (findRowWidget() != nullptr)
    {
        background.set (new UniformWidgetBackground (juce::Colour (0xffd3d3d3).withAlpha (0.1f)), true);
        layoutOptions.marginsUnit.setValue (UICoordinatesUnit::pixels, zek::Notify::no);
        layoutOptions.marginsLink.setValue (zek::FrameSidesLink::leftRightAndTopBottom, zek::Notify::no);
        layoutOptions.topMargin.setValue (gripMargin);
        layoutOptions.bottomMargin.setValue (gripMargin);
        layoutOptions.setFixedWidth (gripSize);
        layoutOptions.setFixedHeight (gripSize);
    }

    Button::initializeContent();
}

void TableRowResizerWidget::mouseDown (const juce::MouseEvent& event)
{
    Button::mouseDown (event);

    if (event.mods.isRightButtonDown())
        return;

    // The height is kept from the press because the drag distance counts from the press, not from
    // the previous drag event.
    if (auto* rowWidget = findRowWidget())
        startRowHeight = rowWidget->rowHeight.getValue();
}

void TableRowResizerWidget::mouseDrag (const juce::MouseEvent& event)
{
    Button::mouseDrag (event);

    if (event.mods.isRightButtonDown())
        return;

    if (auto* rowWidget = findRowWidget())
    {
        // From a start of 40, a drag of 15 down gives 55, while 30 up gives 10, which is raised to
        // 22.
        const int height = juce::jmax ((int) ObjectTableRow::defaultRowHeight, startRowHeight + event.getDistanceFromDragStartY());

        if (rowWidget->rowHeight.getValue() != height)
            rowWidget->rowHeight.setValue (height);
    }
}

void TableRowResizerWidget::mouseUp (const juce::MouseEvent& event)
{
    Button::mouseUp (event);
    saveTableState();
}

void TableRowResizerWidget::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* rowWidget = findRowWidget())
    {
        // Starting at 60 with 22 remembered, the first double click gives 22 and remembers 60, and
        // the second gives 60 again.
        const int current = rowWidget->rowHeight.getValue();
        rowWidget->rowHeight.setValue (previousRowHeight);
        previousRowHeight = current;
    }

    saveTableState();
}

void TableRowResizerWidget::saveTableState()
{
    if (auto* rowWidget = findRowWidget())
        if (auto* tableWidget = rowWidget->findTableWidget())
            tableWidget->saveState();
}

//==============================================================================
TableRowResizerWidgetClass::TableRowResizerWidgetClass()
    : CppClassOf ({ "Widget", false })
{
}

} // namespace flox
