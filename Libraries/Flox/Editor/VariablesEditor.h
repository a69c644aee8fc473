#pragma once

#include "Flox/Table/TableBasedValueWidget.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

//==============================================================================
/**
    The table of a variables editor: its main column is "variable", 150 pixels wide; besides it only
    the "value" column shows, and any other cell a row declares gets a column that stays hidden.
*/
class VariablesEditorTable : public Table
{
public:
    /** The main column's width from the table's rule, the main column 150 wide; columns other
        than the main one and "value" are hidden. */
    void initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column) override;

    /** The width of the "variable" column. */
    static constexpr int variableColumnWidth = 150;
};

/** The meta-class "VariablesEditorTable": base "Table"; attribute mainColumnName "variable". */
class VariablesEditorTableClass : public zek::CppClassOf<VariablesEditorTable, VariablesEditorTableClass>
{
public:
    VariablesEditorTableClass();
};

//==============================================================================
/**
    The general editor of an object: a table whose rows are the object's variables (nested for
    variables that are objects themselves), a "variable" column with their names and a "value"
    column where each value is edited by its own value widget, without a header. The look-and-feel
    falls back to it as the editor of an object that has variables or is a container.

    The root row is the look-and-feel's variable row of the target; it is shown above the
    variables' rows when rootRowVisible is set as the table is configured (at initialization and at
    each change of target). Any object is a target.

    Message thread only.
*/
class VariablesEditor : public TableBasedValueWidget<zek::Object>
{
public:
    VariablesEditor();
    ~VariablesEditor() override;

    /** "Variables". */
    juce::String getDefaultCaption() const override     { return "Variables"; }

    /** A new VariablesEditorTable. */
    Table* createTable (zek::Object& target) override;
    /** The target's variable row as the table's root, shown when rootRowVisible; the header
        stretched to the width. */
    void configureTable (zek::Object& target, Table& table) override;
    /** A table widget without header, aimed at table. */
    Widget* createTableWidget (Table& table) override;

    /** The whole table: its visible columns side by side (the two columns' widths at least), its
        shown rows one above the other (one row's height at least), so that a form sized by default
        sizes shows every variable. */
    void computeDefaultSize (int& width, int& height) override;

    /** Whether the edited object's own row shows above its variables' rows. */
    zek::Boolean rootRowVisible;
};

/** The meta-class "VariablesEditor": base "ObjectValueWidget"; attributes requiresVariables and
    handlesNullTarget true; variable rootRowVisible (Boolean). */
class VariablesEditorClass : public zek::CppClassOf<VariablesEditor, VariablesEditorClass>
{
public:
    VariablesEditorClass();
};

} // namespace flox
