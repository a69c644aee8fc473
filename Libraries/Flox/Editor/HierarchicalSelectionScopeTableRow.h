#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek { class HierarchicalSelection; }

namespace flox
{

//==============================================================================
/**
    The row of one node (a scope or an item) of a hierarchical selection's tree, in the table of a
    HierarchicalSelectionEditor. Its children, their visibility and its label come from the
    selection, which it finds as the target of its table's root row (getSelection); without one it
    shows the plain label, no children and no status.

    status holds the node's status in the selection (a HierarchicalSelectionStatus, shown by its one
    cell); it is recomputed when the row declares its cells and, through the root row, whenever the
    selection changes. The row has no context menu and takes no drops.

    A change of the vector it shows (elements added or removed) rebuilds its child rows and
    recomputes its status; a changed text below its target (a renamed item) recomputes its label.
    Message thread only.
*/
class HierarchicalSelectionScopeTableRow : public ObjectTableRow
{
public:
    HierarchicalSelectionScopeTableRow();
    ~HierarchicalSelectionScopeTableRow() override;

    /** The target of the nearest table's root row when that is a hierarchical selection, else null. */
    zek::HierarchicalSelection* getSelection() const;

    /** status := the selection's status of the target (notified); nothing without selection or target. */
    void updateStatus();
    /** updateStatus here, then on every existing child row, at every depth (no row is built). */
    void updateStatusRecursively();
    /** updateStatus on each scope row above this one, nearest first. */
    void updateAncestorStatuses();

    //==============================================================================
    /** The selection's item name of the target; the base label without selection or target. */
    juce::String computeLabel() override;
    ObjectMenu* createMenu() override                                           { return nullptr; }
    ObjectMenu* createChildRowsMenu (zek::ObjectSelection&) override            { return nullptr; }
    /** The selection's children of the target; none without selection or target. */
    std::vector<zek::Object*> getChildObjects() override;
    /** A new scope row, counted at 0. */
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    /** Whether the selection shows the node as a row; false without selection. */
    bool isChildRowVisible (zek::Object& object) override;
    bool canDropInside (zek::ObjectSelection&, int, Widget*) override           { return false; }
    bool canDropAfter (zek::ObjectSelection&, int, ObjectTableRow*, Widget*) override  { return false; }
    /** With a target: the status brought up to date, then its cell. */
    void declareCells() override;
    /** See the class: a vector target changing itself rebuilds the child rows and recomputes the
        status; a text changing below the target recomputes the label. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    zek::HierarchicalSelectionStatus status;
};

/** The meta-class "HierarchicalSelectionScopeTableRow": base "ObjectTableRow", concrete; declares
    status (HierarchicalSelectionStatus, writable). */
class HierarchicalSelectionScopeTableRowClass
    : public zek::CppClassOf<HierarchicalSelectionScopeTableRow, HierarchicalSelectionScopeTableRowClass>
{
public:
    HierarchicalSelectionScopeTableRowClass();
};

} // namespace flox
