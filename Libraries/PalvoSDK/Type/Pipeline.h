#pragma once

#include "PalvoSDK/Type/RenderingParameters.h"

namespace palvo
{

//==============================================================================
/** Marks a project's pipeline (palvo::Pipeline derives from it, in the project module): the
    automatic quality of a content below it is the pipeline's content quality, that of a processor
    of the pipeline its processor quality. Neither of them can be automatic itself. */
class PipelineMarker
{
public:
    virtual ~PipelineMarker() = default;
    virtual RenderingParameters& getDefaultContentQuality() = 0;
    virtual RenderingParameters& getDefaultProcessorQuality() = 0;
};

/** Marks the project (palvo::Project derives from it, in the project module): the contents of a
    project take their automatic quality from its pipeline, and the elements of its master scene
    have that scene as their scope. */
class ProjectMarker
{
public:
    virtual ~ProjectMarker() = default;
    /** The project's pipeline. */
    virtual PipelineMarker& getProjectPipeline() = 0;
    /** The variable holding the project's master scene; null when it has none. */
    virtual zek::Object* getMasterSceneVariable()   { return nullptr; }
};

} // namespace palvo
