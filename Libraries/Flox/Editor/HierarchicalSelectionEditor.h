#pragma once

#include "Flox/Table/TableBasedValueWidget.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace flox
{

//==============================================================================
/**
    The editor of a hierarchical selection: its tree of scopes and items as a table without header,
    a status button (HierarchicalSelectionStatusDefaultWidget) in front of each node and the node's
    name beside it. The root scope has no row of its own; its children make the top level and are
    shown expanded one level once the editor is initialized. Several rows can be selected: the space
    key toggles them in the selection, and so does a click on a status button (see
    HierarchicalSelectionTable::activateSelection); each toggle is one undoable step.

    Message thread only.
*/
class HierarchicalSelectionEditor : public TableBasedValueWidget<zek::HierarchicalSelection>
{
public:
    HierarchicalSelectionEditor();
    ~HierarchicalSelectionEditor() override;

    /** A new HierarchicalSelectionTable, counted at 0. */
    Table* createTable (zek::HierarchicalSelection& selection) override;
    /** The selection as the target of a hidden HierarchicalSelectionRootTableRow, and the table's
        columns. */
    void configureTable (zek::HierarchicalSelection& selection, Table& table) override;
    /** A table widget without header, with multiple selection, counted at 0. */
    Widget* createTableWidget (Table& table) override;
    /** The template's, then the children of the root scope expanded. */
    void initializeContent() override;
};

/** The meta-class "HierarchicalSelectionEditor": base "ValueWidget(HierarchicalSelection)", concrete;
    the template's variable widget (ToolsAndContentLayout). */
class HierarchicalSelectionEditorClass : public zek::CppClassOf<HierarchicalSelectionEditor, HierarchicalSelectionEditorClass>
{
public:
    HierarchicalSelectionEditorClass();
};

} // namespace flox
