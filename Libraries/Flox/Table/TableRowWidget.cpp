#include "Flox/Table/TableRowWidget.h"

#include "Flox/Core/EnclosingValueWidget.h"
#include "Flox/Table/TableHeader.h"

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
    rowHeight.setParent (this);
    header.setParent (this);
    layoutOptions.stretchInParentHorizontal.setValue (true, zek::Notify::no);
}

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

void TableRowWidget::computeDefaultSize (int& width, int& height)
{
    auto* tableHeader = dynamic_cast<TableHeader*> (header.get());
    width = tableHeader != nullptr ? tableHeader->getTotalWidth() : 400;
    height = (int) rowHeight.getValue();
}

void TableRowWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &rowHeight)
    {
        defaultSizeChanged();
        return;
    }

    ValueWidget<ObjectTableRow>::variableChanged (variable, changedObject);
}

} // namespace flox
