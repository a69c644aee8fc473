#pragma once

#include "PalvoSDK/Type/RenderingParameters.h"

namespace palvo
{

class PipelineParametersClass;
class PipelineClass;
class ProjectClass;

//==============================================================================
/** The pipeline's defaults: the quality of the project's contents and of its processors, neither of
    which can be automatic. */
class PipelineParameters : public zek::Object
{
public:
    PipelineParameters();
    ~PipelineParameters() override;

    RenderingParameters defaultContentQuality, defaultProcessorQuality;

    static PipelineParametersClass* getStaticClass() noexcept;
};

/** The processing pipeline of a project, as much of it as the media values read: its parameters.
    The pipeline module derives its pipeline from it and registers the classes of this header. */
class Pipeline : public zek::Object
{
public:
    Pipeline();
    ~Pipeline() override;

    PipelineParameters parameters;

    static PipelineClass* getStaticClass() noexcept;
};

/** A project, as much of it as the media values read: its pipeline. */
class Project : public zek::Object
{
public:
    Project();
    ~Project() override;

    Pipeline pipeline;

    static ProjectClass* getStaticClass() noexcept;
};

/** "PipelineParameters": defaultContentQuality, defaultProcessorQuality (RenderingParameters,
    "canBeAutomatic" false). */
class PipelineParametersClass : public zek::CppClassOf<PipelineParameters, PipelineParametersClass>
{
public:
    PipelineParametersClass();
};

/** "Pipeline": parameters (PipelineParameters). */
class PipelineClass : public zek::CppClassOf<Pipeline, PipelineClass>
{
public:
    PipelineClass();
};

/** "Project": pipeline (Pipeline). */
class ProjectClass : public zek::CppClassOf<Project, ProjectClass>
{
public:
    ProjectClass();
};

} // namespace palvo
