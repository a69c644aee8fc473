#pragma once

#include "PalvoSDK/Type/RenderingParameters.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class PipelineParametersClass;
class PipelineClass;

//==============================================================================
/** The pipeline's defaults: the quality of the project's contents and of its processors, neither of
    which can be automatic, and the project's `timeBase` (50/1 by default), which a transport uses
    when no time base is found above it. */
class PipelineParameters : public zek::Object
{
public:
    PipelineParameters();
    ~PipelineParameters() override;

    RenderingParameters defaultContentQuality, defaultProcessorQuality;
    VideoTimeBase timeBase { 50, 1 };

    static PipelineParametersClass* getStaticClass() noexcept;
};

/** The processing pipeline of a project: its `parameters`, its video `outputs` (declared
    "OwnedVector(VideoOutput)", elements of the project module) and `pipelineDirty`, fired to make the
    pipeline compute its outputs again. The project module registers the classes of this header. */
class Pipeline : public zek::Object
{
public:
    Pipeline();
    ~Pipeline() override;

    PipelineParameters parameters;
    zek::ObjectOwnedVector outputs;
    zek::AsyncTrigger pipelineDirty;

    /** The gamma of the project's contents (the gamma value of `defaultContentQuality`): the
        rendering gamma of the scene targets below the pipeline when they disagree. */
    double getGammaValue() const;

    /** The pipeline of object: object itself when it is one, else the nearest pipeline above it, else
        the pipeline of the nearest project above it; null when there is none. */
    static Pipeline* getPipelineOf (const zek::Object& object);

    static PipelineClass* getStaticClass() noexcept;
};

/** Marks the project (palvo::Project derives from it, in the project module): the contents of a
    project take their automatic quality from its pipeline, and the elements of its master scene
    have that scene as their scope. */
class ProjectMarker
{
public:
    virtual ~ProjectMarker() = default;
    /** The project's pipeline. */
    virtual Pipeline& getProjectPipeline() = 0;
    /** The variable holding the project's master scene; null when it has none. */
    virtual zek::Object* getMasterSceneVariable()   { return nullptr; }
};

/** "PipelineParameters": defaultContentQuality, defaultProcessorQuality (RenderingParameters,
    "canBeAutomatic" false), timeBase (VideoTimeBase, default "{p=50,q=1}"). */
class PipelineParametersClass : public zek::CppClassOf<PipelineParameters, PipelineParametersClass>
{
public:
    PipelineParametersClass();
};

/** "Pipeline": parameters (PipelineParameters), outputs (OwnedVector(VideoOutput)), pipelineDirty
    (AsyncTrigger). */
class PipelineClass : public zek::CppClassOf<Pipeline, PipelineClass>
{
public:
    PipelineClass();
};

} // namespace palvo
