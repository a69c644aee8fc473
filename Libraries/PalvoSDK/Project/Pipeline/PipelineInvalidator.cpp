/*
 * Triggers a pipeline's dirty signal when an observed object itself changes, ignoring changes
 * reported for another object.
 */
#include "PalvoSDK/Project/Pipeline/PipelineInvalidator.h"

#include "PalvoSDK/Project/Pipeline/Pipeline.h"

namespace palvo
{

void PipelineInvalidator::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    if (&object == &changedObject && pipeline != nullptr && isRunningInRenderingService())
        pipeline->pipelineDirty.trig();
}

} // namespace palvo
