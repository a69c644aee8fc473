#pragma once

#include "Flox/Table/Table.h"

namespace flox
{

//==============================================================================
/**
    The table of a HierarchicalSelectionEditor: two columns, the status of each node and its name,
    and the toggle that the space key (on the selected rows) and the status buttons run.

    Message thread only.
*/
class HierarchicalSelectionTable : public Table
{
public:
    static constexpr int statusColumnWidth = 24, mainColumnWidth = 500;

    HierarchicalSelectionTable();
    ~HierarchicalSelectionTable() override;

    /** On a header without columns: "status" (24 pixels, fixed, not sortable), then the main column
        (500 pixels), the header stretched to fit. A header that has columns is left alone. */
    void declareColumns() override;

    /** Toggles targets in the hierarchical selection of the root row: when every one of them has a
        scope row that shows it selected (selectedItem or selectedGroup) they are all deselected,
        else they are all selected, in one recorded transaction "Change selection <name>". Nothing
        for no targets, or when the root row has no selection. */
    void activateSelection (zek::ObjectSelection& targets) override;
};

/** The meta-class "HierarchicalSelectionTable": base "Table", concrete. */
class HierarchicalSelectionTableClass : public zek::CppClassOf<HierarchicalSelectionTable, HierarchicalSelectionTableClass>
{
public:
    HierarchicalSelectionTableClass();
};

} // namespace flox
