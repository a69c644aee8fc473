#include "Flox/Editor/VariablesEditor.h"

#include "Flox/Layout/LabeledDefaultValueWidget.h"

#include <algorithm>

namespace flox
{

VariablesEditor::VariablesEditor() = default;

VariablesEditor::~VariablesEditor()
{
    removeRows();
}

void VariablesEditor::initializeContent()
{
    ObjectValueWidget::initializeContent();
    buildRows();
}

void VariablesEditor::deinitializeContent()
{
    removeRows();
    ObjectValueWidget::deinitializeContent();
}

void VariablesEditor::targetChanged()
{
    ObjectValueWidget::targetChanged();

    if (! isInitialized())
        return;

    auto* target = getTarget();
    const int count = target != nullptr ? target->getNumVariables() : 0;

    if (target != rowsTarget || count != rowsVariableCount)
        buildRows();
}

void VariablesEditor::buildRows()
{
    removeRows();

    auto* target = getTarget();
    rowsTarget = target;
    rowsVariableCount = target != nullptr ? target->getNumVariables() : 0;

    for (int i = 0; i < rowsVariableCount; ++i)
    {
        auto* variable = target->getVariable (i);

        if (variable == nullptr)
            continue;

        auto* row = new LabeledDefaultValueWidget (variable, {}, labelWidthPixels);
        rows.push_back (row);
        addChildWidget (*row);
    }

    resized();
}

void VariablesEditor::removeRows()
{
    // Taken out first: destroying a row may come back here through the component tree.
    auto old = std::move (rows);
    rows.clear();

    for (auto* row : old)
        row->destroy();

    rowsTarget = nullptr;
    rowsVariableCount = 0;
}

int VariablesEditor::getRowHeight (LabeledDefaultValueWidget& row)
{
    int width = 0, height = 0;
    row.computeDefaultSize (width, height);
    return std::max (height, (int) minimumRowHeight);
}

void VariablesEditor::computeDefaultSize (int& width, int& height)
{
    width = labelWidthPixels;
    height = 0;

    for (auto* row : rows)
    {
        int rowWidth = 0, rowHeight = 0;
        row->computeDefaultSize (rowWidth, rowHeight);
        width = std::max (width, rowWidth);
        height += std::max (rowHeight, (int) minimumRowHeight);
    }

    height = std::max (height, (int) minimumRowHeight);
}

void VariablesEditor::resized()
{
    int y = 0;

    for (auto* row : rows)
    {
        const int rowHeight = getRowHeight (*row);
        row->getComponent()->setBounds (0, y, getWidth(), rowHeight);
        y += rowHeight;
    }
}

VariablesEditorClass::VariablesEditorClass()
    : CppClassOf ({ "ObjectValueWidget", false })
{
}

} // namespace flox
