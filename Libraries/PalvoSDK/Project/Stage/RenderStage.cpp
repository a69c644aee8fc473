/*
 * Runs one drawing pass over a stage: channel previews first, then the lights, then the elements
 * themselves. The light collection and the element drawing share one context built from the
 * options and the two flags. The renderer's state is unwound in the reverse order of its setup, so
 * the caller finds its stacks as it left them.
 */
#include "PalvoSDK/Project/Stage/RenderStage.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"

#include "Graphics/Context/GraphicsContext.h"

#include <array>

namespace palvo
{

void renderStage (StageElement& stage, GraphicsRenderer& renderer, StageRenderingOptions& options,
                  PipelineRenderer* pipelineRenderer, bool depthOnly, bool geometryOnly)
{
    StageRenderingContext context (options, pipelineRenderer, depthOnly, geometryOnly);

    const auto channels = options.displayedChannels.getSelectedTargets();
    const bool previewsChannels = ! channels.empty() && options.renderingMode.getValue() == StageRenderingMode::preview;

    // Done before the depth state and the camera are pushed, so the channels are not drawn under
    // the stage's camera. A depth-only pass skips it.
    if (previewsChannels && ! depthOnly && pipelineRenderer != nullptr && pipelineRenderer->getRootLayer() != nullptr)
        for (auto* channel : channels)
            channel->renderChannelData (renderer, *pipelineRenderer, true);

    // The count goes to popLights at the end, so just the lights added here are removed; it is 0
    // in a depth-only pass.
    const int numLights = depthOnly ? 0 : stage.collectLights (renderer, context);

    renderer.pushDepthState (true, true);
    renderer.enterCamera();

    auto* graphicsContext = renderer.getGraphicsContext();
    std::array<bool, 4> previousMask { true, true, true, true };

    // An enclosing drawing may already write no colour (or only some channels): what it set is
    // given back, not colour writes switched on.
    if (depthOnly && graphicsContext != nullptr)
    {
        previousMask = graphicsContext->getColorMask();
        graphicsContext->setColorMask (false, false, false, false);
    }

    stage.beginProfiling();
    stage.renderOnStage (renderer, context);
    stage.endProfiling();

    // Same condition as the saving above, so a mask is given back only if one was read.
    if (depthOnly && graphicsContext != nullptr)
        graphicsContext->setColorMask (previousMask[0], previousMask[1], previousMask[2], previousMask[3]);

    renderer.leaveCamera();
    renderer.popDepthState();
    renderer.popLights (numLights);
}

} // namespace palvo
