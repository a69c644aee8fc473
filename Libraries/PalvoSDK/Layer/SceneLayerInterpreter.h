#pragma once

#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

class ContentMap;

//==============================================================================
/**
    The interpreter of a content map's pass over a scene: 2D content is drawn, each texture into the
    scene target its renderer names when the content map draws that target (blended unless the
    no-blending flag says otherwise); 3D content only with the 3D flag; nested compositions are
    entered. A content map's rasterizer builds one with both flags off. When the target is the map's
    root area and the texture came with a camera, the camera reaches the rasterizer's frame metadata.
*/
class SceneLayerInterpreter : public LayerInterpreter
{
public:
    /** Whether 3D content is drawn, and whether textures are drawn without their blending mode. */
    enum class Content { twoDimensionalOnly, withThreeDimensional };
    enum class Blending { useRenderers, none };

    SceneLayerInterpreter (ContentMap* contentMap, PipelineRenderer* pipelineRenderer, Content content, Blending blending);

    /** The content map the pass draws, or null. */
    ContentMap* getContentMap() const noexcept                  { return map; }

    PipelineRenderer* getPipelineRenderer() const override      { return renderer; }
    /** The content map's rasterizer; null without a content map. */
    VideoRasterizer* getVideoRasterizer() const override;
    bool renders2d() const override                             { return true; }
    /** Whether the content map draws target; false without a content map. */
    bool rendersTarget (SceneTarget& target) const override;
    /** Through the leaf renderer's target, into the content map; false without a target. */
    bool renderTexture (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                        const TextureGenerationResult& result, double opacityFactor) override;
    bool renders3d() const override                             { return threeDimensional.getValue(); }

private:
    ContentMap* map;
    PipelineRenderer* renderer;
    // The flags are reflected values, as the engine shows a pass's settings.
    zek::Boolean threeDimensional, noBlending;
};

} // namespace palvo
