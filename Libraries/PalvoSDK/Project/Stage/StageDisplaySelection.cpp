/*
 * Decides which nodes of the stage tree can be picked, and registers the selection class under its
 * base.
 */
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"

#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

StageDisplaySelection::StageDisplaySelection() = default;
StageDisplaySelection::~StageDisplaySelection() = default;

bool StageDisplaySelection::isSelectableItem (zek::Object& node)
{
    // A group's answer is final: without active displays it is refused and never reaches the
    // display test below.
    if (auto* group = dynamic_cast<GroupStageElement*> (&node))
        return group->hasActiveDisplays();

    return dynamic_cast<StageDisplay*> (&node) != nullptr;
}

PALVO_DEFINE_STATIC_CLASS (StageDisplaySelection)

StageDisplaySelectionClass::StageDisplaySelectionClass()
    : CppClassOf ({ "HierarchicalSelection(StageDisplay)", false })
{
}

} // namespace palvo
