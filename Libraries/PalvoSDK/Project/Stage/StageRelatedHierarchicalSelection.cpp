/*
 * Holds the parts of the stage-shaped selection template that need the pipeline and group types,
 * which keeps those includes out of its header.
 */
#include "PalvoSDK/Project/Stage/StageRelatedHierarchicalSelection.h"

#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"

namespace palvo
{

zek::Object* findSelectionStage (const zek::Object& object)
{
    auto* pipeline = findPipeline (object);
    return pipeline != nullptr ? &pipeline->stage : nullptr;
}

bool getStageElementChildren (zek::Object& node, std::vector<zek::Object*>& children)
{
    if (auto* group = dynamic_cast<GroupStageElement*> (&node))
    {
        // Appends the list object itself, not its items.
        children.push_back (&group->elements);
        return true;
    }

    return dynamic_cast<StageElement*> (&node) != nullptr;
}

} // namespace palvo
