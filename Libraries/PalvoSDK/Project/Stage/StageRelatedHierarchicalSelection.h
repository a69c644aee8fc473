#pragma once

#include "Zek/Standard/HierarchicalSelection.h"

namespace palvo
{

/** The stage of the pipeline that object belongs to, or null. */
zek::Object* findSelectionStage (const zek::Object& object);

//==============================================================================
/** A hierarchical selection of items of class T in a tree that mirrors the stage: its root is the
    stage of the pipeline the selection belongs to. */
template <class T>
class StageRelatedHierarchicalSelection : public zek::TypedHierarchicalSelection<T>
{
public:
    zek::Object* getRoot() override     { return findSelectionStage (*this); }
};

} // namespace palvo
