#pragma once

#include "PalvoSDK/Layer/LayerInterpreter.h"

namespace palvo
{

//==============================================================================
/**
    The interpreter of the passes that draw 3D content only (the 3D helpers of geometry elements, the
    stage elements that draw geometry): no 2D content, no scene target, no texture; lights unless
    the caller skips them; nested compositions entered when the caller asks (the stage always does).
*/
class Pure3dLayerInterpreter : public LayerInterpreter
{
public:
    /** Whether collected lights stay out of the renderer, and whether compositions are entered. */
    enum class Lights { use, skip };
    enum class NestedCompos { skip, enter };
    /** Whether the pass writes colour or depth only. */
    enum class Writes { colour, depthOnly };

    Pure3dLayerInterpreter (PipelineRenderer* pipelineRenderer, Lights lights, NestedCompos nestedCompos,
                            Writes writes = Writes::colour) noexcept
        : renderer (pipelineRenderer), skipLights (lights == Lights::skip), enterCompos (nestedCompos == NestedCompos::enter),
          depthOnly (writes == Writes::depthOnly) {}

    PipelineRenderer* getPipelineRenderer() const override      { return renderer; }
    VideoRasterizer* getVideoRasterizer() const override        { return nullptr; }
    bool renders2d() const override                             { return false; }
    bool rendersTarget (SceneTarget&) const override            { return false; }
    bool renderTexture (GraphicsRenderer&, TextureRenderer&, const TextureGenerationResult&, double) override    { return false; }
    bool entersNestedCompos() const override                    { return enterCompos; }
    bool renders3d() const override                             { return true; }
    bool skipsLights() const override                           { return skipLights; }
    bool isDepthOnly() const override                           { return depthOnly; }

private:
    PipelineRenderer* renderer;
    bool skipLights, enterCompos, depthOnly;
};

} // namespace palvo
