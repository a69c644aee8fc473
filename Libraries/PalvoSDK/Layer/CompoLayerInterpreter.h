#pragma once

#include "PalvoSDK/Layer/LayerInterpreter.h"

namespace palvo
{

//==============================================================================
/**
    The interpreter of a composition's camera pass: every scene target and all 3D content are drawn;
    2D content when the composition's current camera accepts it (the 2D flag); textures are drawn
    directly; nested compositions are not entered (their textures are drawn instead). Built on the
    stack by the composition with its own rasterizer and the pipeline renderer in charge.
*/
class CompoLayerInterpreter : public LayerInterpreter
{
public:
    CompoLayerInterpreter (VideoRasterizer* rasterizer, PipelineRenderer* pipelineRenderer, bool drawsTwoDimensionalContent) noexcept
        : videoRasterizer (rasterizer), renderer (pipelineRenderer), twoDimensional (drawsTwoDimensionalContent) {}

    PipelineRenderer* getPipelineRenderer() const override      { return renderer; }
    VideoRasterizer* getVideoRasterizer() const override        { return videoRasterizer; }
    bool renders2d() const override                             { return twoDimensional; }
    bool rendersTarget (SceneTarget&) const override            { return true; }
    bool renderTexture (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                        const TextureGenerationResult& result, double opacityFactor) override
    {
        return renderTextureDirectly (graphicsRenderer, leafRenderer, result, opacityFactor);
    }
    bool entersNestedCompos() const override                    { return false; }
    bool renders3d() const override                             { return true; }

private:
    VideoRasterizer* videoRasterizer;
    PipelineRenderer* renderer;
    bool twoDimensional;
};

} // namespace palvo
