#include "Zek/Standard/HierarchicalSelection.h"

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <set>

namespace zek
{

namespace
{
    /** Trees are walked recursively; a tree deeper than this is taken to loop back on itself (an
        object held again below itself) and is not descended further. */
    constexpr int maxTreeDepth = 256;
}

HierarchicalSelection::HierarchicalSelection()
{
    selectedScopes.setParent (this);
    selectedLeaves.setParent (this);
}

//==============================================================================
bool HierarchicalSelection::isLeaf (Object& object)
{
    auto* target = getTargetClass();
    auto* cls = object.getClass();
    return target != nullptr && cls != nullptr && cls->inheritsFrom (target);
}

void HierarchicalSelection::getChildren (Object& object, std::vector<Object*>& children)
{
    if (isLeaf (object))
        return;

    auto* cls = object.getClass();
    auto* vectorClass = ObjectOwnedVectorClass::getInstance();

    if (cls != nullptr && vectorClass != nullptr && cls->inheritsFrom (vectorClass))
    {
        if (auto* vector = dynamic_cast<ObjectOwnedVector*> (&object))
        {
            for (auto* element : vector->getElements())
                if (element != nullptr)
                    children.push_back (element);
        }

        return;
    }

    const auto numVariables = object.getNumVariables();

    for (int i = 0; i < numVariables; ++i)
        if (auto* variable = object.getVariable (i))
            children.push_back (variable);
}

bool HierarchicalSelection::isSelectableItem (Object& object)
{
    return isLeaf (object);
}

juce::String HierarchicalSelection::getItemName (Object& object)
{
    return object.getName();
}

Class* HierarchicalSelection::getTargetClass()
{
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassAttribute ("target", nullptr) : nullptr;
}

std::vector<Object*> HierarchicalSelection::getChildrenOf (Object& object)
{
    std::vector<Object*> children;
    getChildren (object, children);
    return children;
}

bool HierarchicalSelection::isCovered (const Object& object) const
{
    return selectedScopes.findSelectedAncestorOf (object, false) != nullptr;
}

//==============================================================================
void HierarchicalSelection::select (Object& object, Notify notify)
{
    if (isCovered (object))
        return;

    selectedScopes.removeDescendantsOf (object, false, false);
    selectedScopes.add (&object, false);

    // Siblings that are now all selected become their parent, up to the root. The walk never starts
    // at the root itself: whatever holds the root lies outside the tree.
    auto* root = getRoot();

    if (&object != root)
    {
        for (auto* parent = object.getParent(); parent != nullptr; parent = parent->getParent())
        {
            const auto children = getChildrenOf (*parent);

            if (children.empty())
                break;

            const auto allSelected = std::all_of (children.begin(), children.end(),
                                                  [this] (Object* child) { return selectedScopes.contains (child); });

            if (! allSelected)
                break;

            for (auto* child : children)
                selectedScopes.remove (child, false);

            selectedScopes.add (parent, false);

            if (parent == root)
                break;
        }
    }

    // Changes made without notification must still refresh the leaves on the next read.
    leavesOutOfDate = true;

    if (notify == Notify::yes)
        selectedScopes.changed();
}

void HierarchicalSelection::deselect (Object& object, Notify notify)
{
    bool changedAny = false;

    if (selectedScopes.containsDescendantOf (object, false))
    {
        // Signals its own change whatever notify says: the scopes below object are gone for good.
        selectedScopes.removeDescendantsOf (object, false, true);
        changedAny = true;
    }

    // A scope above object is replaced by its children but object, which narrows the selection one
    // level at a time down to object's parent. A children list that leads back up (a class whose
    // getChildren is not a tree) would make this loop forever: each ancestor is opened only once.
    std::set<Object*> opened;

    while (auto* ancestor = selectedScopes.findSelectedAncestorOf (object, false))
    {
        if (! opened.insert (ancestor).second)
        {
            jassertfalse;   // getChildren does not describe a tree
            selectedScopes.remove (ancestor, false);
            changedAny = true;
            continue;
        }

        selectedScopes.remove (ancestor, false);

        for (auto* child : getChildrenOf (*ancestor))
            if (child != &object)
                selectedScopes.add (child, false, true);

        changedAny = true;
    }

    if (! changedAny)
        return;

    leavesOutOfDate = true;

    if (notify == Notify::yes)
        selectedScopes.changed();
}

void HierarchicalSelection::selectAll()
{
    if (auto* root = getRoot())
        selectedScopes.set ({ root }, true);
    else
        selectedScopes.clear (true);

    leavesOutOfDate = true;
}

int HierarchicalSelection::getStatus (Object& object)
{
    const auto children = getChildrenOf (object);

    if (isCovered (object))
        return children.empty() ? HierarchicalSelectionStatus::selectedItem
                                : HierarchicalSelectionStatus::selectedGroup;

    if (children.empty())
        return HierarchicalSelectionStatus::unselectedItem;

    bool anySelectedBelow = false;
    bool allSelected = true;

    for (auto* child : children)
    {
        anySelectedBelow = anySelectedBelow || selectedScopes.containsDescendantOf (*child, false);
        allSelected = allSelected && selectedScopes.contains (child);
    }

    if (! anySelectedBelow)
        return HierarchicalSelectionStatus::unselectedGroup;

    return allSelected ? HierarchicalSelectionStatus::selectedGroup
                       : HierarchicalSelectionStatus::partiallySelectedGroup;
}

//==============================================================================
void HierarchicalSelection::collectLeaves (Object& object, std::vector<Object*>& leaves, int depth)
{
    if (isLeaf (object))
    {
        leaves.push_back (&object);
        return;
    }

    if (depth >= maxTreeDepth)
    {
        jassertfalse;   // the tree loops back on itself
        return;
    }

    for (auto* child : getChildrenOf (object))
        collectLeaves (*child, leaves, depth + 1);
}

void HierarchicalSelection::updateLeaves()
{
    std::vector<Object*> leaves;

    // Reading the scopes drops deleted objects first, which may signal a change of the scopes (and
    // mark the leaves out of date): the flag is cleared only after the leaves are set.
    for (auto* scope : selectedScopes.getObjects())
        if (scope != nullptr)
            collectLeaves (*scope, leaves, 0);

    selectedLeaves.set (leaves, true);
    leavesOutOfDate = false;
}

void HierarchicalSelection::updateLeavesIfNeeded()
{
    if (leavesOutOfDate)
        updateLeaves();
}

std::vector<Object*> HierarchicalSelection::getSelectedLeaves()
{
    updateLeavesIfNeeded();
    return selectedLeaves.getObjects();
}

//==============================================================================
void HierarchicalSelection::variableChanged (Object& variable, Object&)
{
    if (&variable == &selectedScopes)
        leavesOutOfDate = true;
}

bool HierarchicalSelection::load (ObjectImporter& importer)
{
    // Older documents saved the scopes alone, as a bare list of references. A State is taken for
    // that form when it has entries and none of them names a variable of this selection: a State
    // that names only selectedLeaves (or a variable of a subclass) is not a list of scopes.
    bool scopesOnly = false;

    if (importer.getStateType() == State::Type::variables && importer.getNumVariables() > 0)
    {
        scopesOnly = true;

        for (int i = 0; i < importer.getNumVariables() && scopesOnly; ++i)
        {
            const auto name = importer.getVariableName (i);
            scopesOnly = name.isEmpty() || findVariableIndex (name) < 0;
        }
    }

    const auto loaded = scopesOnly ? selectedScopes.load (importer) : Object::load (importer);
    leavesOutOfDate = true;
    return loaded;
}

//==============================================================================
HierarchicalSelectionClass::HierarchicalSelectionClass()
    : CppClassOf ({ "Object", true, { { "heightWhenUsedInParameterRow", "100" } }, {
        ZEK_VARIABLE (HierarchicalSelection, selectedScopes, "ObjectSelection", false),
        ZEK_VARIABLE (HierarchicalSelection, selectedLeaves, "ObjectSelection", true) } })
{
}

} // namespace zek
