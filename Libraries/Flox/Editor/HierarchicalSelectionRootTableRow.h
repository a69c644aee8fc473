#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace flox
{

//==============================================================================
/**
    The root row of a HierarchicalSelectionTable: its target is the hierarchical selection, and its
    one child is the row of the selection's root (a HierarchicalSelectionScopeTableRow), which stays
    hidden so that the root's children make the top level.

    Every change of the selection (a select, a deselect, an undo) brings the child rows up to date
    and recomputes the status of every existing scope row. Message thread only.
*/
class HierarchicalSelectionRootTableRow : public TableRow<zek::HierarchicalSelection>
{
public:
    HierarchicalSelectionRootTableRow();
    ~HierarchicalSelectionRootTableRow() override;

    /** The selection's root alone; none without one. */
    std::vector<zek::Object*> getChildObjects() override;
    /** A new HierarchicalSelectionScopeTableRow, counted at 0. */
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    /** False: the root scope's own row is hidden. */
    bool isChildRowVisible (zek::Object&) override      { return false; }
    /** A change of the selection: child rows brought up to date, every status recomputed. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
};

/** The meta-class "HierarchicalSelectionRootTableRow": base "TableRow(HierarchicalSelection)", concrete. */
class HierarchicalSelectionRootTableRowClass
    : public zek::CppClassOf<HierarchicalSelectionRootTableRow, HierarchicalSelectionRootTableRowClass>
{
public:
    HierarchicalSelectionRootTableRowClass();
};

} // namespace flox
