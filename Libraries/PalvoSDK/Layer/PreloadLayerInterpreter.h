#pragma once

#include "PalvoSDK/Layer/LayerInterpreter.h"

namespace palvo
{

//==============================================================================
/**
    The interpreter of the preload pass: every kind of content is admitted, every target accepted and
    every texture drawn directly, so that the shaders, textures and frame buffers a tree needs exist
    before its first real frame. It has no pipeline renderer and no rasterizer.
*/
class PreloadLayerInterpreter : public LayerInterpreter
{
public:
    PreloadLayerInterpreter() = default;

    PipelineRenderer* getPipelineRenderer() const override      { return nullptr; }
    VideoRasterizer* getVideoRasterizer() const override        { return nullptr; }
    bool renders2d() const override                             { return true; }
    bool rendersTarget (SceneTarget&) const override            { return true; }
    bool renderTexture (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                        const TextureGenerationResult& result, double opacityFactor) override
    {
        return renderTextureDirectly (graphicsRenderer, leafRenderer, result, opacityFactor);
    }
    bool renders3d() const override                             { return true; }
};

} // namespace palvo
