#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Container/ObjectSelection.h"

#include <vector>

namespace zek
{

//==============================================================================
/**
    A selection over a tree of objects, kept compact as a set of selected scopes (whole subtrees),
    from which the selected leaves (the objects of the target class under those scopes) are derived.

    The target class is the class attribute "target" of the selection's class: a typed selection
    (TypedHierarchicalSelection<T>) has the generated class HierarchicalSelection(T). Concrete
    selections know their root (getRoot). selectedScopes is the saved truth; selectedLeaves is
    recomputed lazily after any change of selectedScopes (by the operations below, by an editor
    writing into it, or by loading): read it through getSelectedLeaves() or after
    updateLeavesIfNeeded().

    Everything runs on the thread that owns the tree.
*/
class HierarchicalSelection : public Object
{
public:
    HierarchicalSelection();

    /** The selected scopes: every object under one of them is selected. */
    ObjectSelection selectedScopes;
    /** The selected leaves, in tree order of the scopes; read-only and derived. */
    ObjectSelection selectedLeaves;

    //==============================================================================
    /** True when object's class inherits from the target class. */
    virtual bool isLeaf (Object& object);
    /** The root of the tree, or null. */
    virtual Object* getRoot() = 0;
    /** Appends the children of object: nothing for a leaf; the elements of an owned vector, in
        order; otherwise every declared variable of object, in order. */
    virtual void getChildren (Object& object, std::vector<Object*>& children);
    /** Whether object can be ticked on its own; by default exactly the leaves. */
    virtual bool isSelectableItem (Object& object);
    /** The name the editors show for object: its getName(). */
    virtual juce::String getItemName (Object& object);

    //==============================================================================
    /** The class attribute "target" of the selection's class, or null (a plain selection has none). */
    Class* getTargetClass();

    /** Selects object with everything below it; nothing when it is already covered. Siblings that
        are all selected are merged into their parent, up to the root. With notify, selectedScopes
        signals one change. */
    void select (Object& object, Notify notify = Notify::yes);

    /** Deselects object with everything below it: scopes at or below it are removed, and a scope
        above it is replaced by its children but the one on the way to object, down to object. */
    void deselect (Object& object, Notify notify = Notify::yes);

    /** Selects the root alone (clears the scopes when there is no root), with notification. */
    void selectAll();

    /** The status of object in the selection: one of the HierarchicalSelectionStatus values
        (unselectedItem, selectedItem, unselectedGroup, partiallySelectedGroup, selectedGroup). */
    int getStatus (Object& object);

    /** True when object or one of its ancestors is a selected scope. */
    bool isCovered (const Object& object) const;

    //==============================================================================
    /** Recomputes selectedLeaves from selectedScopes (signalled only when they change). */
    void updateLeaves();
    /** updateLeaves() when the leaves are out of date. */
    void updateLeavesIfNeeded();
    /** Whether selectedScopes changed since the leaves were last computed. */
    bool areLeavesOutOfDate() const noexcept           { return leavesOutOfDate; }
    /** Has the leaves recomputed on their next read (the tree below the scopes changed). */
    void markLeavesOutOfDate() noexcept                 { leavesOutOfDate = true; }
    /** The selected leaves, brought up to date first. */
    std::vector<Object*> getSelectedLeaves();

    //==============================================================================
    /** A change of selectedScopes marks the leaves out of date. */
    void variableChanged (Object& variable, Object& changedObject) override;
    /** A variables State with entries none of which is named selectedScopes (the form in which only
        the scopes were saved) is loaded into selectedScopes; anything else loads by variable name. */
    bool load (ObjectImporter& importer) override;

private:
    bool leavesOutOfDate = false;

    std::vector<Object*> getChildrenOf (Object& object);
    void collectLeaves (Object& object, std::vector<Object*>& leaves, int depth);
};

//==============================================================================
/**
    A hierarchical selection whose target class is the compiled class T: its class is the one
    registered under its own compiled type name when there is one (a concrete selection of the media
    engine), else the generated class HierarchicalSelection(T).
*/
template <class T>
class TypedHierarchicalSelection : public HierarchicalSelection
{
public:
    TypedHierarchicalSelection() = default;

    juce::String getClassName() const override
    {
        return getTypedFormClassName (*this);
    }

    Class* computeClass() override
    {
        if (auto* own = findClassFromTypeName())
            return own;

        return getTypedFormClass<T> ("HierarchicalSelection");
    }

    /** The selected leaves of class T, brought up to date first. */
    std::vector<T*> getSelectedTargets()
    {
        std::vector<T*> result;

        for (auto* leaf : getSelectedLeaves())
            if (auto* typed = dynamic_cast<T*> (leaf))
                result.push_back (typed);

        return result;
    }
};

//==============================================================================
/** The meta-class "HierarchicalSelection": abstract, base "Object", "heightWhenUsedInParameterRow"
    = 100, variables selectedScopes and selectedLeaves (read-only), both ObjectSelection. */
class HierarchicalSelectionClass : public CppClassOf<HierarchicalSelection, HierarchicalSelectionClass>
{
public:
    HierarchicalSelectionClass();
};

} // namespace zek
