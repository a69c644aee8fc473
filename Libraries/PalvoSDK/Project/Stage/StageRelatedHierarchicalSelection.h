#pragma once

#include "Zek/Standard/HierarchicalSelection.h"

#include <vector>

namespace palvo
{

/** The stage of the pipeline that object belongs to, or null. */
zek::Object* findSelectionStage (const zek::Object& object);

/** The children of node in a tree that mirrors the stage, when node is a stage element: a group's
    `elements` list alone, nothing for any other stage element. False (nothing appended) for any
    other node. */
bool getStageElementChildren (zek::Object& node, std::vector<zek::Object*>& children);

//==============================================================================
/** A hierarchical selection of items of class T in a tree that mirrors the stage: its root is the
    stage of the pipeline the selection belongs to, a group shows its elements (not its cameras),
    other stage elements show nothing below them, and anything else has the default children. */
template <class T>
class StageRelatedHierarchicalSelection : public zek::TypedHierarchicalSelection<T>
{
public:
    zek::Object* getRoot() override     { return findSelectionStage (*this); }

    void getChildren (zek::Object& node, std::vector<zek::Object*>& children) override
    {
        if (! getStageElementChildren (node, children))
            zek::TypedHierarchicalSelection<T>::getChildren (node, children);
    }
};

} // namespace palvo
