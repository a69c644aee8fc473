#pragma once

#include "Flox/Core/ObjectValueWidget.h"

#include <vector>

namespace flox
{

class LabeledDefaultValueWidget;

//==============================================================================
/**
    The editor that lists all variables of its target, one row per variable: the variable's default
    value widget with the variable's name as its label, rows stacked from the top in the variables'
    order. A target without variables (or no target) shows no row. The rows are made when the widget
    is initialized and made again when it points at another target.

    Message thread only.
*/
class VariablesEditor : public ObjectValueWidget
{
public:
    /** The width of the labels, and the height of a row whose widget asks for less. */
    static constexpr int labelWidthPixels = 120, minimumRowHeight = 20;

    VariablesEditor();
    ~VariablesEditor() override;

    /** The rows, in the variables' order. */
    const std::vector<LabeledDefaultValueWidget*>& getRows() const noexcept     { return rows; }

    void initializeContent() override;
    void deinitializeContent() override;
    /** Builds the rows again when the target is another object or its number of variables changed. */
    void targetChanged() override;
    /** The widest row by the sum of the rows' heights (at least one empty row). */
    void computeDefaultSize (int& width, int& height) override;
    void resized() override;

private:
    std::vector<LabeledDefaultValueWidget*> rows;
    zek::Object* rowsTarget = nullptr;   // compared only, never followed
    int rowsVariableCount = 0;

    void buildRows();
    void removeRows();
    static int getRowHeight (LabeledDefaultValueWidget& row);
};

/** The meta-class "VariablesEditor": base "ObjectValueWidget"; it serves targets of any class. */
class VariablesEditorClass : public zek::CppClassOf<VariablesEditor, VariablesEditorClass>
{
public:
    VariablesEditorClass();
};

} // namespace flox
