#pragma once

#include "Zek/Core/View.h"

namespace palvo
{

class Pipeline;

//==============================================================================
/** Observes what the last build of a pipeline read (each declared variable) and, once the pipeline
    is preloaded, fires its `pipelineDirty` on a change of one of them. It fires on the rendering
    service's thread only: a change made elsewhere reaches that thread by mirroring, and fires
    there; firing on another thread would leave the rebuild to that thread's service (or, on a
    thread without one, pending for good). */
class PipelineInvalidator : public zek::ViewVariableDependenciesDeclarator
{
public:
    PipelineInvalidator() = default;

    /** The pipeline fired; null until its preload. */
    Pipeline* pipeline = nullptr;

    void objectChanged (zek::Object& object, zek::Object& changedObject) override;
};

} // namespace palvo
