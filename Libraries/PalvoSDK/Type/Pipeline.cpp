/*
 * Ties a pipeline's parameters, outputs and dirty trigger to it as children, and finds the
 * pipeline that governs a given object. The search relies on the parent links set in the
 * constructors: it climbs from the object towards the root, first looking for a pipeline and then
 * for a project that can supply one.
 */
#include "PalvoSDK/Type/Pipeline.h"

namespace palvo
{

PipelineParameters::PipelineParameters()
{
    defaultContentQuality.setParent (this);
    defaultProcessorQuality.setParent (this);
    timeBase.setParent (this);
}

PipelineParameters::~PipelineParameters() = default;

PipelineParametersClass* PipelineParameters::getStaticClass() noexcept  { return PipelineParametersClass::getInstance(); }

Pipeline::Pipeline()
{
    // These links let getPipelineOf work from inside: from defaultContentQuality it climbs to the
    // parameters, then to this pipeline.
    for (auto* variable : std::initializer_list<zek::Object*> { &parameters, &outputs, &pipelineDirty })
        variable->setParent (this);
}
Pipeline::~Pipeline() = default;

// The gamma comes from the content quality; the processor quality has no influence on it.
double Pipeline::getGammaValue() const
{
    return parameters.defaultContentQuality.gammaValue.getValue();
}

// The object itself counts as its own first ancestor, so a pipeline passed in is returned at once.
// The result is null when neither climb finds anything.
Pipeline* Pipeline::getPipelineOf (const zek::Object& object)
{
    auto* self = const_cast<zek::Object*> (&object);

    for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* pipeline = dynamic_cast<Pipeline*> (ancestor))
            return pipeline;

    // This second climb starts again from the object. A pipeline at any height therefore wins over
    // a project that sits closer to the object.
    for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* project = dynamic_cast<ProjectMarker*> (ancestor))
            return &project->getProjectPipeline();

    return nullptr;
}

PipelineClass* Pipeline::getStaticClass() noexcept  { return PipelineClass::getInstance(); }

PipelineParametersClass::PipelineParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PipelineParameters, defaultContentQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                      ZEK_VARIABLE (PipelineParameters, defaultProcessorQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                      ZEK_VARIABLE (PipelineParameters, timeBase, "VideoTimeBase", false, { { "default", "{p=50,q=1}" } }) } })
{
}

PipelineClass::PipelineClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Pipeline, parameters, "PipelineParameters", false),
                      ZEK_VARIABLE (Pipeline, outputs, "OwnedVector(VideoOutput)", false),
                      ZEK_VARIABLE (Pipeline, pipelineDirty, "AsyncTrigger", false) } })
{
}

} // namespace palvo
