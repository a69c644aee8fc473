#pragma once

#include "PalvoSDK/Layer/LayerInterpreter.h"

namespace palvo
{

//==============================================================================
/**
    The interpreter of a pipeline renderer's channel-filling walk: it admits no content, no target
    and no texture, enters no composition, and answers that the walk fills the pipeline's channels;
    so every layer walks its content without drawing, and those that feed channels reach them through
    the current pipeline renderer. Built on the stack by PipelineRenderer::processFrame.
*/
class FillChannelsLayerInterpreter : public LayerInterpreter
{
public:
    explicit FillChannelsLayerInterpreter (PipelineRenderer* pipelineRenderer) noexcept : renderer (pipelineRenderer) {}

    PipelineRenderer* getPipelineRenderer() const override      { return renderer; }
    VideoRasterizer* getVideoRasterizer() const override        { return nullptr; }
    bool renders2d() const override                             { return false; }
    bool rendersTarget (SceneTarget&) const override            { return false; }
    bool renderTexture (GraphicsRenderer&, TextureRenderer&, const TextureGenerationResult&, double) override    { return false; }
    bool entersNestedCompos() const override                    { return false; }
    bool renders3d() const override                             { return false; }
    bool fillsChannels() const override                         { return true; }

private:
    PipelineRenderer* renderer;
};

} // namespace palvo
