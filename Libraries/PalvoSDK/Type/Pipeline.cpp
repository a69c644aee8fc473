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

Pipeline::Pipeline()            { parameters.setParent (this); }
Pipeline::~Pipeline() = default;

PipelineClass* Pipeline::getStaticClass() noexcept  { return PipelineClass::getInstance(); }

Project::Project()              { pipeline.setParent (this); }
Project::~Project() = default;

ProjectClass* Project::getStaticClass() noexcept    { return ProjectClass::getInstance(); }

PipelineParametersClass::PipelineParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PipelineParameters, defaultContentQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                      ZEK_VARIABLE (PipelineParameters, defaultProcessorQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }) } })
{
}

PipelineClass::PipelineClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Pipeline, parameters, "PipelineParameters", false) } })
{
}

ProjectClass::ProjectClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Project, pipeline, "Pipeline", false) } })
{
}

} // namespace palvo
