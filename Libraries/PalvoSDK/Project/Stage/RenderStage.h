#pragma once

namespace palvo
{

class GraphicsRenderer;
class PipelineRenderer;
class StageElement;
class StageRenderingOptions;

/**
    Draws stage (normally the stage root) on renderer with options: gathers the stage's lights (none
    when depthOnly; in preview with displayed channels, those channels are drawn first when the
    pipeline renderer has a root layer), then with depth test and writing on and inside the camera
    asks the stage to draw itself (renderOnStage), colour writes off throughout when depthOnly (the colour mask found is
    given back after).
    Everything pushed is popped before it returns, the lights included. pipelineRenderer feeds
    the displays' and lights' textures and may be null. Rendering thread, with the renderer's
    graphics context current.
*/
void renderStage (StageElement& stage, GraphicsRenderer& renderer, StageRenderingOptions& options,
                  PipelineRenderer* pipelineRenderer, bool depthOnly, bool geometryOnly);

} // namespace palvo
