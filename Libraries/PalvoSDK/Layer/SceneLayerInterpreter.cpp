/*
 * Steers a content map's pass over a scene: it tells which targets the pass reaches and hands each
 * finished texture to the scene target its renderer names, which does the drawing. The content map
 * may be null; then no target is reached and nothing is drawn.
 */
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"

namespace palvo
{

SceneLayerInterpreter::SceneLayerInterpreter (ContentMap* contentMap, PipelineRenderer* pipelineRenderer, Content content, Blending blending)
    : map (contentMap), renderer (pipelineRenderer),
      threeDimensional (content == Content::withThreeDimensional), noBlending (blending == Blending::none)
{
}

VideoRasterizer* SceneLayerInterpreter::getVideoRasterizer() const
{
    return map != nullptr ? &map->rasterizer : nullptr;
}

bool SceneLayerInterpreter::rendersTarget (SceneTarget& target) const
{
    return map != nullptr && target.isRenderedBy (*map);
}

bool SceneLayerInterpreter::renderTexture (GraphicsRenderer& graphicsRenderer, TextureRenderer& leafRenderer,
                                           const TextureGenerationResult& result, double opacityFactor)
{
    auto* target = leafRenderer.getSceneTarget();

    if (target == nullptr)
        return false;

    // Read once, so that the push and the pop below pair up.
    const auto blends = ! noBlending.getValue();

    if (blends)
        graphicsRenderer.pushBlendingMode (leafRenderer.getBlendingMode());

    if (map != nullptr)
        target->render (graphicsRenderer, renderer, *map, leafRenderer, result, opacityFactor);

    if (blends)
        graphicsRenderer.popBlendingMode();

    if (map != nullptr && target == &map->rootArea && result.hasCamera == 1)
        result.applyCamera (map->rasterizer.metadata);

    // True says that the renderer names a target, not that something was drawn: the answer of
    // target->render is dropped, and a null map ends here too.
    return true;
}

} // namespace palvo
