#include "Flox/Table/TableRowWidget.h"

#include "Flox/Core/EnclosingValueWidget.h"

namespace flox
{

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

} // namespace flox
