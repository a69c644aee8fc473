#include "PalvoSDK/Project/Stage/StageRelatedHierarchicalSelection.h"

#include "PalvoSDK/Project/Pipeline/Pipeline.h"

namespace palvo
{

zek::Object* findSelectionStage (const zek::Object& object)
{
    auto* pipeline = findPipeline (object);
    return pipeline != nullptr ? &pipeline->stage : nullptr;
}

} // namespace palvo
