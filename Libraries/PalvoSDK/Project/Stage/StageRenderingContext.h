#pragma once

namespace palvo
{

class PipelineRenderer;
class StageRenderingOptions;

//==============================================================================
/**
    What one drawing of the stage hands down the stage tree besides the renderer: the options of
    the drawing, the pipeline renderer whose textures feed the displays and lights (or none), and
    whether only depth is drawn and whether displays draw their bare geometry. Built on the stack
    by renderStage; rendering thread.
*/
class StageRenderingContext
{
public:
    StageRenderingContext (const StageRenderingOptions& renderingOptions, PipelineRenderer* renderer = nullptr,
                           bool onlyDepth = false, bool onlyGeometry = false) noexcept
        : options (renderingOptions), pipelineRenderer (renderer), depthOnly (onlyDepth), geometryOnly (onlyGeometry) {}

    StageRenderingContext (const StageRenderingContext&) = delete;
    StageRenderingContext& operator= (const StageRenderingContext&) = delete;

    const StageRenderingOptions& options;
    PipelineRenderer* pipelineRenderer;
    bool depthOnly;
    bool geometryOnly;
};

} // namespace palvo
