#include "PalvoSDK/Type/Pipeline.h"

namespace palvo
{

PipelineParameters::PipelineParameters()
{
    defaultContentQuality.setParent (this);
    defaultProcessorQuality.setParent (this);
}

PipelineParameters::~PipelineParameters() = default;

PipelineParametersClass* PipelineParameters::getStaticClass() noexcept  { return PipelineParametersClass::getInstance(); }

Pipeline::Pipeline()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &parameters, &outputs, &pipelineDirty })
        variable->setParent (this);
}
Pipeline::~Pipeline() = default;

PipelineClass* Pipeline::getStaticClass() noexcept  { return PipelineClass::getInstance(); }

PipelineParametersClass::PipelineParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PipelineParameters, defaultContentQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                      ZEK_VARIABLE (PipelineParameters, defaultProcessorQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }) } })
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
